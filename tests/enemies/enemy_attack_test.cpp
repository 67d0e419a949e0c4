// Characters' attacks on the shipped mission scene: blows and shots on the real player and on
// other characters, the aim, the ray's reach and the burst.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/math/quat.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/ai.h"
#include "game/enemies/attack_rules.h"
#include "game/enemies/character_damage.h"
#include "game/enemies/enemy_attack.h"
#include "game/state/player_pref.h"
#include "tests/weapons/weapons_fixture.h"

namespace {

using engine::Vec3;

// The layer given to every character made by body(), attackers and bystanders alike.
constexpr int characterLayer = 13;
// The two ends of the 64-bit draw range. A ScriptedRandom fed one of them pins its draws to the
// bottom or the top, so a random result turns into one exact number.
constexpr std::uint64_t lowest = 0, highest = ~0ull;

class AttackScene : public weapontest::WeaponScene {
protected:
    void SetUp() override { loadAndSettle(); }

    // The capsule is 1.8 high with its centre at 0.9, so it spans 0 to 1.8 above the object's
    // position: `at` is where the feet stand, not the middle.
    engine::SceneObject& body(const char* name, Vec3 at) {
        engine::SceneObject& o = world().createObject(name);
        o.setLayer(characterLayer);
        o.transform().setPosition(at);
        auto& capsule = o.addComponent<engine::CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        return o;
    }

    // A character `distance` m from the player along +x, facing him, with its behaviour held
    // still so only the test's calls attack.
    game::EnemyAttack& attacker(float distance) {
        // Dropping the player's height puts the attacker's feet at y 0, so `distance` is measured
        // along the ground only.
        const Vec3 at = level(playerAt()) + Vec3{distance, 0, 0};
        engine::SceneObject& o = body("Attacker", at);
        o.transform().setRotation(engine::Quat::lookRotation({-1, 0, 0}));
        auto& ai = o.addComponent<game::AI>();
        auto& attack = o.addComponent<game::EnemyAttack>();
        step();
        ai.setEnabled(false);
        // The aim is set after the step and after the behaviour is disabled, so nothing the
        // behaviour did during that step can replace it.
        aimAtPlayer(ai);
        return attack;
    }

    // What the behaviour's attack loop sets before it starts an attack on the player.
    void aimAtPlayer(game::AI& ai) {
        // The height has to be stored before the last line uses it: the aim point lies that far
        // from the player's position along his own up axis, not the world's.
        ai.target = &walker->object();
        ai.targetEyeHeight = ai.playerAimHeight();
        const engine::Transform& t = walker->object().transform();
        ai.lastVisibleTargetPosition = t.position() + t.up() * ai.targetEyeHeight;
    }

