// The pool's round robin, recycling and timed return, on a world with a template made in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/template_factory.h"
#include "engine/core/world.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/recycle_to_pool_in.h"

namespace {

// One step of game time, a sixtieth of a second; every wait in these tests is a whole number of
// such steps.
constexpr double kFrame = 1.0 / 60.0;

// Records where its object stood each time it was enabled.
class EnableRecorder : public engine::Component {
public:
    // One entry is added per enable, so the size counts the enables as well as telling where each
    // one happened.
    std::vector<engine::Vec3> positionsAtEnable;
    void onEnable() override { positionsAtEnable.push_back(transform().position()); }
};

// Stands in for the shipped templates: it knows the single name "mark" and answers null for any
// other.
class CodeTemplates : public engine::TemplateFactory {
public:
    // Read each time a copy is built, so it has to be set before the pool fills; changing it later
    // affects only copies made after that.
    bool timedReturn = false;
    engine::SceneObject* instantiate(engine::World& world, std::string_view name, engine::SceneObject* parent,
                                     bool active) override {
        if (name != "mark") return nullptr;
        std::unique_ptr<engine::SceneObject> copy = world.createDetached("mark");
        copy->addComponent<EnableRecorder>();
        // The index matches the registry entry that make() gives the marks, so a copy that times
        // out looks itself up in the right one.
        if (timedReturn) copy->addComponent<game::RecycleToPoolIn>().poolIndex = 1;
        // Set while the copy is still detached: one asked for inactive enters the world already
        // off and its recorder stays empty, which the filling test checks.
        copy->setActive(active);
        std::vector<std::unique_ptr<engine::SceneObject>> tree;
        tree.push_back(std::move(copy));
        return world.adopt(std::move(tree), parent).front();
    }
};

class ObjectPool : public ::testing::Test {
protected:
    // Entry 0 has no template; entry 1 holds `size` marks.
    void make(int size, bool timedReturn = false) {
        // The flag, the factory and the registry must all be in place before the step at the end,
        // because the pool makes its copies during that step.
        templates.timedReturn = timedReturn;
        world.setTemplateFactory(&templates);
        engine::SceneObject& holder = world.createObject("Object Pool");
        // A height no test spawns at, so a recorded y of -50 can only be the parking place under
        // the pool.
        holder.transform().setPosition({0, -50, 0});
        pool = &holder.addComponent<game::KrelObjectPool>();
        pool->objRegistry.resize(2);
        pool->objRegistry[1].prefab.name = "mark";
        pool->objRegistry[1].poolSize = size;
        world.step(kFrame);
    }
    engine::SceneObject* copy(int i) { return pool->objRegistry[1].pooledObjs[static_cast<std::size_t>(i)].get(); }
    engine::SceneObject* spawn(engine::Vec3 at) { return pool->SpawnPooledObj(1, at, engine::Quat::identity); }
    static const std::vector<engine::Vec3>& enables(engine::SceneObject* o) {
        return o->getComponent<EnableRecorder>()->positionsAtEnable;
    }
    void run(double seconds) {
        // Adding a half rounds to the nearest frame: 0.95 s comes to 57 steps and 0.1 s to 6, even
        // if the division lands just under the whole number.
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) world.step(kFrame);
    }

    // Declared before the world, which holds a pointer to it: members are destroyed in reverse
    // order, so the factory outlives the world.
    CodeTemplates templates;
    engine::World world;
    // Owned by its holder object in the world; null until make() has run.
    game::KrelObjectPool* pool = nullptr;
};

TEST_F(ObjectPool, FillsEachEntryWithInactiveCopiesUnderThePool) {
    make(3);
    EXPECT_EQ(game::KrelObjectPool::instance(world), pool);
    EXPECT_TRUE(pool->objRegistry[0].pooledObjs.empty());
    ASSERT_EQ(pool->objRegistry[1].pooledObjs.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(copy(i)->activeSelf());
        EXPECT_EQ(copy(i)->parent(), &pool->object());
        EXPECT_TRUE(enables(copy(i)).empty());
    }
}

