// A character built in code on the shipped mission scene: the test level's baked mesh, the real
// player rig and his weapons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/shape_colliders.h"
#include "game/enemies/ai.h"
#include "game/enemies/ai_for_zombie.h"
#include "game/state/player_pref.h"
#include "tests/weapons/weapons_fixture.h"

namespace {

using engine::Vec3;

class AiScene : public weapontest::WeaponScene {
protected:
    static constexpr int characterLayer = 13;

    // A zombie-sized capsule on the character layer with an agent, standing at `at` facing `facing`.
    game::AI& spawnCharacter(Vec3 at, Vec3 facing, int faction = 2) {
        engine::SceneObject& o = world().createObject("Zombie");
        o.setLayer(characterLayer);
        o.transform().setPosition(at);
        o.transform().setRotation(engine::Quat::lookRotation(facing));
        auto& capsule = o.addComponent<engine::CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        auto& agent = o.addComponent<engine::NavAgent>();
        agent.radius = 0.4f;
        agent.height = 1.8f;
        auto& ai = o.addComponent<game::AI>();
        ai.factionNum = faction;
        return ai;
    }

    Vec3 playerAt() const { return walker->object().transform().position(); }
    Vec3 level(Vec3 v) const { return {v.x, 0, v.z}; }
    // What the registry does for a hostile character that has the player in range.
    void aimAtPlayer(game::AI& ai) {
        ai.target = &walker->object();
        ai.targetEyeHeight = ai.playerAimHeight();
    }
    bool logged(std::string_view text) const { return log.contains(text); }
};

TEST_F(AiScene, OffTheMeshItLogsAndStandsInert) {
    loadAndSettle();
    const Vec3 far{120, 0, 120};
    game::AI& ai = spawnCharacter(far, {0, 0, 1});
    EXPECT_TRUE(logged("<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition "
                       "NPC closer to navmesh."));
    aimAtPlayer(ai);
    ai.attackedTime = now();
    run(3);
    EXPECT_FALSE(ai.targetVisible);  // no loop ever looked
    EXPECT_FLOAT_EQ(ai.speedAmt, 0);
    EXPECT_LT(engine::distance(ai.object().transform().position(), far), 0.01f);
}

TEST_F(AiScene, SeesThePlayerInRangeChasesAndStopsToAttackInReach) {
    loadAndSettle();
    const Vec3 player = playerAt();
    const Vec3 away = Vec3{1, 0, 0};
    game::AI& ai = spawnCharacter(player + away * 25.0f, away * -1.0f);
    aimAtPlayer(ai);
    run(1.5);
    EXPECT_TRUE(ai.targetVisible);
    EXPECT_FALSE(ai.sightBlocked);
    const float start = engine::distance(level(ai.object().transform().position()), level(player));
    run(2);
    const float later = engine::distance(level(ai.object().transform().position()), level(player));
    EXPECT_LT(later, start - 3) << "chases over the mesh";
    run(4);
    const float reached = engine::distance(level(ai.object().transform().position()), level(playerAt()));
    EXPECT_LE(reached, ai.shootRange + 1.5f);
    EXPECT_TRUE(logged("aniamton  =  1False")) << "attacks in reach, facing";
    EXPECT_GT(ai.attackTime, 0);
}

TEST_F(AiScene, BeyondItsRangeItDoesNotLook) {
    loadAndSettle();
    const Vec3 away = Vec3{1, 0, 0};
    game::AI& ai = spawnCharacter(playerAt() + away * 27.0f, away * -1.0f);
    ai.attackRange = 20;
    aimAtPlayer(ai);
    run(1.5);
    EXPECT_FALSE(ai.targetVisible);
    EXPECT_TRUE(ai.sightBlocked);
    EXPECT_TRUE(ai.hits.empty()) << "no ray is cast past the range";
}

TEST_F(AiScene, AWallHidesThePlayer) {
    loadAndSettle();
    // The ledge block stands between the player and a point past it.
    const Vec3 player = playerAt();
    const Vec3 ledge{20, 0, 5.6f};
    const Vec3 dir = level(ledge - player).normalized();
    const Vec3 behindLedge = level(player) + dir * (engine::distance(level(ledge), level(player)) + 5.0f);
    game::AI& ai = spawnCharacter(behindLedge, dir * -1.0f);
    ai.attackedTime = now();  // alert, and looking his way
    aimAtPlayer(ai);
    run(1.5);
    EXPECT_FALSE(ai.targetVisible);
    EXPECT_FALSE(ai.sightBlocked);
    ASSERT_FALSE(ai.hits.empty());
    EXPECT_NE(ai.hits.front().object, &walker->object());
}

TEST_F(AiScene, APlayerBehindACalmCharacterIsNotSeen) {
    loadAndSettle();
    const Vec3 away = Vec3{1, 0, 0};
    game::AI& ai = spawnCharacter(playerAt() + away * 10.0f, away);
    aimAtPlayer(ai);
    run(1.5);
    EXPECT_TRUE(ai.playerIsBehind);
    EXPECT_FALSE(ai.targetVisible);
}

TEST_F(AiScene, TurnsToFaceThePlayerItSees) {
    loadAndSettle();
    const Vec3 away = Vec3{1, 0, 0};
    game::AI& ai = spawnCharacter(playerAt() + away * 8.0f, Vec3{0, 0, 1});
    aimAtPlayer(ai);
    run(4);
    const Vec3 toPlayer = level(playerAt() - ai.object().transform().position()).normalized();
    EXPECT_GT(engine::dot(ai.object().transform().forward(), toPlayer), 0.99f);
}

// Gunfire reaches the hostile factions; a friendly character leaves the player alone.
TEST_F(AiScene, HearsGunfireByFaction) {
    loadAndSettle();
    const Vec3 side = Vec3{1, 0, 0};
    game::AI& hostile = spawnCharacter(playerAt() + side * 12.0f, side);
    game::AI& friendly = spawnCharacter(playerAt() + side * -12.0f, side * -1.0f, 1);
    run(1.5);
    EXPECT_FALSE(hostile.heardPlayer);
    hold("Fire");
    run(0.5);
    release("Fire");
    run(0.3);
    EXPECT_TRUE(hostile.heardPlayer);
    EXPECT_EQ(hostile.target.get(), &walker->object());
    EXPECT_FALSE(friendly.heardPlayer);
    // The registry may hand it the hostile character; never the player.
    EXPECT_NE(friendly.target.get(), &walker->object());
}

}  // namespace

