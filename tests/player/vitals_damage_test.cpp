// Damage, healing, the vitals clocks, death and the game-over hand-off.
#include "vitals_fixture.h"

#include "game/state/saved_keys.h"

namespace vitalstest {
namespace {

namespace keys = game::keys;

struct DifficultyCase {
    const char* saved;
    float health;
};

class DamageOnDifficulty : public VitalsFixture, public ::testing::WithParamInterface<DifficultyCase> {};

// The manager sets the difficulty's health after the player is made; the player takes it and hits count from it.
TEST_P(DamageOnDifficulty, StartsFromTheDifficultysHealthAndReportsEachHit) {
    // Stored before spawn(), because spawning brings in the manager, which turns the saved name
    // into health.
    store.setString(keys::GameplayDifficulty, GetParam().saved);
    game::krelplayer& player = spawn();
    EXPECT_FLOAT_EQ(player.hitPoints, GetParam().health);
    EXPECT_FLOAT_EQ(player.maximumHitPoints, GetParam().health);
    // The text is already right before the first hit, so taking over the difficulty's health also
    // refreshes the display.
    EXPECT_FLOAT_EQ(healthTexts[0]->healthGui, GetParam().health);

    player.ApplyDamage(100);
    EXPECT_FLOAT_EQ(player.hitPoints, GetParam().health - 100);
    // The shared copy is a whole number and must follow each hit together with the player's own
    // value.
    EXPECT_EQ(PlayerPref::Health, static_cast<int>(GetParam().health) - 100);
    EXPECT_FLOAT_EQ(healthTexts[0]->healthGui, GetParam().health - 100);
    EXPECT_FLOAT_EQ(healthTexts[1]->healthGui, GetParam().health - 100);
}

INSTANTIATE_TEST_SUITE_P(Vitals, DamageOnDifficulty,
                         ::testing::Values(DifficultyCase{"Easy", 500}, DifficultyCase{"Medium", 250},
                                           DifficultyCase{"Hard", 150}));

// One hit with the state before it and the results expected after it. gunIndex matters because the
// current slot can change how much damage gets through.
struct HitCase {
    const char* name;
    float health;
    float damage;
    int gunIndex;
    bool invulnerable;
    float expectHealth;
    float expectFlashAlpha;  // < 0: no flash
    const char* expectClip;
};

class Hit : public VitalsFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(Hit, ReducesHealthFlashesAndHurts) {
    const HitCase& c = GetParam();
    // Spawned without the manager, which would otherwise put the difficulty's health over the
    // value set next.
    game::krelplayer& player = spawn(false);
    player.hitPoints = c.health;
    PlayerPref::CurrentGunIndex = c.gunIndex;
    player.invulnerable = c.invulnerable;
    player.ApplyDamage(c.damage);
    EXPECT_FLOAT_EQ(player.hitPoints, c.expectHealth);
    // The overlay is made for an invulnerable player too, since being hit is still shown when no
    // health is lost.
    EXPECT_EQ(createdCount("hud/pain"), 1u);
    EXPECT_FLOAT_EQ(player.painFadeColor.a, c.expectFlashAlpha);
    ASSERT_TRUE(effects->clip);
    EXPECT_EQ(effects->clip->name(), c.expectClip);
    EXPECT_GE(player.gotHitTimer, 0.5f);
    EXPECT_LE(player.gotHitTimer, 0.75f);
}

// Slot 1 halves 40 to 20, so 250 becomes 230. The flash alpha is half of the damage that counts:
// 20 gives 10, 40 gives 20, 10 gives 5. The second pain sound goes with the bigger hits, and also
// with a hit of 10 when health is down at 45.
INSTANTIATE_TEST_SUITE_P(
    Vitals, Hit,
    ::testing::Values(HitCase{"SlotOneHalves", 250, 40, 1, false, 230, 10, "player_pain_1"},
                      HitCase{"OtherSlotsDoNot", 250, 40, 0, false, 210, 20, "player_pain_2"},
                      HitCase{"LowHealthHurtsMore", 45, 10, 0, false, 35, 5, "player_pain_2"},
                      HitCase{"InvulnerableFeelsItOnly", 100, 40, 0, true, 100, 20, "player_pain_2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VitalsFixture, ArmourAbsorbsEveryHitAndStartsOnce) {
    game::krelplayer& player = spawn();
    PlayerPref::IsPickArmor = true;
    const float before = player.hitPoints;
    player.ApplyDamage(80);
    EXPECT_TRUE(PlayerPref::IsStartArmor);
    // A second hit, because the armour has to keep absorbing after the first one has started it.
    player.ApplyDamage(80);
    EXPECT_FLOAT_EQ(player.hitPoints, before);
    // Armour stops the hit before the overlay is made, unlike invulnerability, which still
    // flashes.
    EXPECT_EQ(createdCount("hud/pain"), 0u);
    // A harmful consumable goes through the same armour.
    player.HealPlayer(-10, false);
    EXPECT_FLOAT_EQ(player.hitPoints, before);
}

TEST_F(VitalsFixture, HitsOnTheDeadAreIgnoredOrZeroed) {
    game::krelplayer& player = spawn(false);
    // Health below 1 counts as dead although it is above zero, so the hit leaves it as it is.
    player.hitPoints = 0.5f;
    player.ApplyDamage(10);
    EXPECT_FLOAT_EQ(player.hitPoints, 0.5f);
    // With this switched off, a hit on a dead player sets the health to zero instead of leaving
    // the remainder.
    player.showHpUnderZero = false;
    player.ApplyDamage(10);
    EXPECT_FLOAT_EQ(player.hitPoints, 0.0f);
    EXPECT_EQ(createdCount("hud/pain"), 0u);
}

// Where the attacker stands and what kind of hit it is, against what the weapon can block. The
// player faces +z, so a positive z is in front.
struct BlockCase {
    const char* name;
    engine::Vec3 attackerAt;
    bool melee;
    bool onlyMelee;
    float expectHealth;
};

class Block : public VitalsFixture, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(Block, ABlockFacingTheAttackerLetsThroughTheRest) {
    const BlockCase& c = GetParam();
    game::krelplayer& player = spawn(false);
    player.hitPoints = 200;
    // A block needs both a weapon whose zoom is a block and a player who is zoomed; the defence
    // amount is the share of damage taken off.
    weapon->zoomIsBlock = true;
    weapon->blockDefenseAmt = 0.6f;
    weapon->onlyBlockMelee = c.onlyMelee;
    player.zoomed = true;
    engine::SceneObject& attacker = world.createObject("Zombie");
    attacker.transform().setPosition(c.attackerAt);
    player.ApplyDamage(50, &attacker.transform(), c.melee);
    EXPECT_FLOAT_EQ(player.hitPoints, c.expectHealth);
    EXPECT_FALSE(player.blockState);  // released after the hit
}

// A block takes 60 percent off 50, so 20 gets through and 200 becomes 180. Any failed condition
// lets the full 50 through and leaves 150.
INSTANTIATE_TEST_SUITE_P(Vitals, Block,
                         ::testing::Values(BlockCase{"InFront", {0, 0, 3}, false, false, 180},
                                           BlockCase{"Behind", {0, 0, -3}, false, false, 150},
                                           BlockCase{"RangedWhenOnlyMelee", {0, 0, 3}, false, true, 150},
                                           BlockCase{"MeleeWhenOnlyMelee", {0, 0, 3}, true, true, 180}),
                         [](const auto& info) { return std::string(info.param.name); });

// flashes counts the pain overlays made, which tells a loss handled as a hit from one that is only
// subtracted.
struct HealCase {
    const char* name;
    float health;
    float maximum;
    float amount;
    bool hungryThirsty;
    float expect;
    std::size_t flashes;
};

class Heal : public VitalsFixture, public ::testing::WithParamInterface<HealCase> {};

TEST_P(Heal, CapsAndLosses) {
    const HealCase& c = GetParam();
    game::krelplayer& player = spawn(false);
    player.hitPoints = c.health;
    player.maximumHitPoints = c.maximum;
    player.HealPlayer(c.amount, c.hungryThirsty);
    EXPECT_FLOAT_EQ(player.hitPoints, c.expect);
    EXPECT_EQ(createdCount("hud/pain"), c.flashes);
}

// Two ceilings apply and the lower one wins: 295 + 10 stops at 300, and 240 + 30 stops at the
// maximum of 250. A negative amount goes the way of a hit and flashes, unless the hunger and
// thirst flag is set: then 500 - 5 is 495 with no overlay.
INSTANTIATE_TEST_SUITE_P(
    Vitals, Heal,
    ::testing::Values(HealCase{"StopsAtThreeHundred", 295, 500, 10, false, 300, 0},
                      HealCase{"StopsAtTheMaximum", 240, 250, 30, false, 250, 0},
                      // Above 300 a heal adds nothing, and never takes health away.
                      HealCase{"NeverLowersHealthAboveThreeHundred", 450, 500, 10, false, 450, 0},
                      HealCase{"StarvingAtFullEasyHealthLosesFive", 500, 500, -5, true, 495, 0},
                      HealCase{"HarmfulConsumableHurtsLikeAHit", 100, 500, -10, false, 90, 1},
                      HealCase{"DeadAreNotHealed", 0.5f, 500, 50, false, 0.5f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    float health;
    float shown;
    engine::Color color;
};

class HealthDisplay : public VitalsFixture, public ::testing::WithParamInterface<TextCase> {};

TEST_P(HealthDisplay, RoundsHalvesToEvenAndWarnsWhenLow) {
    game::krelplayer& player = spawn(false);
    // One point above the wanted health, so that the hit of 1 lands on it exactly and refreshes
    // the text.
    player.hitPoints = GetParam().health + 1;
    player.ApplyDamage(1);
    EXPECT_FLOAT_EQ(healthTexts[0]->healthGui, GetParam().shown);
    EXPECT_EQ(healthText->color, GetParam().color);
}

// 24.5 shows 24 and 25.5 shows 26, as halves go to the even number. Red still holds at 24.5,
// yellow runs from 25.5 up to and including 40, and at 41 the text has the grey that makeTemplate
// gave it.
INSTANTIATE_TEST_SUITE_P(Vitals, HealthDisplay,
                         ::testing::Values(TextCase{24.5f, 24, {1, 0, 0, 1}},
                                           TextCase{25.5f, 26, {1, 0.92156863f, 0.015686275f, 1}},
                                           TextCase{40, 40, {1, 0.92156863f, 0.015686275f, 1}},
                                           TextCase{41, 41, {0.5f, 0.5f, 0.5f, 1}}));

TEST_F(VitalsFixture, RegenerationStartsAfterTheDelayAndStopsAtItsCeiling) {
    game::krelplayer& player = spawn(false);
    player.regenerateHealth = true;
    player.hitPoints = 61;
    player.ApplyDamage(11);  // 50, at time 0
    // Just short of the seven second delay, counted from the hit, so nothing may have been added
    // yet.
    run(6.9);
    EXPECT_FLOAT_EQ(player.hitPoints, 50);
    run(1.1);  // regenerating for about 1 s at 25 a second
    EXPECT_NEAR(player.hitPoints, 75, 1.0);
    // Five more seconds at 25 a second would go far past 100. The upper bound leaves room for the
    // last step, which adds about 0.42 a frame and may cross the ceiling.
    run(5);
    EXPECT_GE(player.hitPoints, 100);
    EXPECT_LT(player.hitPoints, 101);
}

struct ClockCase {
    const char* name;
    bool thirst;
};

class HungerAndThirst : public VitalsFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(HungerAndThirst, RiseEverySevenSecondsThenHurtEveryThree) {
    game::krelplayer& player = spawn(false);
    player.hitPoints = 100;
    if (GetParam().thirst) {
        player.usePlayerThirst = true;
        player.thirstPoints = 98;
    } else {
        player.usePlayerHunger = true;
        player.hungerPoints = 98;
    }
    // A reference, not a copy, so the checks below see the value as it changes.
    const float& points = GetParam().thirst ? player.thirstPoints : player.hungerPoints;
    // Three frames past the seven seconds, so that rounding in the frame times cannot put the step
    // on the wrong side of the check.
    run(7.05);
    EXPECT_FLOAT_EQ(points, 99);
    run(7.0);  // 14.05 s: the maximum, and a first tick at once (the last tick was at 0)
    EXPECT_FLOAT_EQ(points, 100);
    EXPECT_FLOAT_EQ(player.hitPoints, 95);
    EXPECT_EQ(createdCount("hud/pain"), 1u);
    // The first tick came at about 14 s and the next is due at 17 s. This run ends at 16.95 s and
    // the following one at 17.15 s.
    run(2.9);
    EXPECT_FLOAT_EQ(player.hitPoints, 95);
    run(0.2);
    EXPECT_FLOAT_EQ(player.hitPoints, 90);
    EXPECT_FLOAT_EQ(points, 100);  // stays at the ceiling
}

INSTANTIATE_TEST_SUITE_P(Vitals, HungerAndThirst,
                         ::testing::Values(ClockCase{"Hunger", false}, ClockCase{"Thirst", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Death sends "Die" to the player object; 7 s later the manager opens its failure window and pays.
TEST_F(VitalsFixture, DeathHandsTheFailedMissionToTheManager) {
    game::krelplayer& player = spawn();
    PlayerPref::KillEnemy = 12;
    player.hitPoints = 30;
    player.ApplyDamage(45);
    EXPECT_EQ(log.count("Die function from krel script is called"), 1u);
    EXPECT_TRUE(PlayerPref::IsGameOver);
    EXPECT_EQ(createdCount("hud/death"), 1u);
    // The death screen has to hang under the camera, not stand free in the world.
    ASSERT_EQ(camera->childCount(), 1u);
    EXPECT_EQ(camera->child(0)->name(), "hud/death");
    EXPECT_TRUE(manager->GPGameOver.Dropcam->activeSelf());
    EXPECT_TRUE(walker->cancelSprint);
    ASSERT_TRUE(effects->clip);
    EXPECT_EQ(effects->clip->name(), "player_death");

    player.ApplyDamage(45);  // the dead take no more
    // Still 30 - 45 = -15, so the second hit was ignored and did not start a second death.
    EXPECT_FLOAT_EQ(player.hitPoints, -15);
    // 6.9 s and then 7.1 s after the hit, one on each side of the hand-off delay.
    run(6.9);
    EXPECT_FALSE(log.contains("Gameover called"));
    run(0.2);
    EXPECT_TRUE(log.contains("Gameover called"));
    EXPECT_TRUE(curves->enabled());
    EXPECT_TRUE(overWindow->activeSelf());
    EXPECT_EQ(manager->outcome(), game::GP_manager::Outcome::Failed);
    EXPECT_EQ(store.getInt(keys::TotalDoller), 12 * 2 + 12);
    // The manager has stopped world time by now, so checks that need time to pass belong before
    // this point.
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
}

// A player starving between 0 and 1 health dies once, not on every tick.
TEST_F(VitalsFixture, StarvingToDeathDiesOnce) {
    game::krelplayer& player = spawn();
    player.usePlayerHunger = true;
    // Hunger is already at its maximum, and the last tick lies 10 s back, so the first frame takes
    // 5 points at once: 5.5 becomes 0.5, which is dead but still above zero.
    player.hungerPoints = 100;
    player.lastHungerTime = 1000;  // no hunger steps in this test
    player.lastStarveTime = -10;
    player.hitPoints = 5.5f;
    run(0.1);
    EXPECT_FLOAT_EQ(player.hitPoints, 0.5f);
    EXPECT_EQ(log.count("Die function from krel script is called"), 1u);
    run(6.5);  // more ticks would come every 3 s while health stays above 0
    EXPECT_EQ(log.count("Die function from krel script is called"), 1u);
    EXPECT_EQ(createdCount("hud/death"), 1u);
    // 7.6 s in total, past the seven second hand-off, so a second death would have had time to
    // show in the first count.
    run(1.0);
    EXPECT_EQ(log.count("Gameover called"), 1u);
}

// A health template with a single health text still shows health, and the player still dies.
TEST_F(VitalsFixture, OneHealthTextIsEnough) {
    // Must be set before spawn(), because makeTemplate reads it when the health template is asked
    // for.
    twoHealthTexts = false;
    game::krelplayer& player = spawn(false);
    player.hitPoints = 20;
    player.ApplyDamage(25);
    EXPECT_FLOAT_EQ(healthTexts[0]->healthGui, -5);
    EXPECT_TRUE(log.contains("Die function from krel script is called"));
}

TEST_F(VitalsFixture, TheTimeOutKillsThroughTheOperationTable) {
    game::krelplayer& player = spawn();
    player.hitPoints = 150;
    manager->Timeover({});
    // The time-out costs 200 points: 150 - 200 is -50, enough to kill here, and the result may go
    // below zero.
    EXPECT_FLOAT_EQ(player.hitPoints, -50);
    EXPECT_TRUE(log.contains("Die function from krel script is called"));
}

TEST_F(VitalsFixture, ViewKickTurnsTheCameraByASmallClampedStep) {
    engine::ScriptedRandom fixed({0});  // every draw at its minimum: kicks of -100
    engine::GlobalRandomOverride useFixed(fixed);
    game::krelplayer& player = spawn(false);
    player.hitPoints = 200;
    player.ApplyDamage(100);  // t = 100 / 0.16, clamped to 0.15
    // The kicks of -100 are expected as +100 about x and y, and only 15 percent of that turn is
    // applied in one hit.
    const engine::Quat expected = engine::slerp(engine::Quat::identity, engine::Quat::euler({100, 100, 0}), 0.15f);
    EXPECT_TRUE(engine::approximately(camera->transform().localRotation(), expected, 1e-4f));
}

TEST_F(VitalsFixture, RestartStopsInputAndTheWalker) {
    game::krelplayer& player = spawn(false);
    // Time stands still, as it does after a game over, and the restart has to set it going again.
    world.clock().setTimeScale(0.0f);
    walker->inputY = 1;
    weapon->shooting = true;
    feeder.held = {"Fire"};
    player.RestartMap();
    EXPECT_EQ(world.clock().timeScale(), 1.0f);
    EXPECT_TRUE(player.restarting);
    EXPECT_EQ(walker->inputY, 0.0f);
    EXPECT_FALSE(weapon->shooting);
    EXPECT_EQ(createdCount("hud/fade"), 2u);  // the fade-in at start and this one
    // The feeder still holds Fire during this frame, so the false value shows that the restart
    // shuts the input out and not that the button was let go.
    run(kFrame);
    EXPECT_FALSE(input->fireHold);
}

}  // namespace
}  // namespace vitalstest