    Vec3 playerAt() const { return walker->object().transform().position(); }
    static Vec3 level(Vec3 v) { return {v.x, 0, v.z}; }
    // The player's damage entry halves every hit while the second gun is drawn.
    static float playerScale() { return game::PlayerPref::CurrentGunIndex == 1 ? 0.5f : 1.0f; }
    // Accepts exactly one hit at the default damage: 20 to 21 points, or 10 to 10.5 while the
    // second gun is drawn. A second hit would double the loss and break the upper bound, so this
    // also catches extra shots.
    void expectOneHit(float before, float after) const {
        EXPECT_GE(before - after, 20.0f * playerScale());
        EXPECT_LE(before - after, 21.0f * playerScale());
    }
};

TEST_F(AttackScene, ABlowInReachHurtsThePlayerOncePerAttack) {
    game::EnemyAttack& attack = attacker(1.5f);
    attack.isMeleeAttack = true;
    // The second round shows that an attack can be started again after the first. The log is not
    // cleared between rounds, so the expected count grows from 1 to 2.
    for (int blow = 0; blow < 2; ++blow) {
        const float before = player->hitPoints;
        attack.Fire();
        run(0.5);  // the burst logic may not add shots to a single-shot attack
        expectOneHit(before, player->hitPoints);
        EXPECT_EQ(log.count("fire one shot"), static_cast<std::size_t>(blow + 1));
    }
}

TEST_F(AttackScene, TheRayStopsAtItsRangeAndAtTheAimPoint) {
    struct Case {
        const char* what;
        float range;
        bool aimShort;  // the aim point halfway to the player
        bool hurts;
    };
    // The attacker stands 2.4 m away. A range of 0.5 reaches 0.5 + 1 = 1.5 m and falls short,
    // while 100 leaves the aim point as the only limit.
    const Case cases[] = {
        {"in range", 100, false, true},
        {"range + 1 short of the player", 0.5f, false, false},
        {"aim point in front of the player", 100, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::EnemyAttack& attack = attacker(2.4f);
        attack.range = c.range;
        // Without inaccuracy the aim has no random jitter, so a miss can only come from the range
        // or the aim point.
        attack.inaccuracy = 0;
        if (c.aimShort) {
            game::AI& ai = *attack.AIComponent;
            // Keeps 0.4 of the way from the attacker's position to the real aim point. At 2.4 m
            // that puts the point about 0.96 m out, well in front of the player.
            ai.lastVisibleTargetPosition = attack.transform().position() +
                                           (ai.lastVisibleTargetPosition - attack.transform().position()) * 0.4f;
        }
        const float before = player->hitPoints;
        attack.Fire();
        step();
        if (c.hurts)
            expectOneHit(before, player->hitPoints);
        else
            EXPECT_FLOAT_EQ(player->hitPoints, before);
        EXPECT_EQ(attack.hitObject, c.hurts);
        // The next case puts a fresh attacker at the same distance on the same side, so the old
        // one and its capsule must be gone first.
        world().destroy(attack.object());
        run(0.2);
    }
}

TEST_F(AttackScene, ACharacterInTheWayTakesTheShotInsteadOfThePlayer) {
    game::EnemyAttack& attack = attacker(2.0f);
    // Halfway between the two: with a radius of 0.4 the capsule covers 0.6 to 1.4 m from the
    // player, across the line of the shot.
    engine::SceneObject& between = body("Bystander", level(playerAt()) + Vec3{1.0f, 0, 0});
    auto& health = between.addComponent<game::CharacterDamage>();
    step();
    const float playerBefore = player->hitPoints;
    const float before = health.hitPoints;
    attack.Fire();
    step();
    EXPECT_FLOAT_EQ(player->hitPoints, playerBefore);
    // No playerScale() here, because the halving belongs to the player's damage entry and a
    // character takes the full 20 to 21.
    EXPECT_GE(before - health.hitPoints, 20.0f);
    EXPECT_LE(before - health.hitPoints, 21.0f);
}

TEST_F(AttackScene, ABurstFiresItsCountFireRateApartAndStopsWithItsTarget) {
    game::EnemyAttack& attack = attacker(1.5f);
    // With 3 the extra count runs from 0 to 2: the lowest draw adds nothing and the highest adds
    // 2, so two set shots become 2 + 2 = 4.
    attack.randomShots = 3;
    struct Case {
        const char* what;
        int burstShots;
        std::uint64_t draw;
        bool dropTarget;
        std::size_t shots;
    };
    const Case cases[] = {
        // The extra count is drawn before the burst's first count, not left over from the last one.
        {"no set shots, most extra", 0, highest, false, 2},
        {"fewest extra shots", 2, lowest, false, 2},
        {"most extra shots", 2, highest, false, 4},
        {"target lost after the first shot", 2, highest, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One attack serves all the cases, so each case waits a second for earlier firing to
        // settle and then clears the log before it counts.
        attack.burstShots = c.burstShots;
        run(1);
        log.clear();
        std::vector<double> shotTimes;
        {
            // The generator is declared before the override that refers to it, so it is destroyed
            // after it. The block's end gives random draws back before the next case.
            engine::ScriptedRandom pinned{{c.draw}};
            engine::GlobalRandomOverride use{pinned};
            attack.Fire();
            // The first shot is fired inside Fire() and noted by hand. The loop reads the log
            // count only afterwards, so it adds the later shots without counting this one twice.
            shotTimes.push_back(now());
            // Dropped before any further step runs, so the burst has had no chance to fire its
            // second shot.
            if (c.dropTarget) attack.AIComponent->target = nullptr;
            for (int i = 0; i < 60; ++i) {
                const std::size_t had = log.count("fire one shot");
                step();
                if (log.count("fire one shot") > had) shotTimes.push_back(now());
            }
        }
        EXPECT_EQ(shotTimes.size(), c.shots);
        for (std::size_t i = 1; i < shotTimes.size(); ++i) EXPECT_GE(shotTimes[i] - shotTimes[i - 1], attack.fireRate);
        EXPECT_TRUE(attack.doneShooting);
        // Puts back the target the last case may have dropped; the behaviour is disabled and will
        // not find one itself.
        aimAtPlayer(*attack.AIComponent);
    }
}

TEST_F(AttackScene, AReloadingAttackNeverShoots) {
    game::EnemyAttack& attack = attacker(1.5f);
    attack.reloading = true;
    const float before = player->hitPoints;
    attack.Fire();
    run(0.5);
    EXPECT_FLOAT_EQ(player->hitPoints, before);
    // Unharmed hit points could also mean a miss; the empty log shows that no shot was made at
    // all.
    EXPECT_EQ(log.count("fire one shot"), 0u);
}

TEST_F(AttackScene, TheFireSoundHasASourceOfItsOwn) {
    game::EnemyAttack& attack = attacker(1.5f);
    attack.firesnd = std::make_shared<engine::AudioClip>("blow", 8000, std::vector<float>(800, 0.1f));
    attack.Fire();
    step();
    const game::AI& ai = *attack.AIComponent;
    ASSERT_NE(attack.aSource.get(), nullptr);
    EXPECT_EQ(attack.aSource->clip, attack.firesnd);
    // Either behaviour source may be absent. The pointer check holds for null too, since aSource
    // was just shown to exist, but the clip can only be read from a real one.
    for (const engine::AudioSource* behaviours : {ai.vocalFx.get(), ai.footstepsFx.get()}) {
        EXPECT_NE(behaviours, attack.aSource.get());
        if (behaviours) {
            EXPECT_NE(behaviours->clip, attack.firesnd);
        }
    }
}

TEST_F(AttackScene, TheMuzzleFlashShowsOnceForAThirdOfTheFireRate) {
    const Vec3 at = level(playerAt()) + Vec3{1.5f, 0, 0};
    engine::SceneObject& o = body("Gunman", at);
    auto& flash = world().createObject("Flash").addComponent<engine::MeshRenderer>();
    flash.object().setParent(&o, false);
    flash.setEnabled(false);
    auto& ai = o.addComponent<game::AI>();
    auto& attack = o.addComponent<game::EnemyAttack>();
    // The flash and the fire rate are in place before the first step, which attacker() would not
    // allow because it steps before it returns.
    attack.muzzleFlash = &flash;
    attack.fireRate = 0.5f;  // a flash long enough to see over several frames
    step();
    ai.setEnabled(false);
    aimAtPlayer(ai);
    EXPECT_FALSE(flash.enabled());
    attack.Fire();
    step();
    EXPECT_TRUE(flash.enabled());
    // The flag is already down while the renderer still shows, so it marks a flash to be started,
    // not one that is visible.
    EXPECT_FALSE(attack.mFlashState);
    // A third of the fire rate is 0.5 x 0.33 = 0.165 s; the extra 0.05 s leaves room for whole
    // steps.
    run(0.5f * 0.33f + 0.05);
    EXPECT_FALSE(flash.enabled());
    // Now more than a full fire interval has passed since the shot, so a flash that repeated at
    // the fire rate would show here.
    run(0.5);
    EXPECT_FALSE(flash.enabled());
}

TEST(AttackRules, EachHitDealsTwiceADrawBetweenDamageAndHalfMore) {
    struct Case {
        float damage, low, high;
    };
    // The draw lies between the damage and 0.5 above it, then is doubled: 7.5 gives 2 x 7.5 = 15
    // up to 2 x 8 = 16. Damage 10 gives the 20 to 21 that expectOneHit() checks.
    for (const Case c : {Case{0, 0, 1}, Case{7.5f, 15, 16}, Case{10, 20, 21}}) {
        engine::ScriptedRandom atLowest{{lowest}}, atHighest{{highest}};
        EXPECT_FLOAT_EQ(game::attack_rules::damageAmount(c.damage, atLowest), c.low);
        EXPECT_FLOAT_EQ(game::attack_rules::damageAmount(c.damage, atHighest), c.high);
    }
}

TEST(AttackRules, TheAimIsExactInReachAndJitteredAndRaisedBeyond) {
    using game::attack_rules::AimInput;
    const Vec3 seen{0, 1, 5};
    struct Case {
        const char* what;
        Vec3 from;
        bool raise;
        Vec3 expected;  // with every draw at its lowest
    };
    // The first case sits exactly on the 2.5 m limit, which still counts as in reach; the others
    // are 5 m away. There the lowest draw shifts each axis by -0.5, and raising adds 0.45 to y: 1
    // - 0.5 + 0.45 = 0.95.
    const Case cases[] = {
        {"2.5 m away: exact", {0, 1, 2.5f}, true, seen},
        {"farther, standing player: jittered and raised", {0, 1, 0}, true, seen + Vec3{-0.5f, -0.5f + 0.45f, -0.5f}},
        {"farther, crouched or another character: jittered only", {0, 1, 0}, false, seen + Vec3{-0.5f, -0.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ScriptedRandom atLowest{{lowest}};
        const AimInput in{.npcPosition = c.from,
                          .lastVisibleTargetPosition = seen,
                          .inaccuracy = 0.5f,
                          .raiseToEyes = c.raise,
                          .targetEyeHeight = 0.45f};
        const Vec3 aim = game::attack_rules::aimPoint(in, atLowest);
        EXPECT_NEAR(aim.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(aim.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(aim.z, c.expected.z, 1e-5f);
    }
}

TEST(AttackRules, TheFireSoundIsHeardAtFourFifthsWithABoundedGain) {
    // The scale is 0.8 divided by the given volume, so their product stays at 0.8: 0.8 / 0.5 =
    // 1.6. At 0.001 it would be 800, so the cap takes over.
    EXPECT_FLOAT_EQ(game::attack_rules::fireVolumeScale(1.0f), 0.8f);
    EXPECT_FLOAT_EQ(game::attack_rules::fireVolumeScale(0.5f), 1.6f);
    EXPECT_FLOAT_EQ(game::attack_rules::fireVolumeScale(0.001f), game::attack_rules::kMaxVolumeScale);
}

}  // namespace
