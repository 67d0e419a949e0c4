#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "engine/store/settings_store.h"
#include "game/state/saved_keys.h"
#include "game/weapons/head_shoot.h"
#include "tests/weapons/firing_probe.h"

namespace weapontest {
namespace {

using game::HitRow;
using Hits = FiringScene;

// One pistol shot at a box carrying receivers of several rows: which rows the layer lets through.
TEST_F(Hits, DispatchByLayer) {
    loadAndSettle(1);
    game::WeaponBehavior& m9 = arm("M9");
    struct Case {
        int layer;
        std::vector<HitRow> present;
        std::vector<HitRow> reached;
    };
    const Case cases[] = {
        {0, {HitRow::AppleFall, HitRow::ExplosiveObject, HitRow::MineExplosion},
         {HitRow::AppleFall, HitRow::ExplosiveObject}},
        {0, {HitRow::MineExplosion}, {HitRow::MineExplosion}},
        {1, {HitRow::AppleFall, HitRow::BreakableObject}, {HitRow::BreakableObject}},
        {13,
         {HitRow::CharacterDamage, HitRow::LocationDamage, HitRow::AI_For_Zombie, HitRow::ComputerDestroy,
          HitRow::ShootingTarget},
         {HitRow::CharacterDamage, HitRow::LocationDamage, HitRow::AI_For_Zombie, HitRow::ComputerDestroy,
          HitRow::ShootingTarget}},
        {23, {HitRow::Suicide, HitRow::CharacterDamage}, {HitRow::Suicide}},
        {5, {HitRow::CharacterDamage, HitRow::BreakableObject}, {}},
        {24, {HitRow::Hostage, HitRow::CharacterDamage}, {}},
    };
    for (const Case& c : cases) {
        CountingReceiver& first = target(3, c.layer, c.present.front());
        std::map<HitRow, CountingReceiver*> receivers{{c.present.front(), &first}};
        for (std::size_t i = 1; i < c.present.size(); ++i) {
            CountingReceiver& more = first.object().addComponent<CountingReceiver>();
            more.row = c.present[i];
            receivers[c.present[i]] = &more;
        }
        player->hitTime = -10;
        log.clear();
        const int landed = m9.hitsLanded;
        clickFire();
        run(0.3);  // past the pistol's rate

        for (const auto& [row, receiver] : receivers) {
            const bool expected = std::find(c.reached.begin(), c.reached.end(), row) != c.reached.end();
            EXPECT_EQ(receiver->hits, expected ? 1 : 0) << "layer " << c.layer << " row " << static_cast<int>(row);
            EXPECT_FLOAT_EQ(receiver->damage, expected ? 35.0f : 0.0f);
        }
        const bool delivered = !c.reached.empty();
        EXPECT_EQ(m9.hitsLanded - landed, delivered ? 1 : 0) << "layer " << c.layer;
        EXPECT_EQ(player->hitTime > 0, delivered) << "hit marker, layer " << c.layer;
        EXPECT_EQ(log.contains("Die Hostage"), c.layer == 24);
        world().destroy(first.object());
        step();
    }
}

// A hostage on the root dies from a hit anywhere on its hierarchy's character layer.
TEST_F(Hits, HostageOnTheRoot) {
    loadAndSettle(1);
    arm("M9");
    CountingReceiver& part = target(3, 13, HitRow::CharacterDamage);
    engine::SceneObject& root = world().createObject("Hostage Root");
    part.object().setParent(&root);
    CountingReceiver& hostage = root.addComponent<CountingReceiver>();
    hostage.row = HitRow::Hostage;
    clickFire();
    EXPECT_EQ(part.hits, 1);
    EXPECT_EQ(hostage.hits, 1);
}

// Push: a unit direction × force ÷ (fixed step × 100), on bodies that use gravity only.
TEST_F(Hits, PushForceOnGravityBodies) {
    loadAndSettle(1);
    game::WeaponBehavior& m9 = arm("M9");
    for (const bool gravity : {true, false}) {
        CountingReceiver& box = target(3, 0, HitRow::BreakableObject, {0.5f, 0.5f, 0.5f});
        auto& body = box.object().addComponent<engine::Rigidbody>();
        body.useGravity = gravity;
        body.mass = 1;
        step();
        const engine::Vec3 before = body.velocity();
        clickFire();
        run(0.05);  // a physics step applies the force
        const engine::Vec3 gained = body.velocity() - before;
        // The first-person hit direction is weaponLookDirection + direction, about 2 long: pushed
        // along its unit vector, the gain is force ÷ (100 × mass).
        const float along = engine::dot(gained, cameraForward());
        EXPECT_NEAR(along, gravity ? m9.force / 100.0f : 0.0f, 0.1f) << "gravity " << gravity;
        world().destroy(box.object());
        run(0.3);
    }
}

// Damage direction handed to a receiver is a unit vector in first person too.
TEST_F(Hits, AttackDirectionIsAUnitVector) {
    loadAndSettle(1);
    arm("M9");
    CountingReceiver& r = target(3, 13, HitRow::CharacterDamage);
    clickFire();
    ASSERT_EQ(r.hits, 1);
    EXPECT_NEAR(r.lastDir.magnitude(), 1, 1e-4f);
}

// A ray that hits water goes on through it with the liquid mask and damages what lies behind.
TEST_F(Hits, RayContinuesThroughWater) {
    loadAndSettle(1);
    game::WeaponBehavior& m9 = arm("M9");
    CountingReceiver& water = target(2, 18, HitRow::ShootingTarget, {4, 4, 0.5f});
    water.object().setTag("Water");
    CountingReceiver& behind = target(5, 13, HitRow::CharacterDamage);
    behind.object().setTag("Flesh");
    clickFire();
    EXPECT_EQ(water.hits, 0);  // layer 18 delivers nothing
    EXPECT_EQ(behind.hits, 1);
    EXPECT_FLOAT_EQ(behind.damage, 35);
    EXPECT_EQ(m9.hitCount, 0) << "no impact is drawn for the ray behind the water";
}

// Every shotgun pellet damages what it reaches; flesh impacts are counted for the cap of three.
TEST_F(Hits, EveryPelletDamagesAndFleshIsCounted) {
    loadAndSettle(2);
    game::WeaponBehavior& shotgun = arm("Shotgun");
    CountingReceiver& body = target(3, 13, HitRow::CharacterDamage, {3, 3, 0.2f});
    body.object().setTag("Flesh");
    clickFire();
    EXPECT_EQ(shotgun.shotsFired, 1);
    EXPECT_EQ(body.hits, 8);
    EXPECT_FLOAT_EQ(body.damage, 8 * 18);
    EXPECT_EQ(shotgun.hitCount, 8);
    EXPECT_EQ(shotgun.hitsLanded, 8);
}

// A head collider: one head shot counted per shot however many pellets reach it, and the normal
// damage of every pellet through the zombie's root.
TEST_F(Hits, HeadShotCountedOncePerShot) {
    loadAndSettle(2);
    arm("Shotgun");
    // The box's own receiver answers no row of layer 13: only the head collider counts here.
    CountingReceiver& head = target(3, 13, HitRow::Suicide, {3, 3, 0.2f});
    head.object().addComponent<game::HeadShoot>();
    engine::SceneObject& zombie = world().createObject("Zombie");
    head.object().setParent(&zombie);
    CountingReceiver& ai = zombie.addComponent<CountingReceiver>();
    ai.row = HitRow::AI_For_Zombie;
    const std::string key = game::keys::totalHitArea("HeadShot");
    const int before = runtime.store().getInt(key);

    player->hitTime = -10;
    clickFire();
    EXPECT_EQ(runtime.store().getInt(key) - before, 1);
    EXPECT_EQ(player->hitTime, -10) << "a head collider shows no hit marker of its own";
    EXPECT_EQ(head.hits, 0);
    EXPECT_EQ(ai.hits, 8);
    EXPECT_FLOAT_EQ(ai.damage, 8 * 18);

    run(1.0);  // past the shotgun's rate
    clickFire();
    EXPECT_EQ(runtime.store().getInt(key) - before, 2);
}

}  // namespace
}  // namespace weapontest

