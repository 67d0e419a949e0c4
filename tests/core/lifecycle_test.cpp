/*
 * Checks when components receive their hooks as objects are created, enabled, stepped through
 * frames, destroyed, cleared or adopted. Recorder components write their hooks into a journal
 * shared by the whole process, and the tests compare its entries in order, often through
 * lifecycle(), which leaves out the per-frame ones. The journal must therefore be reset before a
 * test fills its World, and some tests clear it again to look at one frame only.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using namespace engine;
using coretest::journal;
using coretest::lifecycle;
using coretest::Recorder;
using List = std::vector<std::string>;

namespace {

// The lower order puts its hooks ahead of a plain Recorder's even when it is added later.
struct Early : Recorder {
    static void describe(TypeBuilder<Early>& t) { t.order(-10); }
};

// Frame work in the after-frame hook only, declared by a base between it and Component.
struct LateOnlyBase : Component {
    void onLateUpdate() override { journal().push_back("late-only:late"); }
};
struct LateOnly : LateOnlyBase {
    void onStart() override { journal().push_back("late-only:start"); }
};
struct NoFrameWork : Component {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { coretest::resetJournal(); }
    // Sets the label before the component is attached, since create and enable can run inside
    // addComponent and already write it to the journal.
    Recorder& add(SceneObject& o, const std::string& label) {
        auto r = std::make_unique<Recorder>();
        r->label = label;
        return static_cast<Recorder&>(o.addComponent(std::move(r), typeOf<Recorder>()));
    }
    World world;
};

TEST_F(LifecycleTest, CreateAndEnableRunAtOnceStartBeforeFirstUpdate) {
    SceneObject& o = world.createObject("O");
    add(o, "a");
    EXPECT_EQ(lifecycle(), (List{"a:create", "a:enable"}));
    world.step(1.0 / 60);
    EXPECT_EQ(journal()[2], "a:start");
    EXPECT_EQ(journal().back(), "a:late");
    world.step(1.0 / 60);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "a:start"), 1);
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    SceneObject& o = world.createObject("O");
    auto r = std::make_unique<Recorder>();
    r->label = "a";
    // Disabled before it is attached, so create runs but enable and start wait for
    // setEnabled(true).
    r->setEnabled(false);
    Component& c = o.addComponent(std::move(r), typeOf<Recorder>());
    world.step(1.0 / 60);
    EXPECT_EQ(lifecycle(), (List{"a:create"}));
    c.setEnabled(true);
    world.step(1.0 / 60);
    EXPECT_EQ(lifecycle(), (List{"a:create", "a:enable", "a:start"}));
}

TEST_F(LifecycleTest, InactiveObjectRunsNoHooksUntilActivated) {
    SceneObject& parent = world.createObject("P");
    parent.setActive(false);
    SceneObject& child = world.createObject("C", &parent);
    add(child, "c");
    world.step(1.0 / 60);
    EXPECT_TRUE(lifecycle().empty());
    parent.setActive(true);
    // Create was held back as well: it runs only now, when the object first becomes active.
    EXPECT_EQ(lifecycle(), (List{"c:create", "c:enable"}));
    parent.setActive(false);
    EXPECT_EQ(lifecycle().back(), "c:disable");
    world.step(1.0 / 60);
    // The object was active only between two frames, and start runs within a frame, so it was
    // never due.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "c:start"), 0);
}

TEST_F(LifecycleTest, DestroyMarksDeadAtOnceAndRemovesAtEndOfFrame) {
    SceneObject& root = world.createObject("Root");
    SceneObject& child = world.createObject("Child", &root);
    add(child, "c");
    // Refs read false as soon as their target is marked dead, although the plain references stay
    // readable until the end of the frame.
    Ref<SceneObject> rootRef(&root);
    Ref<SceneObject> childRef(&child);
    world.step(1.0 / 60);
    journal().clear();

    world.destroy(root);
    world.destroy(root);  // twice is harmless
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(child.isDead());
    EXPECT_EQ(world.find("Child"), nullptr);
    EXPECT_TRUE(journal().empty()) << "removal hooks wait for the end of the frame";
    world.step(1.0 / 60);
    EXPECT_EQ(lifecycle(), (List{"c:disable", "c:destroy"}));
    EXPECT_EQ(world.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyAfterDelayUsesGameTime) {
    SceneObject& o = world.createObject("O");
    Ref<SceneObject> ref(&o);
    // Due after 0.5 s of game time: 0.45 s passes before the pause, the paused second adds
    // nothing, and 0.1 s more goes past the mark at 0.55 s.
    world.destroy(o, 0.5f);
    world.run(0.45);
    EXPECT_TRUE(ref);
    world.clock().setTimeScale(0.0f);
    world.run(1.0);
    EXPECT_TRUE(ref) << "no game time passes at scale 0";
    world.clock().setTimeScale(1.0f);
    world.run(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    SceneObject& o = world.createObject("O");
    Recorder& r = add(o, "a");
    Ref<Recorder> ref(&r);
    world.destroy(r);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);
    world.step(1.0 / 60);
    EXPECT_EQ(lifecycle(), (List{"a:create", "a:enable", "a:disable", "a:destroy"}));
    EXPECT_EQ(world.find("O"), &o);
}

TEST_F(LifecycleTest, HooksRunByTypeOrderThenCreationOrder) {
    const ComponentType& early = registerType<Early>("EarlyRecorder");
    SceneObject& o = world.createObject("O");
    // Added first, yet expected to run second: type order is compared before creation order.
    add(o, "late-type");
    auto e = std::make_unique<Early>();
    e->label = "early-type";
    o.addComponent(std::move(e), &early);
    journal().clear();
    world.step(1.0 / 60);
    List updates;
    for (const auto& j : journal())
        if (j.ends_with(":update")) updates.push_back(j);
    EXPECT_EQ(updates, (List{"early-type:update", "late-type:update"}));
}

// The frame calls only the hooks a type overrides; one declared by a base counts, and a
// component whose type was never registered keeps all of them.
TEST_F(LifecycleTest, FrameHooksFollowWhatTheTypeOverrides) {
    const ComponentType& lateOnly = registerType<LateOnly>("LateOnlyRecorder");
    EXPECT_FALSE(lateOnly.hooks.fixedUpdate);
    EXPECT_FALSE(lateOnly.hooks.update);
    EXPECT_TRUE(lateOnly.hooks.lateUpdate);
    const FrameHooks none = registerType<NoFrameWork>("NoFrameWork").hooks;
    EXPECT_FALSE(none.fixedUpdate || none.update || none.lateUpdate);
    const FrameHooks all = registerType<Recorder>("Recorder").hooks;
    EXPECT_TRUE(all.fixedUpdate && all.update && all.lateUpdate);

    SceneObject& o = world.createObject("O");
    o.addComponent<LateOnly>();
    o.addComponent<NoFrameWork>();
    auto unregistered = std::make_unique<Recorder>();
    unregistered->label = "untyped";
    // A null type gives the frame no hook flags to go by, so all three frame hooks are called.
    o.addComponent(std::move(unregistered), nullptr);
    // Makes the fixed step as long as the frame, so that exactly one fixed update falls into the
    // single step below.
    world.clock().setFixedDeltaTime(1.0f / 60);
    world.step(1.0 / 60);
    // The frame goes stage by stage over the components rather than component by component: both
    // starts, then fixed, update and late.
    EXPECT_EQ(journal(), (List{"untyped:create", "untyped:enable", "late-only:start", "untyped:start", "untyped:fixed",
                               "untyped:update", "late-only:late", "untyped:late"}));
}

TEST_F(LifecycleTest, ObjectsKeptAcrossLoadsSurviveClearScene) {
    SceneObject& kept = world.createObject("Music");
    world.keepAcrossLoads(kept);
    SceneObject& gone = world.createObject("Level");
    add(gone, "level");
    Ref<SceneObject> keptRef(&kept), goneRef(&gone);
    // Unlike destroy, this removes objects at once: the destroy hook is in the journal without a
    // further step.
    world.clearScene();
    EXPECT_TRUE(keptRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(lifecycle().back(), "level:destroy");
}

}  // namespace

namespace {

// Takes its object's children out and destroys the object when created, as a template root
// that only groups its parts does.
struct Unpacker : Component {
    void onCreate() override {
        // The children are copied first because setParent(nullptr) takes each one out of the list
        // being walked.
        for (SceneObject* child : std::vector<SceneObject*>(object().children().begin(), object().children().end()))
            child->setParent(nullptr);
        world().destroy(object());
    }
};

TEST(AdoptTest, PartsOfARootDestroyedDuringCreationStillGetTheirEnableHooks) {
    coretest::resetJournal();
    World world;
    auto root = world.createDetached("Rig");
    root->addComponent<Unpacker>();
    auto part = world.createDetached("Part");
    auto r = std::make_unique<Recorder>();
    r->label = "part";
    part->addComponent(std::move(r), typeOf<Recorder>());
    part->setParent(root.get(), false);
    std::vector<std::unique_ptr<SceneObject>> objects;
    objects.push_back(std::move(root));
    objects.push_back(std::move(part));
    // Part is handed over still parented to Rig; Rig's create hook then makes it a root of its
    // own, so the destruction of Rig must not take Part or its enable hook along.
    world.adopt(std::move(objects));
    EXPECT_EQ(lifecycle(), (List{"part:create", "part:enable"}));
    world.step(1.0 / 60);
    EXPECT_EQ(world.find("Rig"), nullptr);
    EXPECT_NE(world.find("Part"), nullptr);
    EXPECT_EQ(lifecycle().back(), "part:start");
}

}  // namespace
