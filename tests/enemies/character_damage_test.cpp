// Located hits, health and death of a character. The character is built in code from the engine's
// primitives as a template builds it, so its parts can be placed on the line of sight: a root on
// layer 13 with the real behaviour and a head and a chest, each a body part with its own collider
// and kinematic rigid body on layer 13 (masses of a grown body's head and chest, no joints). It
// stands in the real mission scene, with the real player, weapons, registry and gameplay manager,
// and is shot with the real pistol.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "game/enemies/ai.h"
#include "game/enemies/character_damage.h"
#include "game/weapons/krel_object_pool.h"
#include "game/enemies/damage_rules.h"
#include "game/enemies/enemy_registry.h"
#include "game/enemies/enemy_visible.h"
#include "game/enemies/facing_to_canera.h"
#include "game/enemies/location_damage.h"
#include "game/enemies/register_enemies.h"
#include "game/enemies/remove_body.h"
#include "game/enemies/zombie_spawner.h"
#include "game/state/saved_keys.h"
#include "tests/weapons/firing_probe.h"

namespace {

namespace rules = game::damage_rules;

TEST(DamageRules, LocatedDamage) {
    struct Case {
        float damage, multiplier;
        bool isPlayer;
        float expected;
    };
    for (const Case& c : {Case{35, 3, true, 105}, Case{35, 3, false, 35}, Case{35, 1, true, 35}, Case{20, 0.5f, true, 10}})
        EXPECT_FLOAT_EQ(rules::locatedDamage(c.damage, c.multiplier, c.isPlayer), c.expected)
            << c.damage << " x" << c.multiplier << " player " << c.isPlayer;
}

TEST(DamageRules, HealthAfterHit) {
    struct Case {
        rules::HealthInput in;
        float hitPoints;
        bool backstab;
    };
    const Case cases[] = {
        {{100, 100}, 0, false},                       // exactly lethal
        {{100, 150}, 0, false},                       // overkill still leaves 0
        {{100, 35}, 65, false},
        {{100, 2, true, true, true}, 36, true},       // the player's melee blow from behind: 32 x
        {{100, 4, true, true, true}, -28, true},      // and may leave less than 0
        {{100, 100, true, true, true}, 0, false},     // a lethal blow is lethal, not 32 x
        {{100, 2, false, true, true}, 98, false},     // another character's hit never stabs
        {{100, 2, true, false, true}, 98, false},
        {{100, 2, true, true, false}, 98, false},
    };
    for (const Case& c : cases) {
        const auto out = rules::healthAfterHit(c.in);
        EXPECT_FLOAT_EQ(out.hitPoints, c.hitPoints) << c.in.hitPoints << " - " << c.in.damage;
        EXPECT_EQ(out.backstab, c.backstab) << c.in.hitPoints << " - " << c.in.damage;
    }
}

// Decided on the health before the hit.
TEST(DamageRules, Retaliation) {
    struct Case {
        rules::RetaliationInput in;
        bool expected;
    };
    const Case cases[] = {
        {{100, 100, false, false, true, false}, false},  // first hit of 50 on full health
        {{50, 100, false, false, true, false}, true},    // the second: 0.5 < 0.65
        {{65, 100, false, false, true, false}, false},
        {{64, 100, false, false, true, false}, true},
        {{50, 100, true, false, true, false}, false},    // already hunting its attacker
        {{50, 100, false, true, true, false}, false},    // a hunter
        {{50, 100, false, false, false, false}, false},  // no attacker
        {{50, 100, false, false, true, true}, false},    // an explosion
        {{50, 0, false, false, true, false}, false},     // no full health to measure against
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::retaliates(c.in), c.expected) << c.in.hitPoints << "/" << c.in.initialHitPoints;
}

TEST(DamageRules, BurstsAndClips) {
    EXPECT_FALSE(rules::corpseBursts(7, 1));
    EXPECT_TRUE(rules::corpseBursts(8, 2.9f));
    EXPECT_TRUE(rules::corpseBursts(12, 0));
    EXPECT_FALSE(rules::corpseBursts(8, 3));
    EXPECT_TRUE(rules::explosionBursts(0.49f, 4.9f));
    EXPECT_FALSE(rules::explosionBursts(0.5f, 1));
    EXPECT_FALSE(rules::explosionBursts(0, 5));
    EXPECT_EQ(rules::deathClip(1), "death_1");
    EXPECT_EQ(rules::deathClip(98), "death_2");
    EXPECT_EQ(rules::replacementDeathClip(999), "Die forward");
    EXPECT_EQ(rules::replacementDeathClip(0), "Die backwards");
    EXPECT_FLOAT_EQ(game::healthBarFill(50, 200), 0.25f);
    EXPECT_FLOAT_EQ(game::healthBarFill(-28, 100), 0);
    EXPECT_FLOAT_EQ(game::healthBarFill(10, 0), 0);
}

class Character : public weapontest::FiringScene {
protected:
    struct Built {
        game::CharacterDamage* damage = nullptr;
        game::LocationDamage* head = nullptr;
        game::LocationDamage* chest = nullptr;
        game::RemoveBody* removal = nullptr;
        game::AI* behaviour = nullptr;
    };

