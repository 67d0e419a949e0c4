// A real walker on the shipped mission scene against the real player: it finds him, chases him
// over the test level's mesh, and dies to his drawn pistol with the kill and its hit area counted.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/ai.h"
#include "game/enemies/character_damage.h"
#include "game/enemies/enemy_registry.h"
#include "game/state/player_pref.h"
#include "game/state/saved_keys.h"
#include "tests/weapons/weapon_draw.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

class ZombieInPlay : public weapontest::DrawnWeaponScene {
protected:
    // A character template, placed before it wakes at `ahead` metres along +x from the player,
    // as a spawner places its creations.
    SceneObject& place(float ahead, const char* name = "characters/zombie_walker") {
        SceneObject* zombie = world().instantiate(name, nullptr, false);
        EXPECT_NE(zombie, nullptr);
        if (!zombie) return *world().find("GP_Manager");
        zombie->transform().setPosition(level(playerAt()) + Vec3{ahead, 0, 0});
        zombie->transform().setRotation(engine::Quat::lookRotation({-1, 0, 0}));
        zombie->setActive(true);
        step();
        return *zombie;
    }

    Vec3 playerAt() const { return walker->object().transform().position(); }
    static Vec3 level(Vec3 v) { return {v.x, 0, v.z}; }
    float apart(const SceneObject& zombie) const {
        return engine::distance(level(zombie.transform().position()), level(playerAt()));
    }
    static Vec3 part(const SceneObject& zombie, const char* path) {
        return zombie.findChild("Model")->findChild(path)->transform().position();
    }

    // One press of the trigger with the view on `point`; whether the shot reached a target.
    bool shootAt(Vec3 point) {
        lookAt(point);
        const int landed = pistol->hitsLanded;
        holdButton("Fire");
        run(0.1);
        releaseButton("Fire");
        run(0.2);
        return pistol->hitsLanded == landed + 1;
    }

    int saved(std::string_view key) { return runtime.store().getInt(key); }

    game::EnemyRegistry& registry() {
        game::EnemyRegistry* r = game::EnemyRegistry::of(world());
        if (!r) ADD_FAILURE() << "the mission scene has no registry";
        static game::EnemyRegistry none;
        return r ? *r : none;
    }

    void SetUp() override {
        loadAndSettle();
        pistol = &draw("M9");
    }

    game::WeaponBehavior* pistol = nullptr;
};

TEST_F(ZombieInPlay, SeesThePlayerAndComesTowardHimAlongTheMesh) {
    SceneObject& zombie = place(14);
    const auto* ai = zombie.getComponent<game::AI>();
    const auto* agent = zombie.getComponent<engine::NavAgent>();
    ASSERT_TRUE(ai && agent);
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_FALSE(log.contains("NPC can't find Navmesh"));

    run(1.5);
    EXPECT_EQ(ai->target.get(), &walker->object()) << "the registry gave it the player";
    EXPECT_TRUE(ai->targetVisible);
    const float start = apart(zombie);
    run(3);
    EXPECT_LT(apart(zombie), start - 2.5f) << "it walks at him";
    EXPECT_TRUE(agent->isOnNavMesh());
    run(8);
    EXPECT_LE(apart(zombie), ai->shootRange + 1.0f) << "it closes to its reach";
    EXPECT_GT(apart(zombie), 0.4f) << "and does not walk through him";
}

// In reach it bites: the player's health goes down, by about its bite each time.
TEST_F(ZombieInPlay, InReachItBitesThePlayer) {
    SceneObject& zombie = place(5);
    const float before = player->hitPoints;
    run(8);
    ASSERT_LE(apart(zombie), zombie.getComponent<game::AI>()->shootRange + 1.0f);
    const float lost = before - player->hitPoints;
    EXPECT_GT(lost, 0.0f) << "it bit";
    EXPECT_LT(lost, before) << "a few bites, not a kill in eight seconds";
}