namespace {

using engine::Vec3;

class AiCommands : public AiScene {
protected:
    static game::WeaponHit shot(float damage) {
        game::WeaponHit hit;
        hit.damage = damage;
        return hit;
    }
};

// A watcher at its post that has not noticed the player stays there, however near he stands.
TEST_F(AiCommands, AWatcherAtItsPostStaysPut) {
    loadAndSettle();
    const Vec3 at = playerAt() + Vec3{6, 0, 0};
    game::AI& ai = spawnCharacter(at, {0, 0, 1}, 1);
    run(4);
    EXPECT_LT(engine::distance(level(ai.object().transform().position()), level(at)), 0.5f);
    EXPECT_FLOAT_EQ(ai.speedAmt, 0);
}

// The use command toggles follow at most twice a second, and a follower comes after the player.
TEST_F(AiCommands, UseTogglesFollowAndStay) {
    loadAndSettle();
    const Vec3 at = playerAt() + Vec3{10, 0, 3};
    game::AI& ai = spawnCharacter(at, {0, 0, 1}, 1);
    ai.followOnUse = true;
    run(1);
    ai.CommandNPC();
    EXPECT_TRUE(ai.followPlayer);
    ai.CommandNPC();  // within half a second: ignored
    EXPECT_TRUE(ai.followPlayer);
    run(4);
    EXPECT_LT(engine::distance(level(ai.object().transform().position()), level(playerAt())), ai.pickNextDestDist + 1.0f);
    ai.CommandNPC();
    EXPECT_FALSE(ai.followPlayer);
    const Vec3 post = ai.startPosition;
    run(3);
    EXPECT_LT(engine::distance(level(ai.object().transform().position()), level(post)), ai.pickNextDestDist + 0.5f);
}

// Spawning again replaces the character's loops rather than adding to them.
TEST_F(AiCommands, SpawningAgainKeepsOneSetOfLoops) {
    loadAndSettle();
    game::AI& ai = spawnCharacter(playerAt() + Vec3{6, 0, 0}, {0, 0, 1}, 1);
    step();
    const std::size_t running = world().sequences().count();
    ai.SpawnNPC();
    ai.SpawnNPC();
    step();
    EXPECT_EQ(world().sequences().count(), running);
}

// The simple zombie: one bite when it reaches its target, gone a second later.
TEST_F(AiCommands, SimpleZombieBitesOnceAndGoes) {
    loadAndSettle();
    engine::SceneObject& zombie = world().createObject("Simple Zombie");
    zombie.transform().setPosition(playerAt() + Vec3{1, 0, 0});
    auto& z = zombie.addComponent<game::AI_For_Zombie>();
    z.Target = &walker->object();
    const float before = player->hitPoints;
    step();
    step();
    EXPECT_FLOAT_EQ(player->hitPoints, before - 10);
    EXPECT_TRUE(logged("behavior   = rrrrrr  "));
    run(0.5);
    EXPECT_FLOAT_EQ(player->hitPoints, before - 10) << "bites once";
    EXPECT_FALSE(zombie.isDead());
    run(0.7);
    EXPECT_EQ(world().find("Simple Zombie"), nullptr);
}

// Without a target it has nothing to reach, so it neither bites nor goes.
TEST_F(AiCommands, SimpleZombieWithoutATargetWaits) {
    loadAndSettle();
    engine::SceneObject& zombie = world().createObject("Simple Zombie");
    zombie.transform().setPosition(playerAt() + Vec3{1, 0, 0});
    zombie.addComponent<game::AI_For_Zombie>();
    const float before = player->hitPoints;
    run(2);
    EXPECT_FLOAT_EQ(player->hitPoints, before);
    EXPECT_NE(world().find("Simple Zombie"), nullptr);
}

TEST_F(AiCommands, SimpleZombieDiesAtItsPowerAndCountsOneKill) {
    loadAndSettle();
    engine::SceneObject& zombie = world().createObject("Simple Zombie");
    zombie.transform().setPosition(playerAt() + Vec3{15, 0, 0});
    auto& z = zombie.addComponent<game::AI_For_Zombie>();
    step();
    const int kills = game::PlayerPref::KillEnemy;
    game::WeaponHitReceiver& receiver = z;
    receiver.receiveWeaponHit(shot(60));
    EXPECT_FALSE(z.Is_zombie_kill);
    receiver.receiveWeaponHit(shot(40));
    EXPECT_TRUE(z.Is_zombie_kill);
    receiver.receiveWeaponHit(shot(40));
    EXPECT_EQ(game::PlayerPref::KillEnemy, kills + 1);
    run(2.9);
    EXPECT_NE(world().find("Simple Zombie"), nullptr);
    run(0.2);
    EXPECT_EQ(world().find("Simple Zombie"), nullptr);
}

}  // namespace

