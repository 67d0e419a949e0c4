// Arrows from the pool: they stick in what they meet, damage live characters, ride moving bodies,
// come loose when what held them breaks, become pick-ups and go back to the pool.
#include <gtest/gtest.h>

#include "engine/physics/shape_colliders.h"
#include "explosives_fixture.h"
#include "game/weapons/arrow_object.h"
#include "game/enemies/enemy_calls.h"
#include "game/weapons/breakable_object.h"

namespace {

// The tests share one launch helper. They either let the physics carry the arrow into its target
// or call HitTarget by hand on an arrow launched at speed 0.
class Arrow : public weapontest::ExplosivesScene {
protected:
    // An arrow from its pool entry, launched from `from` along `along` as the weapon would.
    game::ArrowObject& shoot(engine::Vec3 from, engine::Vec3 along, float speed = 40) {
        engine::SceneObject* copy = pool().SpawnPooledObj(arrowEntry, from, engine::Quat::lookRotation(along));
        EXPECT_NE(copy, nullptr);
        auto& arrow = *copy->getComponent<game::ArrowObject>();
        // The copy comes out of a pool and may have flown before, so it is initialised first, and
        // the launch values are set after that.
        arrow.InitializeProjectile();
        arrow.objectPoolIndex = arrowEntry;
        arrow.velFactor = 1;
        auto* body = copy->getComponent<engine::Rigidbody>();
        // The spawn was already given this pose. The body gets it again so that the flight starts
        // exactly at `from`, facing along the path.
        body->setPosition(from);
        body->setRotation(engine::Quat::lookRotation(along));
        // Normalizing makes `speed` the whole launch speed however long `along` is, and a speed of
        // 0 leaves the arrow without a push.
        body->setVelocity(along.normalized() * speed);
        return arrow;
    }
    engine::Vec3 chestOf(const engine::SceneObject& z) { return z.findChild("Model/Spine/Body")->transform().position(); }
};

TEST_F(Arrow, SticksInALiveZombieDamagesItAndRidesItsBody) {
    load();
    engine::SceneObject& z = zombie(corner, 180);
    run(0.1);
    const engine::Ref<game::CharacterDamage> damage(z.getComponent<game::CharacterDamage>());
    const engine::Vec3 chest = chestOf(z);
    // At 40 m/s the 4 m to the chest take about 0.1 s, so the 0.3 s run below covers the flight
    // and the strike.
    game::ArrowObject& arrow = shoot(chest + engine::Vec3{0, 0, -4}, {0, 0, 1});
    EXPECT_EQ(arrow.object().tag(), "Untagged");
    EXPECT_TRUE(arrow.object().getComponent<engine::BoxCollider>()->isTrigger);
    run(0.3);
    ASSERT_TRUE(arrow.hit);
    // The zombie starts at 130 hit points, and one strike costs it the sum of the arrow's two
    // damage values, once.
    EXPECT_FLOAT_EQ(damage->hitPoints, 130 - arrow.damage - arrow.damageAddAmt);
    EXPECT_TRUE(arrow.object().getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(arrow.object().tag(), "Usable");
    const engine::Vec3 size = arrow.object().getComponent<engine::BoxCollider>()->size;
    // Once stuck, the collider is twice its initial width in x, while z keeps its initial size.
    EXPECT_FLOAT_EQ(size.x, 2 * arrow.initialColSize.x);
    EXPECT_FLOAT_EQ(size.z, arrow.initialColSize.z);
    ASSERT_TRUE(arrow.emptyObject);
    EXPECT_TRUE(arrow.object().isChildOf(*z.findChild("Model/Spine/Body")));
    EXPECT_LT(engine::distance(arrow.transform().position(), chest), 0.2f) << "it sits in the part";
}

TEST_F(Arrow, DeadZombieTakesNothingButHoldsTheArrow) {
    load();
    engine::SceneObject& z = zombie(corner, 180);
    run(0.1);
    // Switching off the AI component is what makes this zombie count as dead. Its hit points are
    // left alone, so a change in them could only come from the arrow.
    z.getComponent(game::enemy_calls::AI)->setEnabled(false);
    const float before = health(z);
    game::ArrowObject& arrow = shoot(chestOf(z) + engine::Vec3{0, 0, -4}, {0, 0, 1});
    run(0.3);
    EXPECT_TRUE(arrow.hit);
    EXPECT_EQ(health(z), before);
}

TEST_F(Arrow, ComesLooseWhenTheCrateItStuckInBreaks) {
    load();
    engine::SceneObject& crate = place("props/breakable_crate", corner);
    run(0.1);
    game::ArrowObject& arrow = shoot(corner + engine::Vec3{0, 0.5f, -4}, {0, 0, 1});
    run(0.3);
    ASSERT_TRUE(arrow.hit);
    EXPECT_FALSE(arrow.falling);
    EXPECT_FLOAT_EQ(crate.getComponent<game::BreakableObject>()->hitPoints, 150 - arrow.damage - arrow.damageAddAmt);
    // 500 is more than the 150 hit points the crate began with, so this one call is enough to
    // break it.
    crate.getComponent<game::BreakableObject>()->ApplyDamage(500);
    run(0.2);
    EXPECT_TRUE(arrow.falling);
    // To drop, the arrow must undo its stuck state: the body moves under physics again and the
    // collider turns solid. The tag stays Usable.
    EXPECT_FALSE(arrow.object().getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_FALSE(arrow.object().getComponent<engine::BoxCollider>()->isTrigger);
    EXPECT_EQ(arrow.object().tag(), "Usable");
}

TEST_F(Arrow, GoesBackToThePoolAfterItsStay) {
    load();
    wall(corner);
    run(0.1);
    game::ArrowObject& arrow = shoot(corner + engine::Vec3{0, 1.5f, -4}, {0, 0, 1});
    run(0.3);
    ASSERT_TRUE(arrow.hit);
    EXPECT_EQ(arrow.object().parent(), &pool().object()) << "on a still wall it stays where it struck";
    // Counted from launch, this ends at 0.3 + waitDuration - 0.5, which is 0.2 s short of the full
    // stay. The extra second below passes the end even when the stay is counted from the strike,
    // about 0.1 s into the flight.
    run(arrow.waitDuration - 0.5);
    EXPECT_TRUE(arrow.object().activeSelf());
    run(1);
    EXPECT_FALSE(arrow.object().activeSelf());
    EXPECT_EQ(arrow.object().parent(), &pool().object());
}

TEST_F(Arrow, FliesOnPastThePlayerAndOtherArrows) {
    load();
    game::ArrowObject& arrow = shoot(corner + engine::Vec3{0, 1.5f, -4}, {0, 0, 1}, 0);
    // The hit is built by hand with just a collider and an object. No frame runs in this test
    // after the launch, so `hit` can only change through the HitTarget calls.
    engine::RaycastHit capsule;
    capsule.collider = walker->capsule.get();
    capsule.object = &walker->capsule->object();
    arrow.HitTarget(capsule);
    EXPECT_FALSE(arrow.hit);
    game::ArrowObject& other = shoot(corner + engine::Vec3{2, 1.5f, -4}, {0, 0, 1}, 0);
    engine::RaycastHit onArrow;
    onArrow.collider = other.object().getComponent<engine::BoxCollider>();
    onArrow.object = &other.object();
    arrow.HitTarget(onArrow);
    EXPECT_FALSE(arrow.hit);
}

}  // namespace
