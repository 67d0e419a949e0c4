// Explosive props and thrown grenades: fall-off, line of sight and what each layer takes; chains;
// the fuse; a pooled grenade going back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "explosives_fixture.h"
#include "game/state/player_pref.h"
#include "game/weapons/blast.h"
#include "game/weapons/explosive_object.h"
#include "game/weapons/grenade_object.h"

namespace {

using game::blast::falloffDamage;

TEST(BlastFalloff, LinearToNothingAtTheRadius) {
    struct Case {
        float distance, radius, damage;
    };
    for (const Case c : {Case{0, 7, 200}, Case{3.5f, 7, 100}, Case{2, 7, 142.857f}, Case{4, 7, 85.714f},
                         Case{7 * (1 - 1 / 200.0f), 7, 1}, Case{7, 7, 0}, Case{9, 7, 0}, Case{1, 0, 0}})
        EXPECT_NEAR(falloffDamage(200, c.distance, c.radius), c.damage, 0.001f) << c.distance << " of " << c.radius;
}

class Explosion : public weapontest::ExplosivesScene {
protected:
    game::ExplosiveObject& explosive(engine::SceneObject& o) { return *o.getComponent<game::ExplosiveObject>(); }
    bool shown(const engine::SceneObject& o) {
        const auto* mesh = o.getComponentInChildren<engine::MeshRenderer>(true);
        return mesh && mesh->enabled();
    }
    // The barrel's blast, its delay past.
    void blowUp(engine::SceneObject& b) {
        explosive(b).ApplyDamage(100);
        run(0.25);
    }
};

// What a barrel's blast does to a zombie: a fall-off by where it stands, taken once however many
// of its parts the blast sees, nothing past the reach, nothing behind a wall.
TEST_F(Explosion, ZombieTakesFallOffOnceInTheOpenAndNothingBehindAWall) {
    struct Case {
        const char* name;
        float distance;
        bool wallBetween;
        bool wallIsTrigger;
        float minDamage, maxDamage;
    };
    const Case cases[] = {
        {"in the open at 3.5", 3.5f, false, false, 98, 100.01f},
        {"just past the reach", 7 * (1 - 1 / 200.0f) + 0.05f, false, false, 0, 0},
        {"behind a wall at 3.5", 3.5f, true, false, 0, 0},
        {"behind a trigger volume at 3.5", 3.5f, true, true, 98, 100.01f},
    };
    load();
    float x = 0;
    for (const Case& c : cases) {
        const engine::Vec3 at = corner + engine::Vec3{x, 0, 0};
        x -= 18;  // each case out of the others' reach
        engine::SceneObject& b = barrel(at);
        engine::SceneObject& z = zombie(at + engine::Vec3{0, 0, c.distance}, 180);
        if (c.wallBetween) wall(at + engine::Vec3{0, 0, 1.5f}).getComponent<engine::BoxCollider>()->isTrigger = c.wallIsTrigger;
        step();
        const engine::Ref<game::CharacterDamage> damage(z.getComponent<game::CharacterDamage>());
        const float before = damage->hitPoints;
        blowUp(b);
        const float taken = damage ? before - damage->hitPoints : before;
        EXPECT_GE(taken, c.minDamage) << c.name;
        EXPECT_LE(taken, c.maxDamage) << c.name;
    }
}

TEST_F(Explosion, AnotherBarrelDetonatesAfterItsOwnDelayOrSurvivesFurtherOut) {
    load();
    engine::SceneObject& first = barrel(corner);
    engine::SceneObject& near = barrel(corner + engine::Vec3{2, 0, 0});
    engine::SceneObject& far = barrel(corner + engine::Vec3{-4, 0, 0});
    step();
    explosive(first).ApplyDamage(100);
    run(0.21);
    EXPECT_NEAR(explosive(near).hitPoints, 100 - 142.857f, 0.1f);
    EXPECT_TRUE(explosive(near).detonated);
    EXPECT_TRUE(shown(near)) << "it waits its own delay";
    EXPECT_NEAR(explosive(far).hitPoints, 100 - 85.714f, 0.1f);
    EXPECT_FALSE(explosive(far).detonated);
    run(0.25);
    EXPECT_FALSE(shown(near));
    EXPECT_TRUE(shown(far));
}

// The blast strips worn armour and deals the player nothing.
TEST_F(Explosion, PlayerLosesArmourNotHealth) {
    load();
    engine::SceneObject* rig = world().find("FPS Player");
    ASSERT_NE(rig, nullptr);
    const engine::Vec3 at = rig->transform().position() + engine::Vec3{3, -1, 0};
    engine::SceneObject& b = barrel({at.x, 0, at.z});
    step();
    game::PlayerPref::IsPickArmor = true;
    const float before = player->hitPoints;
    blowUp(b);
    EXPECT_FALSE(game::PlayerPref::IsPickArmor);
    EXPECT_EQ(player->hitPoints, before);
}

// A chain blows each barrel once: a barrel going off finds its neighbour, which comes back to it.
TEST_F(Explosion, ChainBlowsEachBarrelOnce) {
    load();
    engine::SceneObject& a = barrel(corner);
    barrel(corner + engine::Vec3{1, 0, 0});
    barrel(corner + engine::Vec3{0.5f, 0, 0.9f});
    step();
    const int before = emittersWith("explosion");
    explosive(a).ApplyDamage(100);
    run(3);
    EXPECT_EQ(emittersWith("explosion") - before, 3);
}

// Not pooled: gone once its sound has played out, with the marks and arrows it carried freed.
TEST_F(Explosion, BarrelGoesAfterItsSoundAndFreesWhatItCarries) {
    load();
    engine::SceneObject& b = barrel(corner);
    engine::SceneObject* arrow = pool().SpawnPooledObj(arrowEntry, corner + engine::Vec3{0, 0.45f, 0}, engine::Quat::identity);
    ASSERT_NE(arrow, nullptr);
    arrow->setParent(&b);
    engine::SceneObject* mark = pool().SpawnPooledObj(0, corner, engine::Quat::identity);
    ASSERT_NE(mark, nullptr);
    mark->setParent(&b);
    const engine::Ref<engine::SceneObject> gone(&b);
    step();
    explosive(b).ApplyDamage(100);
    run(0.5);
    EXPECT_TRUE(gone) << "still sounding";
    run(5);
    EXPECT_FALSE(gone);
    ASSERT_TRUE(pool().holds(*mark));
    EXPECT_EQ(mark->parent(), &pool().object());
    EXPECT_EQ(arrow->parent(), nullptr) << "a loose arrow stays where it fell";
    EXPECT_EQ(arrow->tag(), "Usable");
}

TEST_F(Explosion, GrenadeMassFollowsTheLevel) {
    for (const auto& [level, mass] : {std::pair{1, 0.6f}, {4, 0.3f}, {5, 0.3f}, {6, 0.6f}})
        EXPECT_FLOAT_EQ(game::GrenadeObject::massForLevel(level), mass) << level;
    game::PlayerPref::LevelNo = 4;
    load(4);
    engine::SceneObject* g = pool().SpawnPooledObj(grenadeEntry, corner, engine::Quat::identity);
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->getComponent<engine::Rigidbody>()->mass, 0.3f);
}