    void SetUp() override {
        game::registerEnemyTypes();
        loadAndSettle(1);
        arm("M9");
    }

    engine::SceneObject& part(engine::SceneObject& root, const char* name, engine::Vec3 at, float mass) {
        engine::SceneObject& p = world().createObject(name, &root);
        p.setLayer(13);
        p.transform().setLocalPosition(at);
        auto& body = p.addComponent<engine::Rigidbody>();
        body.isKinematic = true;
        body.mass = mass;
        return p;
    }

    // The character `distance` ahead of the camera, its chest (or head) on the line of sight.
    Built build(bool headOnSight = false, float distance = 4, bool withBehaviour = true) {
        engine::SceneObject& root = world().createObject("Zombie");
        root.setLayer(13);
        root.setActive(false);
        const engine::Vec3 sight = cameraPos() + cameraForward() * distance;
        const engine::Vec3 headAt{0, 0.55f, 0};
        root.transform().setPositionAndRotation(headOnSight ? sight - headAt : sight,
                                                engine::Quat::lookRotation(-cameraForward()));
        engine::SceneObject& chest = part(root, "Chest", {0, 0, 0}, 30);
        chest.addComponent<engine::BoxCollider>().size = {0.5f, 0.7f, 0.3f};
        engine::SceneObject& head = part(root, "Head", headAt, 5);
        head.addComponent<engine::SphereCollider>().radius = 0.15f;

        Built b;
        game::AI* behaviour = withBehaviour ? &root.addComponent<game::AI>() : nullptr;
        b.damage = &root.addComponent<game::CharacterDamage>();
        b.removal = &root.addComponent<game::RemoveBody>();
        b.chest = &chest.addComponent<game::LocationDamage>();
        b.head = &head.addComponent<game::LocationDamage>();
        b.head->ShotArea = "HeadShot";
        b.head->damageMultiplier = 3;
        for (game::LocationDamage* l : {b.chest, b.head}) l->AIComponent.reset(behaviour);
        b.damage->AIComponent.reset(behaviour);
        b.behaviour = behaviour;
        root.setActive(true);
        step();
        if (auto* physics = engine::PhysicsWorld::of(world())) physics->syncTransforms();
        return b;
    }

    void shoot() {
        clickFire();
        run(0.3);  // past the pistol's rate
    }

    game::EnemyRegistry& registry() {
        game::EnemyRegistry* r = game::EnemyRegistry::of(world());
        if (!r) ADD_FAILURE() << "the mission scene has no registry";
        static game::EnemyRegistry none;
        return r ? *r : none;
    }