TEST_F(ObjectPool, HandsOutRoundRobinAndTakesBackACopyStillInUse) {
    make(3);
    const engine::Vec3 places[] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    std::vector<engine::SceneObject*> handed;
    for (const engine::Vec3& at : places) handed.push_back(spawn(at));
    EXPECT_EQ(handed, (std::vector<engine::SceneObject*>{copy(0), copy(1), copy(2), copy(0)}));
    // The enable hook ran once, before the move: it saw the parking place.
    ASSERT_EQ(enables(copy(0)).size(), 1u);
    EXPECT_FLOAT_EQ(enables(copy(0))[0].y, -50);
    // The fourth spawn moved copy 0 from x = 1 to x = 4 while it was still active, which is why no
    // second enable was recorded.
    EXPECT_FLOAT_EQ(copy(0)->transform().position().x, 4);
    EXPECT_TRUE(copy(0)->activeSelf());
}

TEST_F(ObjectPool, RecyclingParksTheCopyWithoutChangingWhoIsNext) {
    make(3);
    spawn({1, 0, 0});
    engine::SceneObject* second = spawn({2, 0, 0});
    engine::SceneObject& wall = world.createObject("Wall");
    // Hung on another object first, so the parent check below shows that recycling brings the copy
    // back under the pool.
    second->setParent(&wall);
    EXPECT_EQ(pool->RecyclePooledObj(1, second), second);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(second->parent(), &pool->object());
    // Two spawns have moved the turn on to copy 2; recycling copy 1 does not move it back,
    // although that copy is free again.
    EXPECT_EQ(spawn({3, 0, 0}), copy(2));
}

// Bad requests are refused with null, never read out of bounds.
TEST_F(ObjectPool, RefusesIndicesAndObjectsItDoesNotHold) {
    make(2);
    engine::SceneObject& stranger = world.createObject("Stranger");
    EXPECT_EQ(pool->SpawnPooledObj(0, {}, engine::Quat::identity), nullptr);   // no template
    EXPECT_EQ(pool->SpawnPooledObj(7, {}, engine::Quat::identity), nullptr);   // past the registry
    EXPECT_EQ(pool->SpawnPooledObj(-1, {}, engine::Quat::identity), nullptr);
    EXPECT_EQ(pool->RecyclePooledObj(1, &stranger), nullptr);
    EXPECT_TRUE(stranger.activeSelf());
}

TEST_F(ObjectPool, FreesPooledCopiesFromAHolderBeforeItGoes) {
    make(2);
    engine::SceneObject& crate = world.createObject("Crate");
    engine::SceneObject& lid = world.createObject("Lid", &crate);
    // The copy hangs two levels below the crate, so freeing has to search the whole subtree and
    // not just the direct children.
    spawn({})->setParent(&lid);
    pool->freePooledChildren(crate);
    // Freeing comes before this, since destroying the crate takes along whatever still hangs on
    // it; the step lets the destruction finish before the copy is looked at.
    world.destroy(crate);
    world.step(kFrame);
    ASSERT_NE(copy(0), nullptr);
    EXPECT_EQ(copy(0)->parent(), &pool->object());
    EXPECT_FALSE(copy(0)->activeSelf());
}

// A copy destroyed with what it rode on is made again, not handed out dead.
TEST_F(ObjectPool, RemakesACopyThatWasDestroyed) {
    make(1);
    // With a single slot the next spawn comes straight back to the destroyed copy, so the pool has
    // to fill that slot again.
    world.destroy(*spawn({}));
    world.step(kFrame);
    engine::SceneObject* again = spawn({5, 0, 0});
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_FLOAT_EQ(again->transform().position().x, 5);
}

TEST_F(ObjectPool, TimedReturnSwitchesOffAfterItsLifetimeOfGameTimeAndKeepsItsParent) {
    make(2, /*timedReturn=*/true);
    engine::SceneObject& wall = world.createObject("Wall");
    engine::SceneObject* mark = spawn({});
    mark->setParent(&wall);
    // 57 steps bring the copy just short of its lifetime. The 120 steps at time scale 0 add
    // nothing, and 6 more at normal speed reach 1.05 s in all, past its end.
    run(0.95);
    EXPECT_TRUE(mark->activeSelf());
    world.clock().setTimeScale(0);
    run(2);
    EXPECT_TRUE(mark->activeSelf()) << "paused game time keeps it";
    world.clock().setTimeScale(1);
    run(0.1);
    EXPECT_FALSE(mark->activeSelf());
    // Unlike RecyclePooledObj, the timed return only switches the copy off and leaves it hanging
    // where it was.
    EXPECT_EQ(mark->parent(), &wall);
    // Listed once: the round robin does not favour it.
    EXPECT_EQ(pool->objRegistry[1].pooledObjs.size(), 2u);
}

}  // namespace