// The fuse on the game clock; then the blast; then back to the pool, ready for the next throw.
TEST_F(Explosion, PooledGrenadeBurnsItsFuseBlowsOnceAndGoesBack) {
    load();
    engine::SceneObject* g = pool().SpawnPooledObj(grenadeEntry, corner + engine::Vec3{0, 0.05f, 0}, engine::Quat::identity);
    ASSERT_NE(g, nullptr);
    auto& fuse = *g->getComponent<game::GrenadeObject>();
    game::ExplosiveObject& bang = explosive(*g);
    fuse.fuseTimeAmt = 1.2f;
    const engine::Ref<game::CharacterDamage> z(zombie(corner + engine::Vec3{0, 0, 1.5f}).getComponent<game::CharacterDamage>());
    run(1.15);
    EXPECT_FALSE(bang.detonated);
    run(0.1);
    EXPECT_TRUE(bang.detonated);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->hitPoints, 130) << "the blast waits its delay";
    run(0.25);
    EXPECT_FALSE(shown(*g));
    EXPECT_TRUE(!z || z->hitPoints <= 0);
    EXPECT_EQ(emittersWith("explosion"), 1) << "past its fuse it keeps taking damage, and blows once";
    run(5);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_EQ(g->parent(), &pool().object());
    EXPECT_FALSE(bang.detonated);
    EXPECT_EQ(bang.hitPoints, bang.initialHitPoints);
    EXPECT_TRUE(shown(*g));
}

// The off-hand throw takes its grenade from the pool's entry and hands it the cooked fuse.
TEST_F(Explosion, OffHandThrowLaunchesAPooledGrenade) {
    loadAndSettle(1, false, 3);
    press("Throw Grenade");
    run(1.5);
    game::WeaponBehavior& grenade = weapon("Grenade");
    ASSERT_TRUE(grenade.projectile);
    EXPECT_TRUE(pool().holds(*grenade.projectile));
    EXPECT_EQ(grenade.projectile.get(), pool().objRegistry[grenadeEntry].pooledObjs[0].get());
    const auto* fuse = grenade.projectile->getComponent<game::GrenadeObject>();
    ASSERT_NE(fuse, nullptr);
    EXPECT_GT(fuse->fuseTimeAmt, 0.2f);
    EXPECT_LE(fuse->fuseTimeAmt, grenade.fuseTime + 0.2f);
    run(fuse->fuseTimeAmt + 0.5);
    EXPECT_TRUE(explosive(*grenade.projectile).detonated);
}

}  // namespace