    int saved(std::string_view key) { return runtime.store().getInt(key); }
    int area(std::string_view name) { return saved(game::keys::totalHitArea(name)); }
    int managerKills() { return saved(game::keys::TotalEnemiesKillsInAllMissions); }
};

// The head part triples the pistol's 35: one shot kills. The kill, the head-shot effects and the
// hit-area statistic come once; the corpse's later hits only push it.
TEST_F(Character, HeadShotKillsOnceAndCountsOnce) {
    Built z = build(true);
    int died = 0;
    z.damage->onDie.addListener([&](const engine::Value&) { ++died; });
    const int killsBefore = managerKills();
    shoot();
    EXPECT_FLOAT_EQ(z.damage->hitPoints, 0);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(game::PlayerPref::KillEnemy, 1);
    EXPECT_EQ(managerKills(), killsBefore + 1);
    EXPECT_EQ(area("HeadShot"), 1);
    EXPECT_EQ(log.count("Headshot has been registered for the krel script to do more now"), 1u);
    EXPECT_EQ(z.damage->object().name(), "Deadbody");
    EXPECT_TRUE(log.contains("This zombie died of ragdoll animation"));

    run(2);  // the rag doll comes to rest; the player shoots the fallen chest
    for (int i = 0; i < 3; ++i) {
        lookAt(z.chest->transform().position());
        shoot();
    }
    EXPECT_EQ(z.damage->POST_DEATH_HITS, 3);
    EXPECT_FLOAT_EQ(z.damage->hitPoints, 0);
    EXPECT_EQ(died, 1);
    EXPECT_EQ(game::PlayerPref::KillEnemy, 1);
    EXPECT_EQ(managerKills(), killsBefore + 1);
    EXPECT_EQ(area("HeadShot"), 1);
    EXPECT_EQ(area("BodyHit"), 0) << "corpse hits add nothing to the saved statistics";
    EXPECT_EQ(log.count("Headshot has been registered for the krel script to do more now"), 1u);
    const game::CombatTally& tally = registry().tally();
    EXPECT_EQ(tally.killed, 1) << "the corpse's hits record no second kill";
    EXPECT_EQ(tally.killsByWeapon, (std::map<std::string, int>{{"M9", 1}}));
    EXPECT_EQ(tally.killsByArea, (std::map<std::string, int>{{"HeadShot", 1}}));
}

// The killing hit names the record's weapon and area: the player's drawn weapon, a blast, or
// another's hit; the part it came through, or the body when it came to the character itself.
TEST_F(Character, AKillIsRecordedUnderTheKillingHitsWeaponAndArea) {
    struct Case {
        const char* what;
        bool isPlayer, isExplosion, throughHead, throughPart;
        const char* weapon;
        const char* area;
    };
    const Case cases[] = {
        {"the player's shot in the head", true, false, true, true, "M9", "HeadShot"},
        {"the player's shot on the main collider", true, false, false, false, "M9", "BodyHit"},
        {"a blast through the chest", true, true, false, true, "Explosion", "BodyHit"},
        {"another character's hit in the head", false, false, true, true, "Other", "HeadShot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const game::CombatTally before = registry().tally();
        Built z = build(true, 20);
        EXPECT_EQ(registry().liveCount(), 1);
        game::WeaponHit hit;
        hit.damage = 500;
        hit.isPlayer = c.isPlayer;
        hit.isExplosion = c.isExplosion;
        hit.attackerPos = cameraPos();
        for (int i = 0; i < 2; ++i) {  // the second finds a corpse
            if (!c.throughPart)
                z.damage->receiveWeaponHit(hit);
            else
                (c.throughHead ? z.head : z.chest)->receiveWeaponHit(hit);
        }
        ASSERT_TRUE(z.damage->isDead());
        const game::CombatTally& after = registry().tally();
        EXPECT_EQ(after.killed, before.killed + 1);
        const auto gained = [](const std::map<std::string, int>& now, const std::map<std::string, int>& was,
                               const std::string& key) {
            const auto n = now.find(key), w = was.find(key);
            return (n == now.end() ? 0 : n->second) - (w == was.end() ? 0 : w->second);
        };
        EXPECT_EQ(gained(after.killsByWeapon, before.killsByWeapon, c.weapon), 1);
        EXPECT_EQ(gained(after.killsByArea, before.killsByArea, c.area), 1);
        EXPECT_EQ(registry().liveCount(), 0) << "the dead leave the registry";
        world().destroy(z.damage->object());
        step();
    }
}

// A chest takes the pistol's damage as it is: 65, 30, then dead on the third, counted as a body hit.
TEST_F(Character, BodyHitsCountDownToDeath) {
    Built z = build(false);
    shoot();
    EXPECT_FLOAT_EQ(z.damage->hitPoints, 65);
    shoot();
    EXPECT_FLOAT_EQ(z.damage->hitPoints, 30);
    EXPECT_EQ(area("BodyHit"), 0) << "only the killing hit counts";
    EXPECT_EQ(game::PlayerPref::KillEnemy, 0);
    shoot();
    EXPECT_FLOAT_EQ(z.damage->hitPoints, 0);
    EXPECT_EQ(area("BodyHit"), 1);
    EXPECT_EQ(area("HeadShot"), 0);
    EXPECT_EQ(game::PlayerPref::KillEnemy, 1);
}

// A rag-doll death turns the parts physical on the next frame.
TEST_F(Character, RagdollBodiesFallAfterDeath) {
    Built z = build(true);
    ASSERT_EQ(z.damage->bodies.size(), 2u);
    for (const auto& body : z.damage->bodies) EXPECT_TRUE(body->isKinematic);
    shoot();
    ASSERT_TRUE(z.damage->ragdollActive);
    for (const auto& body : z.damage->bodies) EXPECT_FALSE(body->isKinematic);
}

// An animated death plays out in place: no rag doll.
TEST_F(Character, AnimatedDeathKeepsTheBodiesAnimated) {
    Built z = build(true);
    z.damage->DoNotUsetRegdoll = true;
    shoot();
    EXPECT_TRUE(log.contains("This zombie died of niormal animation"));
    EXPECT_FALSE(z.damage->ragdollActive);
    for (const auto& body : z.damage->bodies) EXPECT_TRUE(body->isKinematic);
    EXPECT_EQ(game::PlayerPref::KillEnemy, 1);
}

// With removal on, the body goes 15 s after the death (plus the 0.25 s of its effect), however
// long the removal component had been enabled before.
TEST_F(Character, BodyRemovedAfterItsTime) {
    Built z = build(true);
    z.damage->removeBody = true;
    z.removal->setEnabled(true);  // as a template shipping it enabled would leave it
    run(5);
    shoot();
    ASSERT_LE(z.damage->hitPoints, 0);
    engine::Ref<engine::SceneObject> body(&z.damage->object());
    run(14.5);
    EXPECT_TRUE(body) << "still there before its time";
    EXPECT_FALSE(z.removal->isbodyStartDestroy);
    run(1.0);
    EXPECT_FALSE(body) << "gone after 15 s and the removal delay";
}

// Another character's hit and an explosion pass through a part unscaled, with the part's push.
TEST_F(Character, OnlyThePlayersDamageIsScaled) {
    Built z = build(true, 20);
    game::WeaponHit npc;
    npc.damage = 10;
    npc.isPlayer = false;
    npc.attackerPos = z.head->transform().position() + engine::Vec3{0, 0, 1};
    z.head->receiveWeaponHit(npc);
    EXPECT_FLOAT_EQ(z.damage->hitPoints, 90);
    game::WeaponHit blast = npc;
    blast.isExplosion = true;
    z.head->receiveWeaponHit(blast);
    EXPECT_FLOAT_EQ(z.damage->hitPoints, 80);
    game::WeaponHit shot = npc;
    shot.isPlayer = true;
    z.head->receiveWeaponHit(shot);
    EXPECT_FLOAT_EQ(z.damage->hitPoints, 50);
}

// The player's hits: the character turns on the player once a hit finds it below 65 %; the
// player's knife from behind takes 32 times its damage and starts bullet time; a spawned
// character leaves its spawner at death.
TEST_F(Character, RetaliationBackstabAndSpawner) {
    Built z = build(true, 20);
    game::WeaponHit shot;
    shot.damage = 35;
    shot.attackDir = cameraForward();
    shot.attackerPos = cameraPos();
    shot.attacker = &player->transform();
    z.chest->receiveWeaponHit(shot);
    z.chest->receiveWeaponHit(shot);
    EXPECT_FLOAT_EQ(z.damage->hitPoints, 30);
    EXPECT_FALSE(z.behaviour->damaged) << "65 of 100 is not below 65 %";
    EXPECT_FLOAT_EQ(static_cast<float>(z.behaviour->attackedTime), now());

    // Made by a spawner, as its creation leaves it.
    auto& spawner = world().createObject("Spawner").addComponent<game::ZombieSpawner>();
    int left = 0;
    spawner.OnEnemyKilled.addListener([&](const engine::Value&) { ++left; });
    Built w = build(true, 20);
    w.behaviour->spawned = true;
    w.behaviour->NPCSpawnerComponent = &spawner;
    spawner.Npcs.emplace_back(w.behaviour);
    for (int i = 0; i < 3; ++i) w.chest->receiveWeaponHit(shot);
    EXPECT_TRUE(w.behaviour->damaged);
    EXPECT_TRUE(w.behaviour->playerAttacked);
    EXPECT_EQ(w.behaviour->target.get(), &player->object());
    EXPECT_EQ(w.behaviour->TargetAIComponent.get(), nullptr);
    EXPECT_GT(w.behaviour->targetEyeHeight, 0);
    EXPECT_TRUE(spawner.Npcs.empty());
    EXPECT_EQ(left, 1) << "it left its spawner at death";

    inventory->CurrentWeaponBehaviorComponent.reset(&weapon("Knife"));
    Built k = build(true, 20);
    k.behaviour->playerIsBehind = true;
    game::WeaponHit knife = shot;
    knife.damage = 2;
    k.chest->receiveWeaponHit(knife);
    EXPECT_FLOAT_EQ(k.damage->hitPoints, 100 - 32 * 2);
    EXPECT_TRUE(player->bulletTimeActive);
    game::WeaponHit bite = knife;
    bite.isPlayer = false;
    bite.attacker = nullptr;
    k.chest->receiveWeaponHit(bite);
    EXPECT_FLOAT_EQ(k.damage->hitPoints, 100 - 32 * 2 - 2) << "another's hit never stabs";
}

// The bar above the character: its text and length show the health before the latest hit, and 0
// once it is dead.
TEST_F(Character, HealthBarFollowsTheHits) {
    Built z = build(false);
    engine::SceneObject& root = z.damage->object();
    root.setActive(false);
    engine::SceneObject& bar = world().createObject("powerbar", &root);
    engine::SceneObject& red = world().createObject("redbar", &bar);
    game::FacingtoCanera& facing = red.addComponent<game::FacingtoCanera>();
    root.setActive(true);
    EXPECT_FLOAT_EQ(facing.TotalPoint, 100);
    EXPECT_EQ(facing.text, "100/100");
    shoot();
    shoot();
    EXPECT_EQ(facing.text, "65/100");
    EXPECT_FLOAT_EQ(facing.power, 0.65f);
    shoot();
    EXPECT_EQ(facing.text, "0/100");
    EXPECT_FLOAT_EQ(facing.power, 0);
}

// The bar shows only while the camera is within 15 units.
TEST_F(Character, HealthBarShownNearTheCamera) {
    engine::SceneObject& npc = world().createObject("Zombie");
    engine::SceneObject& bar = world().createObject("powerbar", &npc);
    auto& visible = npc.addComponent<game::EnemyVisible>();
    visible.HealthBar.reset(&bar);
    for (const auto& [distance, shown] : {std::pair{20.0f, false}, std::pair{14.9f, true}, std::pair{15.0f, false}}) {
        npc.transform().setPosition(cameraPos() + cameraForward() * distance);
        step();
        EXPECT_EQ(bar.activeSelf(), shown) << distance;
    }
}

// A part that names no behaviour says so and leaves the character's health alone.
TEST_F(Character, PartWithoutItsBehaviourIgnoresTheHit) {
    Built z = build(true, 4, false);
    shoot();
    EXPECT_FLOAT_EQ(z.damage->hitPoints, 100);
    EXPECT_TRUE(log.contains("<color=red>LocationDamage.cs:</color> NPC body part hit without reference to its main "
                             "AI.cs script component, please set reference in inspector."));
}

constexpr int kGoreEntry = 14;  // the mission scene's pool entry of gore bursts

// Copies of the gore burst in use within a metre of a point.
int goreBurstsNear(engine::World& world, engine::Vec3 at) {
    int n = 0;
    if (game::KrelObjectPool* pool = game::KrelObjectPool::instance(world))
        for (const auto& copy : pool->objRegistry[kGoreEntry].pooledObjs)
            if (copy && copy->activeSelf() && engine::distance(copy->transform().position(), at) < 1) ++n;
    return n;
}

// From the eighth hit on the corpse within 3 units it bursts at the end of that frame, into the
// pool's gore; further away it only takes pushes.
TEST_F(Character, CorpseBurstsFromCloseHits) {
    int kills = 0;
    for (const float reach : {2.0f, 4.0f}) {
        Built z = build(true, 20);
        z.damage->DeathExplosionPoolId = kGoreEntry;
        engine::Ref<engine::SceneObject> body(&z.damage->object());
        const engine::Vec3 bodyAt = z.damage->transform().position();
        const int goreBefore = goreBurstsNear(world(), bodyAt);
        game::WeaponHit hit;
        hit.damage = 500;
        hit.isPlayer = false;
        hit.attackerPos = z.damage->transform().position() + engine::Vec3{reach, 0, 0};
        z.chest->receiveWeaponHit(hit);
        ASSERT_LE(z.damage->hitPoints, 0);
        ++kills;
        for (int i = 0; i < 7; ++i) z.chest->receiveWeaponHit(hit);
        step();
        EXPECT_TRUE(body) << "seven corpse hits, reach " << reach;
        z.chest->receiveWeaponHit(hit);
        z.chest->receiveWeaponHit(hit);
        EXPECT_TRUE(body) << "not before the end of the frame";
        step();
        EXPECT_EQ(static_cast<bool>(body), reach > 3) << "reach " << reach;
        EXPECT_EQ(goreBurstsNear(world(), bodyAt) - goreBefore, reach > 3 ? 0 : 1) << "the body bursts into the pool's gore";
        EXPECT_EQ(game::PlayerPref::KillEnemy, kills) << "hits on a corpse count no kill";
        if (body) world().destroy(*body);
        step();
    }
}

// An explosion that kills within 5 units bursts the body when the draw is below one half.
TEST_F(Character, ExplosionKillBurstsOnHalfTheDraws) {
    struct Case {
        std::uint64_t bits;
        float reach;
        bool bursts;
    };
    for (const Case& c : {Case{0, 4, true}, Case{~0ull, 4, false}, Case{0, 6, false}}) {
        engine::ScriptedRandom draws({c.bits});
        engine::GlobalRandomOverride scripted(draws);
        Built z = build(true, 20);
        engine::Ref<engine::SceneObject> body(&z.damage->object());
        game::WeaponHit blast;
        blast.damage = 200;
        blast.isPlayer = false;
        blast.isExplosion = true;
        blast.attackerPos = z.damage->transform().position() + engine::Vec3{c.reach, 0, 0};
        z.chest->receiveWeaponHit(blast);
        EXPECT_TRUE(log.contains(engine::formatComposite("Zombie distance from explosion is : {0} ", c.reach)));
        step();
        EXPECT_EQ(!body, c.bursts) << "draw bits " << c.bits << ", reach " << c.reach;
        if (body) world().destroy(*body);
        step();
    }
}

// The manager is found when the kill needs it: a character made before the mission set its switch
// still reports its kill.
TEST_F(Character, KillReachesAManagerSwitchedOnAfterTheCharacterWasMade) {
    game::PlayerPref::is_apply_chang = false;
    Built z = build(true);
    game::PlayerPref::is_apply_chang = true;
    const int before = managerKills();
    shoot();
    ASSERT_LE(z.damage->hitPoints, 0);
    EXPECT_EQ(managerKills(), before + 1);
}

}  // namespace