namespace {

using engine::Vec3;

class AiModes : public AiScene {};

// Promoted by its watch step, a hunter comes for the player from anywhere, seen or not.
TEST_F(AiModes, AHunterChasesThePlayerUnseen) {
    loadAndSettle();
    const Vec3 at = playerAt() + Vec3{25, 0, 0};
    game::AI& ai = spawnCharacter(at, {1, 0, 0}, 3);
    ai.huntPlayer = true;
    run(6);
    EXPECT_EQ(ai.factionNum, 2);
    EXPECT_FLOAT_EQ(ai.attackRange, 2048);
    EXPECT_EQ(ai.target.get(), &walker->object());
    EXPECT_LE(engine::distance(level(ai.object().transform().position()), level(playerAt())), ai.shootRange + 1.0f);
}

// Waypoints A, B, C are walked A, B, C, B, A, B; one way, the walk ends watching at C.
TEST_F(AiModes, PatrolWalksTheWaypointsBackAndForth) {
    loadAndSettle();
    const Vec3 base = playerAt() + Vec3{-12, 0, 4};
    engine::SceneObject& group = world().createObject("Route");
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& w = world().createObject(names[i], &group);
        w.transform().setPosition(base + Vec3{0, 0, 5.0f * static_cast<float>(i)});
    }
    for (const bool once : {false, true}) {
        game::AI& ai = spawnCharacter(base + Vec3{0, 0, -6}, {0, 0, 1}, 1);
        ai.waypointGroup = &group;
        ai.walkOnPatrol = false;
        ai.patrolOnce = once;
        ai.SpawnNPC();
        std::string visited;
        for (int i = 0; i < 600 && visited.size() < 6; ++i) {
            step();
            if (ai.curWayPoint && (visited.empty() || visited.back() != ai.curWayPoint->name()[0]))
                visited += ai.curWayPoint->name()[0];
        }
        if (!once) {
            EXPECT_EQ(visited, "ABCBAB");
        } else {
            EXPECT_EQ(visited, "ABC");
            EXPECT_LT(engine::distance(ai.startPosition, group.child(2)->transform().position()), 0.01f)
                << "stands watch at the last waypoint";
        }
        world().destroy(ai.object());
        step();
    }
}