TEST_F(ZombieInPlay, FourPistolShotsInTheBodyKillItOnceAndCountOneKill) {
    SceneObject& zombie = place(6);
    const auto* damage = zombie.getComponent<game::CharacterDamage>();
    ASSERT_NE(damage, nullptr);
    const int kills = game::PlayerPref::KillEnemy;
    const int killsAtManager = saved(game::keys::TotalEnemiesKillsInAllMissions);
    const int bodyHits = saved(game::keys::totalHitArea("BodyHit"));

    for (int shot = 1; shot <= 3; ++shot) {
        ASSERT_TRUE(shootAt(part(zombie, "Spine/Body"))) << "shot " << shot;
        EXPECT_FALSE(damage->isDead()) << "shot " << shot;
    }
    EXPECT_EQ(game::PlayerPref::KillEnemy, kills);
    ASSERT_TRUE(shootAt(part(zombie, "Spine/Body")));
    EXPECT_TRUE(damage->isDead());
    EXPECT_EQ(zombie.name(), "Deadbody");
    EXPECT_FALSE(zombie.getComponent<game::AI>()->isAlive());

    // The corpse takes more hits; none of them is another kill or another statistic.
    for (int shot = 0; shot < 2; ++shot) shootAt(part(zombie, "Spine/Body"));
    EXPECT_EQ(game::PlayerPref::KillEnemy, kills + 1);
    EXPECT_EQ(saved(game::keys::TotalEnemiesKillsInAllMissions), killsAtManager + 1);
    EXPECT_EQ(saved(game::keys::totalHitArea("BodyHit")), bodyHits + 1);
}

// The pistol's body shots each kind takes: a walker about four, a heavy about twice that.
TEST_F(ZombieInPlay, BodyShotsToKillFollowTheKind) {
    struct Case {
        const char* name;
        int shots;
    };
    for (const Case c : {Case{"characters/zombie_runner", 3}, Case{"characters/zombie_walker", 4},
                         Case{"characters/zombie_heavy", 8}}) {
        SCOPED_TRACE(c.name);
        SceneObject& zombie = place(6, c.name);
        const auto* damage = zombie.getComponent<game::CharacterDamage>();
        ASSERT_NE(damage, nullptr);
        int fired = 0;
        while (!damage->isDead() && fired < 12) {
            ASSERT_TRUE(shootAt(part(zombie, "Spine/Body"))) << "shot " << fired + 1;
            ++fired;
        }
        EXPECT_EQ(fired, c.shots);
        world().destroy(zombie);
        step();
    }
}

TEST_F(ZombieInPlay, AHeadShotKillsAWalkerAndCountsOneHeadShot) {
    SceneObject& zombie = place(6);
    const auto* damage = zombie.getComponent<game::CharacterDamage>();
    ASSERT_NE(damage, nullptr);
    const int kills = game::PlayerPref::KillEnemy;
    const int headShots = saved(game::keys::totalHitArea("HeadShot"));
    const int bodyHits = saved(game::keys::totalHitArea("BodyHit"));

    ASSERT_TRUE(shootAt(part(zombie, "Spine/Neck/Head")));
    EXPECT_TRUE(damage->isDead());
    EXPECT_EQ(game::PlayerPref::KillEnemy, kills + 1);
    EXPECT_EQ(saved(game::keys::totalHitArea("HeadShot")), headShots + 1);
    EXPECT_EQ(saved(game::keys::totalHitArea("BodyHit")), bodyHits);

    // The run's record: one kill, by the pistol, in the head, however often the corpse is hit.
    for (int shot = 0; shot < 2; ++shot) shootAt(part(zombie, "Spine/Neck/Head"));
    const game::CombatTally& tally = registry().tally();
    EXPECT_EQ(tally.killed, 1);
    EXPECT_EQ(tally.killsByWeapon, (std::map<std::string, int>{{"M9", 1}}));
    EXPECT_EQ(tally.killsByArea, (std::map<std::string, int>{{"HeadShot", 1}}));
    EXPECT_EQ(registry().liveCount(), 0);
}

// Cut down with the katana in the body: the record names the blade and the body.
TEST_F(ZombieInPlay, AKatanaKillInTheBodyIsRecordedUnderTheBladeAndTheBody) {
    draw("Katana");
    SceneObject& zombie = place(1.4f);
    const auto* damage = zombie.getComponent<game::CharacterDamage>();
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(registry().liveCount(), 1);
    for (int swing = 0; swing < 20 && !damage->isDead(); ++swing) {
        lookAt(part(zombie, "Spine/Body") - Vec3{0, 0.25f, 0});  // low on the body, clear of the head
        holdButton("Fire");
        run(0.1);
        releaseButton("Fire");
        run(0.5);
    }
    ASSERT_TRUE(damage->isDead());
    const game::CombatTally& tally = registry().tally();
    EXPECT_EQ(tally.killed, 1);
    EXPECT_EQ(tally.killsByWeapon, (std::map<std::string, int>{{"Katana", 1}}));
    EXPECT_EQ(tally.killsByArea, (std::map<std::string, int>{{"BodyHit", 1}}));
    EXPECT_EQ(registry().liveCount(), 0);
}

}  // namespace
