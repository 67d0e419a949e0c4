#include "mission_fixture.h"

#include "game/state/saved_keys.h"

using missiontest::MissionFixture;
using game::PlayerPref;
namespace keys = game::keys;

namespace {

constexpr double frame = 1.0 / 60.0;

struct DifficultyCase {
    const char* saved;  // nullptr: no key
    int health;
    const char* line;
};

class Difficulty : public MissionFixture, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(Difficulty, SetsHealthAndFillsTheBar) {
    const DifficultyCase& c = GetParam();
    if (c.saved) store.setString(keys::GameplayDifficulty, c.saved);
    start();
    EXPECT_EQ(PlayerPref::Health, c.health);
    EXPECT_EQ(PlayerPref::MaxHealth, c.health);
    EXPECT_TRUE(log.contains(c.line)) << testing::PrintToString(log.lines());
    EXPECT_FLOAT_EQ(simple->fillAmount, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Missions, Difficulty,
                         ::testing::Values(DifficultyCase{"Hard", 150, "Setting Health to Hard = 150"},
                                           DifficultyCase{"Medium", 250, "Setting Health to Medium = 250"},
                                           DifficultyCase{"Easy", 500, "Setting Health to Easy = 500"},
                                           DifficultyCase{"hard", 500, "Setting Health to Easy = 500"},
                                           DifficultyCase{nullptr, 500, "Setting Health to Easy = 500"}));

TEST_F(MissionFixture, StartResetsTheMissionAndShowsTheBalances) {
    store.setInt(keys::TotalDoller, 340);
    PlayerPref::KillEnemy = 7;
    PlayerPref::IsGameOver = true;
    PlayerPref::MissionNo = 4;
    start(25);
    EXPECT_EQ(PlayerPref::KillEnemy, 0);
    EXPECT_FALSE(PlayerPref::IsGameOver);
    EXPECT_EQ(PlayerPref::Fov, 15);
    EXPECT_EQ(cash->text, "340");
    EXPECT_EQ(kills->text, "0/25");
    EXPECT_EQ(store.getInt("Total Enemy In Mission 4"), 25);
}

TEST_F(MissionFixture, ReachingTheTargetUnlocksThenCompletesFourSecondsLater) {
    PlayerPref::MissionNo = 1;
    start(10, 100, 10);
    kill(9);
    EXPECT_FALSE(store.hasKey(keys::TotalUnlockLevels));
    kill(1);
    EXPECT_EQ(kills->text, "10/10");
    EXPECT_EQ(store.getInt(keys::TotalUnlockLevels), 2);
    EXPECT_TRUE(log.contains("Saving Easy Level with 2"));
    world.run(3.9);
    EXPECT_FALSE(completeWindow->activeSelf());
    world.run(0.2);
    EXPECT_TRUE(completeWindow->activeSelf());
    EXPECT_TRUE(log.contains("GameCompleted called"));
    EXPECT_EQ(mission->outcome(), game::GP_manager::Outcome::Completed);
    EXPECT_EQ(completeCash->text, "+200");
    EXPECT_EQ(store.getInt(keys::TotalDoller), 200);
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
    EXPECT_EQ(store.getInt(keys::totalEnemiesKillInMission(1)), 10);
    EXPECT_EQ(store.getInt(keys::TotalEnemiesKillsInAllMissions), 10);
    EXPECT_EQ(store.getInt(keys::totalEnemiesKillsByWeapon("Sniper")), 10);
}

TEST_F(MissionFixture, KillsPastTheTargetPayOnce) {
    start(2, 100, 10);
    kill(4);  // each kill past the target schedules another ending
    world.run(4.5);
    world.clock().setTimeScale(1.0f);
    world.run(2.0);
    EXPECT_EQ(log.count("GameCompleted called"), 1u);
    EXPECT_EQ(store.getInt(keys::TotalDoller), 140);
}

TEST_F(MissionFixture, RewardsForCompletionAndFailure) {
    start(12, 100, 10);
    kill(12);
    world.run(4.1);
    EXPECT_EQ(completeCash->text, "+220");

    PlayerPref::resetToStartValues();
    store.setInt(keys::TotalDoller, 0);
    start(50);
    kill(12);
    mission->GameOver();
    EXPECT_EQ(overCash->text, "+36");
    EXPECT_EQ(store.getInt(keys::TotalDoller), 36);
    EXPECT_TRUE(overWindow->activeSelf());
    EXPECT_EQ(mission->outcome(), game::GP_manager::Outcome::Failed);
    EXPECT_TRUE(log.contains("Gameover called"));
}

TEST_F(MissionFixture, UnlocksOnlyTheNextMissionOnTheCurrentDifficulty) {
    store.setString(keys::GameplayDifficulty, "Medium");
    struct Case { int mission; int saved; int after; };
    for (const Case c : {Case{3, 3, 4}, Case{3, 2, 4}, Case{1, 6, 6}}) {
        store.setInt(keys::TotalUnlockLevelsMedium, c.saved);
        PlayerPref::MissionNo = c.mission;
        start(0);
        mission->CheckMissionCompleteCondition();
        EXPECT_EQ(store.getInt(keys::TotalUnlockLevelsMedium), c.after) << c.mission << " " << c.saved;
        EXPECT_FALSE(store.hasKey(keys::TotalUnlockLevels));
    }
}

TEST_F(MissionFixture, TheMissionBestOnlyGrows) {
    PlayerPref::MissionNo = 2;
    store.setInt(keys::totalEnemiesKillInMission(2), 8);
    start(20);
    kill(5);
    EXPECT_EQ(store.getInt(keys::totalEnemiesKillInMission(2)), 8);
    kill(4);
    EXPECT_EQ(store.getInt(keys::totalEnemiesKillInMission(2)), 9);
}

TEST_F(MissionFixture, TheClockRoundsWholeSeconds) {
    start();
    world.step(frame);
    EXPECT_EQ(time->text, "0:00");
    game::GP_manager::timer = 59.6f - static_cast<float>(frame);
    world.step(frame);
    EXPECT_EQ(time->text, "1:00");  // not "0:60"
    game::GP_manager::timer = 125.2f;
    world.step(frame);
    EXPECT_EQ(time->text, "2:05");
}

TEST_F(MissionFixture, ATimedMissionCountsDownTurnsRedAndFailsAtZero) {
    start();
    mission->GPMissionInfo = {2, true, 1};
    PlayerPref::DefuseBombTime = 2;
    PlayerPref::isExtraItemPick = true;
    world.step(frame);
    EXPECT_EQ(time->text, "2:00");
    game::GP_manager::timer = 110.0f;
    world.step(frame);
    EXPECT_EQ(time->text, "0:10");
    EXPECT_EQ(time->color.g, 0.0f);
    game::GP_manager::timer = 120.0f;
    world.step(frame);
    EXPECT_EQ(time->text, "0:00");
    world.run(1.1);
    EXPECT_EQ(mission->outcome(), game::GP_manager::Outcome::Failed);
    EXPECT_EQ(log.count("Gameover called"), 1u);
}

TEST_F(MissionFixture, AMissionOfNoEnemiesCompletesOnTheFirstCheck) {
    start(0);
    mission->CheckMissionCompleteCondition();
    world.run(4.1);
    EXPECT_EQ(mission->outcome(), game::GP_manager::Outcome::Completed);
}

TEST_F(MissionFixture, LostFocusPausesOnlyAfterTwoSeconds) {
    start();
    world.step(frame);
    world.notifyFocus(false);
    world.run(1.0);
    EXPECT_FALSE(PlayerPref::IsGamePause);
    world.run(1.1);
    EXPECT_TRUE(PlayerPref::IsGamePause);
    EXPECT_TRUE(pauseWindow->activeSelf());
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
}

TEST_F(MissionFixture, ResumeKeepsTheClockStoppedForOneRealSecond) {
    start();
    world.run(2.5);
    mission->ShowPauseScreen();
    ASSERT_TRUE(PlayerPref::IsGamePause);
    mission->Resume();
    EXPECT_EQ(world.clock().timeScale(), 1.0f);
    world.run(0.9);
    EXPECT_TRUE(PlayerPref::IsGamePause);
    world.run(0.2);
    EXPECT_FALSE(PlayerPref::IsGamePause);
}

TEST_F(MissionFixture, PauseDoesNothingOnceTheMissionEnded) {
    start();
    world.run(2.5);
    mission->GameOver();
    mission->ShowPauseScreen();
    EXPECT_FALSE(PlayerPref::IsGamePause);
}

TEST_F(MissionFixture, MissionTimeIsCountedOnceWhenGoingHomeAfterCompletion) {
    start(1);
    world.run(10.0);
    kill(1);
    world.run(4.1);
    const float saved = store.getFloat(keys::TotalTimePlayed);
    EXPECT_NEAR(saved, 14.0f, 0.1f);
    mission->Home();
    EXPECT_FLOAT_EQ(store.getFloat(keys::TotalTimePlayed), saved);
}

TEST_F(MissionFixture, HintsOutsideTheListShowNothingAndStillPause) {
    engine::Text& hint = text("Hint");
    start();
    mission->GPGamePause.hint = &hint;
    mission->hints = {"Aim for the head\\nReload often"};
    PlayerPref::MissionNo = 1;
    mission->Pause();
    EXPECT_EQ(hint.text, "Aim for the head\n\nReload often");
    hint.text.clear();
    PlayerPref::MissionNo = 5;
    mission->Pause();
    EXPECT_EQ(hint.text, "");
    EXPECT_TRUE(PlayerPref::IsGamePause);
}

TEST_F(MissionFixture, HealthUpdatesTheBarAndTheLowHealthWarning) {
    engine::SceneObject& warning = world.createObject("healthanimation", hud);
    start();
    mission->GPMain.healthanimation = &warning;
    mission->Health(375.0f);
    EXPECT_EQ(PlayerPref::Health, 375);
    EXPECT_FLOAT_EQ(simple->fillAmount, 0.75f);
    EXPECT_FALSE(warning.activeSelf());
    mission->Health(39.5f);  // rounds to 40 (halves to even): still not low
    EXPECT_TRUE(simple->object().activeSelf());
    mission->Health(38.0f);
    EXPECT_TRUE(warning.activeSelf());
    EXPECT_FALSE(simple->object().activeSelf());
    EXPECT_TRUE(glow->object().activeSelf());
    EXPECT_TRUE(log.contains("PlayerPref.Health = 38"));
    mission->Health(900.0f);
    EXPECT_EQ(PlayerPref::Health, 500);
}

}  // namespace