namespace weapontest {
namespace {

// An off-hand bash with a gun: its own reach and damage, no bullet spent, a silent swing.
TEST_F(Hits, OffhandBashHitsWithItsOwnDamage) {
    loadAndSettle(1);
    game::WeaponBehavior& m9 = arm("M9");
    CountingReceiver& near = target(1.2f, 13, game::HitRow::CharacterDamage, {0.6f, 0.6f, 0.2f});
    frameOfFire();
    m9.offhandMeleeAttack = true;  // no shipped gun bashes yet
    tap("Melee Attack");
    run(0.2);  // past the bash's hit delay
    EXPECT_EQ(near.hits, 1);
    EXPECT_FLOAT_EQ(near.damage, m9.offhandMeleeDamage);
    EXPECT_EQ(m9.bulletsLeft, 15);
    EXPECT_TRUE(m9.silentShots);
}

// While a reload runs a magazine weapon refuses to fire, as does a shell-by-shell weapon that has
// not loaded enough to give way.
TEST_F(Hits, NoFireDuringAReload) {
    loadAndSettle(2);
    for (const char* name : {"MP5", "Shotgun"}) {
        game::WeaponBehavior& w = arm(name);
        sights->reloading = true;
        hold("Fire");
        fireFor(0.5);
        release("Fire");
        frameOfFire();
        EXPECT_EQ(w.shotsFired, 0) << name;
        sights->reloading = false;
    }
}

}  // namespace
}  // namespace weapontest