TEST_F(AiModes, AnUnknownAttackClipNameIsReported) {
    loadAndSettle();
    game::AI& ai = spawnCharacter(playerAt() + Vec3{6, 0, 0}, {0, 0, 1}, 1);
    ai.ChangeAnimationClip("Slash", "zombie_slash");
    EXPECT_TRUE(logged("State name Slash not found in the original clips."));
}

}  // namespace

namespace {

// The spawn chance is drawn once, at start: 1 keeps every character, 0 removes every one.
TEST_F(AiModes, RandomSpawnChanceKeepsOrRemoves) {
    loadAndSettle();
    for (const float chance : {1.0f, 0.0f}) {
        game::AI& ai = spawnCharacter(playerAt() + engine::Vec3{6, 0, 0}, {0, 0, 1}, 1);
        ai.randomSpawnChance = chance;
        ai.object().setName("Chance");
        run(0.5);
        EXPECT_EQ(world().find("Chance") != nullptr, chance == 1.0f) << chance;
        if (engine::SceneObject* left = world().find("Chance")) world().destroy(*left);
        step();
    }
}

}  // namespace

namespace {

// A character that loses sight of the player searches until six seconds after it last saw him,
// then gives up: the target and its alarm go.
TEST_F(AiModes, ALostTargetIsSearchedForSixSeconds) {
    loadAndSettle();
    const engine::Vec3 side{1, 0, 0};
    game::AI& ai = spawnCharacter(playerAt() + side * 10.0f, side * -1.0f);
    ai.runSpeed = ai.walkSpeed = 0;  // it stays where the screen can hide the player from it
    aimAtPlayer(ai);
    run(1.5);
    ASSERT_TRUE(ai.targetVisible);
    engine::SceneObject& screen = world().createObject("Screen");
    screen.transform().setPosition(playerAt() + side * 5.0f + engine::Vec3{0, 1, 0});
    screen.addComponent<engine::BoxCollider>().size = {0.5f, 4, 6};
    const float hiddenAt = now();
    run(0.4);
    EXPECT_FALSE(ai.targetVisible);
    const double lastSeen = ai.timeout - 6.0;
    EXPECT_LE(lastSeen, hiddenAt);
    run(lastSeen + 5.5 - now());
    EXPECT_EQ(ai.target.get(), &walker->object()) << "still searching";
    run(1.0);
    // The search is over: the alarm goes (the registry may hand the unseen player back as the
    // nearest target, and the search starts again from there).
    EXPECT_FALSE(ai.targetVisible);
    EXPECT_FALSE(ai.heardPlayer);
    EXPECT_FALSE(ai.alertTaunt);
}

}  // namespace

namespace {

// Behind a wall, a character hears another character it is after while that one fights.
TEST_F(AiModes, HearsAHiddenCharacterThatFights) {
    loadAndSettle();
    const engine::Vec3 base = playerAt() + engine::Vec3{0, 0, 8};
    const engine::Vec3 side{1, 0, 0};
    game::AI& hunter = spawnCharacter(base, side);
    game::AI& quarry = spawnCharacter(base + side * 10.0f, side * -1.0f, 1);
    hunter.runSpeed = hunter.walkSpeed = 0;
    engine::SceneObject& screen = world().createObject("Screen");
    screen.transform().setPosition(base + side * 5.0f + engine::Vec3{0, 1, 0});
    screen.addComponent<engine::BoxCollider>().size = {0.5f, 4, 6};
    run(1.5);
    hunter.target = &quarry.object();
    hunter.TargetAIComponent = &quarry;
    hunter.targetEyeHeight = quarry.eyeHeight;
    run(0.4);
    EXPECT_FALSE(hunter.targetVisible);
    EXPECT_FALSE(hunter.heardTarget) << "a quiet one is not heard";
    quarry.attackTime = now() + 10;
    run(0.4);
    EXPECT_TRUE(hunter.heardTarget);
    EXPECT_GT(hunter.timeout, now() + 5);
}

}  // namespace
