// Mines: placed on the ground, set off by what steps in (a beep, then the blast) or by a hit (the
// blast at once), full damage in sight, gone after their blast with what rode on them freed.
// Breakable crates: break once, then go with their splinters.
#include <gtest/gtest.h>

#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "explosives_fixture.h"
#include "game/weapons/arrow_object.h"
#include "game/weapons/breakable_object.h"
#include "game/weapons/mine_explosion.h"

namespace {

class Mine : public weapontest::ExplosivesScene {
protected:
    // A mine in the corner with the player standing `away` from it along x.
    game::MineExplosion& arm(float away) {
        engine::SceneObject& mine = place("props/mine", corner + engine::Vec3{0, 0.3f, 0});
        engine::SceneObject* rig = world().find("FPS Player");
        const engine::Vec3 stand = corner + engine::Vec3{away, 1.0f, 0};
        rig->transform().setPosition(stand);
        rig->getComponent<engine::Rigidbody>()->setPosition(stand);
        mineObject.reset(&mine);
        return *mine.getComponent<game::MineExplosion>();
    }
    engine::Ref<engine::SceneObject> mineObject;
};

TEST_F(Mine, SitsOnTheGroundAndTakesItsReachFromTheTrigger) {
    load();
    game::MineExplosion& mine = arm(6);
    step();
    EXPECT_NEAR(mine.transform().position().y, 0, 0.01f);
    EXPECT_FLOAT_EQ(mine.radius, 1.2f);
}

// Stepped on: the beep, the delay, then the full damage to the player, however near.
TEST_F(Mine, SteppedOnItBeepsThenBlowsFullDamage) {
    load();
    game::MineExplosion& mine = arm(6);
    run(0.2);
    const float before = player->hitPoints;
    engine::SceneObject* rig = world().find("FPS Player");
    const engine::Vec3 onIt = corner + engine::Vec3{0.9f, 1.0f, 0};
    rig->getComponent<engine::Rigidbody>()->setPosition(onIt);
    rig->transform().setPosition(onIt);
    run(0.1);
    EXPECT_TRUE(mine.triggered);
    EXPECT_EQ(emittersWith("mine_beep"), 1);
    EXPECT_EQ(player->hitPoints, before) << "the beep comes first";
    run(0.3);
    EXPECT_EQ(player->hitPoints, before - 200);
    EXPECT_EQ(emittersWith("explosion"), 1);
    run(0.3);
    EXPECT_FALSE(mineObject);
}

// Shot, even with a delay longer than its disappearance, it still blasts, with no beep; the
// pooled copies riding on it (a bullet mark, an arrow) outlive it.
TEST_F(Mine, ShotItBlastsBeforeItGoesAndFreesWhatRodeOnIt) {
    load();
    game::MineExplosion& mine = arm(1.7f);  // outside the trigger, inside its reach of 1.8
    mine.damageDelay = 0.5f;
    step();
    engine::SceneObject* mark = pool().SpawnPooledObj(0, corner, engine::Quat::identity);
    engine::SceneObject* arrow = pool().SpawnPooledObj(arrowEntry, corner, engine::Quat::identity);
    ASSERT_TRUE(mark && arrow);
    mark->setParent(mineObject.get());
    arrow->setParent(mineObject.get());
    const engine::Ref<engine::SceneObject> markRef(mark), arrowRef(arrow);
    const float before = player->hitPoints;
    mine.ApplyDamage(35);
    EXPECT_FALSE(mine.triggered);
    run(0.3);
    EXPECT_EQ(player->hitPoints, before) << "its delay runs after the effect when shot";
    run(0.4);
    EXPECT_EQ(player->hitPoints, before - 200);
    EXPECT_EQ(emittersWith("mine_beep"), 0);
    run(0.2);
    EXPECT_FALSE(mineObject);
    ASSERT_TRUE(markRef);
    EXPECT_EQ(mark->parent(), &pool().object());
    ASSERT_TRUE(arrowRef);
    EXPECT_TRUE(arrow->getComponent<game::ArrowObject>()->falling);
}

TEST_F(Mine, WallShieldsFromItsBlast) {
    load();
    arm(1.7f);
    wall(corner + engine::Vec3{0.9f, 0, 0}).transform().setRotation(engine::Quat::euler(0, 90, 0));
    run(0.2);
    const float before = player->hitPoints;
    mineObject->getComponent<game::MineExplosion>()->ApplyDamage(1);
    run(0.6);
    EXPECT_FALSE(mineObject);
    EXPECT_EQ(player->hitPoints, before);
}

using Crate = weapontest::ExplosivesScene;

TEST_F(Crate, BreaksOnceAndGoesWhenItsSplintersHaveSettled) {
    load();
    engine::SceneObject& crate = place("props/breakable_crate", corner);
    const engine::Ref<engine::SceneObject> gone(&crate);
    auto& breakable = *crate.getComponent<game::BreakableObject>();
    step();
    breakable.ApplyDamage(100);
    EXPECT_FALSE(breakable.broken);
    breakable.ApplyDamage(60);
    EXPECT_TRUE(breakable.broken);
    EXPECT_FALSE(crate.getComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(crate.getComponentInChildren<engine::MeshRenderer>(true)->enabled());
    const auto* splinters = crate.getComponentInChildren<engine::ParticleSystem>(true);
    EXPECT_EQ(splinters->particleCount(), 40);
    EXPECT_EQ(emittersWith("crate_break"), 1);
    breakable.ApplyDamage(60);
    EXPECT_EQ(emittersWith("crate_break"), 1) << "broken once";
    run(0.5);
    EXPECT_TRUE(gone) << "splinters still flying";
    run(1.5);
    EXPECT_FALSE(gone);
}

TEST_F(Crate, WithoutSplintersItStaysHiddenAndOpen) {
    load();
    engine::SceneObject& crate = place("props/breakable_crate", corner);
    const engine::Ref<engine::SceneObject> stays(&crate);
    world().destroy(*crate.findChild("Splinters"));
    step();
    crate.getComponent<game::BreakableObject>()->ApplyDamage(150);
    run(3);
    ASSERT_TRUE(stays);
    EXPECT_FALSE(crate.getComponent<engine::BoxCollider>()->enabled());
}

}  // namespace
