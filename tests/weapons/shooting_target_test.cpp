// The practice targets of the real test level: where they stand, what they count, and that a
// target whose hit points are used up tips over and stays down while the others stand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "game/weapons/register_weapons.h"
#include "game/weapons/shooting_target.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kCharacterLayer = 13;
const engine::Vec3 kEye{0, 1.9f, 0};  // the player's camera at the start

class ShootingTargetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerAllTypes();  // the level holds characters, props and pick-ups as well
        ASSERT_TRUE(prepareContent(library).empty());
        ASSERT_NE(engine::instantiateTemplate(world, library, "levels/test_level"), nullptr);
        world.step(kFrame);
    }
    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) world.step(kFrame);
    }
    engine::SceneObject& target(int metres) {
        engine::SceneObject* o = world.find("Target " + std::to_string(metres) + "m");
        EXPECT_NE(o, nullptr) << metres;
        return *o;
    }
    game::ShootingTarget& receiver(int metres) { return *target(metres).getComponent<game::ShootingTarget>(); }
    // A shot from the player's eye at the target's centre.
    static game::WeaponHit shotAt(const engine::SceneObject& o, float damage) {
        game::WeaponHit hit;
        hit.damage = damage;
        hit.attackerPos = kEye;
        hit.attackDir = (o.transform().position() - kEye).normalized();
        return hit;
    }

    engine::ContentLibrary library{ZED_CONTENT_DIR};
    engine::World world;
    engine::PhysicsWorld physics{world};
};

TEST_F(ShootingTargetFixture, FiveTargetsStandInTheOpenDownTheRange) {
    for (int metres : {8, 15, 25, 40, 60}) {
        engine::SceneObject& o = target(metres);
        EXPECT_EQ(o.layer(), kCharacterLayer);
        const engine::Vec3 at = o.transform().position();
        EXPECT_NEAR(std::hypot(at.x, at.z), static_cast<float>(metres), 0.05f) << metres;
        // Seen from the start, nothing stands in front of it, nearer targets included.
        const engine::Vec3 toward = at - kEye;
        const auto seen = physics.raycast(kEye, toward.normalized(), toward.magnitude() + 1);
        ASSERT_TRUE(seen.has_value()) << metres;
        EXPECT_EQ(seen->object, &o) << metres << " m: hit " << seen->object->name();
        ASSERT_NE(o.getComponent<game::ShootingTarget>(), nullptr);
        EXPECT_EQ(o.getComponent<game::ShootingTarget>()->hitRow(), game::HitRow::ShootingTarget);
    }
}

struct CountCase {
    const char* name;
    std::vector<float> damages;
    int hits;
    float damageTaken;
    bool down;
};

TEST_F(ShootingTargetFixture, CountsHitsAndDamageAndFallsOnceItsHitPointsAreUsedUp) {
    const CountCase cases[] = {
        {"one pistol round", {25}, 1, 25, false},
        {"just short", {40, 40, 19.5f}, 3, 99.5f, false},
        {"exactly used up", {50, 50}, 2, 100, true},
        {"hits after the fall still count", {120, 10, 10}, 3, 140, true},
        {"a push without damage counts as a hit", {0, 0}, 2, 0, false},
    };
    for (const CountCase& c : cases) {
        game::ShootingTarget& t = receiver(15);
        t.hits = 0;
        t.damageTaken = 0;
        t.knockedDown = false;
        for (float d : c.damages) t.receiveWeaponHit(shotAt(target(15), d));
        EXPECT_EQ(t.hits, c.hits) << c.name;
        EXPECT_FLOAT_EQ(t.damageTaken, c.damageTaken) << c.name;
        EXPECT_EQ(t.knockedDown, c.down) << c.name;
    }
}

TEST_F(ShootingTargetFixture, ADownedTargetTipsAwayAndStaysDownWhileTheOthersStand) {
    engine::SceneObject& hitOne = target(25);
    engine::SceneObject& standing = target(40);
    const engine::Vec3 startHit = hitOne.transform().position();
    const engine::Vec3 startStanding = standing.transform().position();

    // Hits short of its hit points leave a target standing still.
    receiver(40).receiveWeaponHit(shotAt(standing, 60));
    receiver(25).receiveWeaponHit(shotAt(hitOne, 60));
    run(1.0);
    EXPECT_GT(hitOne.transform().up().y, 0.99f);

    receiver(25).receiveWeaponHit(shotAt(hitOne, 60));
    run(3.0);
    // Lying on the ground, beyond where it stood.
    EXPECT_LT(std::abs(hitOne.transform().up().y), 0.2f);
    EXPECT_GT(hitOne.transform().position().z, startHit.z + 0.3f);
    EXPECT_LT(hitOne.transform().position().y, 0.5f);
    const engine::Vec3 lying = hitOne.transform().position();
    run(3.0);
    EXPECT_LT((hitOne.transform().position() - lying).magnitude(), 0.05f);
    EXPECT_LT(std::abs(hitOne.transform().up().y), 0.2f);

    EXPECT_GT(standing.transform().up().y, 0.99f);
    EXPECT_LT((standing.transform().position() - startStanding).magnitude(), 1e-3f);
}

}  // namespace
