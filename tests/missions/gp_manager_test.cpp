/*
 * Plays missions through the game's manager on a simulated clock and checks what each ending,
 * pause or hit leaves in the static PlayerPref fields, the saved store, the widgets and the log. A
 * test sets the store and PlayerPref first and then calls start(), which takes the difficulty and
 * the balance from them; kill(), world.run() and direct calls on the manager follow. Reaching the
 * target saves the unlock at once, yet the ending comes four seconds later, and several cases put
 * a death, a timeout or surplus kills inside that delay. Pausing and resuming run as parameterised
 * suites, one case per route.
 */
#include "mission_fixture.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/state/saved_keys.h"

using missiontest::MissionFixture;
using game::PlayerPref;
namespace keys = game::keys;

namespace {

// One step of the simulated clock. The rounding test takes it off the timer beforehand so that the
// step lands on the wanted value.
constexpr double frame = 1.0 / 60.0;

// One state of the saved difficulty key with the health and log line it must give. A key that is
// present but not spelled exactly, such as lower-case hard, falls to Easy with 500, while a
// missing key leaves the scene's own setting in force.
struct DifficultyCase {
    const char* saved;  // nullptr: no key
    int health;
    const char* line;
};

class Difficulty : public MissionFixture, public ::testing::WithParamInterface<DifficultyCase> {};

// The scene plays on Medium unless the store says otherwise.
TEST_P(Difficulty, SetsHealthAndFillsTheBar) {
    const DifficultyCase& c = GetParam();
    if (c.saved) store.setString(keys::GameplayDifficulty, c.saved);
    start(10, 100, 10, [](engine::SceneObject&, game::GP_manager& m) { m.GP_Difficulty = game::GameplayDifficulty::Medium; });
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
                                           DifficultyCase{"", 500, "Setting Health to Easy = 500"},
                                           DifficultyCase{nullptr, 250, "Setting Health to Medium = 250"}));

// PlayerPref is static, so a mission inherits what the last one left. The stale kills and
// game-over flag must be gone after start, while the mission number stays and names the key the
// target is saved under.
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

// The unlock and the ending are separate steps. The tenth kill saves mission 1 + 1 = 2 at once;
// the window opens between 3.9 and 4.1 s later, together with the payment of 100 + 10 x 10 and the
// stopped clock.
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
    // Completing stops the clock, which would also hold back leftover endings. Starting it again
    // gives them time to come due and shows that they do nothing.
    world.clock().setTimeScale(1.0f);
    world.run(2.0);
    EXPECT_EQ(log.count("GameCompleted called"), 1u);
    // 100 + 4 x 10: the kills past the target are paid too, but in a single payment.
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
    // Failing pays less than completing: 12 plus 2 for each of the 12 kills.
    EXPECT_EQ(overCash->text, "+36");
    EXPECT_EQ(store.getInt(keys::TotalDoller), 36);
    EXPECT_TRUE(overWindow->activeSelf());
    EXPECT_EQ(mission->outcome(), game::GP_manager::Outcome::Failed);
    EXPECT_TRUE(log.contains("Gameover called"));
}

TEST_F(MissionFixture, UnlocksOnlyTheNextMissionOnTheCurrentDifficulty) {
    store.setString(keys::GameplayDifficulty, "Medium");
    struct Case { int mission; int saved; int after; };
    // Finishing mission 3 opens 4 whether 3 or 2 was saved, and replaying mission 1 with 6 saved
    // keeps 6, so a replay does not lower the number.
    for (const Case c : {Case{3, 3, 4}, Case{3, 2, 4}, Case{1, 6, 6}}) {
        store.setInt(keys::TotalUnlockLevelsMedium, c.saved);
        PlayerPref::MissionNo = c.mission;
        start(0);
        mission->CheckMissionCompleteCondition();
        EXPECT_EQ(store.getInt(keys::TotalUnlockLevelsMedium), c.after) << c.mission << " " << c.saved;
        // The key without a suffix belongs to Easy, so a Medium mission must leave it absent.
        EXPECT_FALSE(store.hasKey(keys::TotalUnlockLevels));
    }
}

// The best is saved kill by kill, not at the ending: 5 kills stay under the stored 8, and the
// ninth writes 9 while the mission of 20 still runs.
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
    // The step adds one frame, so the timer stands at 59.6 s when the text is made; that rounds to
    // 60 and carries into the minutes.
    game::GP_manager::timer = 59.6f - static_cast<float>(frame);
    world.step(frame);
    EXPECT_EQ(time->text, "1:00");  // not "0:60"
    game::GP_manager::timer = 125.2f;
    world.step(frame);
    EXPECT_EQ(time->text, "2:05");
}

// A timed mission of 2 minutes needing one extra objective, as the scene sets it.
const MissionFixture::SceneValues timedMission = [](engine::SceneObject& object, game::GP_manager& m) {
    // The three values arrive at start as DefuseBombTime, isExtraItemPick and TotalExtraTask.
    m.GPMissionInfo = {2, true, 1};
    object.addComponent<game::GP_animation>();
};

TEST_F(MissionFixture, ATimedMissionTakesItsValuesAtStartCountsDownTurnsRedAndFailsAtZero) {
    PlayerPref::DefuseBombTime = 7;  // left over from another mission
    start(10, 100, 10, timedMission);
    EXPECT_EQ(PlayerPref::DefuseBombTime, 2);
    EXPECT_TRUE(PlayerPref::isExtraItemPick);
    EXPECT_EQ(PlayerPref::TotalExtraTask, 1);
    world.step(frame);
    EXPECT_EQ(time->text, "2:00");
    // The timer counts up and the text shows what is left of 120 s. One frame past 109 leaves
    // 10.98 s, shown as 0:11 and not yet red; one frame past 110 leaves 9.98 s, shown as 0:10 with
    // the green taken out.
    game::GP_manager::timer = 109.0f;
    world.step(frame);
    EXPECT_EQ(time->text, "0:11");
    EXPECT_EQ(time->color.g, 1.0f);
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

// Kills alone do not finish a timed mission. With 3 of 3 killed but 0 of 1 objectives, 4.5 s pass
// without an ending or a saved unlock.
TEST_F(MissionFixture, ATimedMissionCompletesOnlyWithItsExtraObjectives) {
    start(3, 100, 10, timedMission);
    kill(3);
    world.run(4.5);
    EXPECT_EQ(mission->outcome(), game::GP_manager::Outcome::Running);
    EXPECT_FALSE(store.hasKey(keys::TotalUnlockLevels));

    EXPECT_FALSE(log.contains("TargetTaskTextShow4"));
    PlayerPref::ExtraTask_achivement = 1;  // as the objective reports it, before its check
    // Nothing is killed any more, so this call is what brings the new count to the manager. The 4
    // s to the ending run from here and not from the last kill.
    mission->CheckMissionCompleteCondition();
    // The extra-objective banner is put away.
    EXPECT_TRUE(log.contains("TargetTaskTextShow4"));
    EXPECT_TRUE(log.contains("(allkill = 3"));
    EXPECT_EQ(store.getInt(keys::TotalUnlockLevels), 2);
    world.run(4.1);
    EXPECT_EQ(mission->outcome(), game::GP_manager::Outcome::Completed);
}

// The objectives are met, but the countdown runs out before the completion window opens.
TEST_F(MissionFixture, RunningOutOfTimeInTheCompletingWindowFailsAndUnlocksNothing) {
    store.setInt(keys::TotalUnlockLevels, 1);
    start(3, 100, 10, timedMission);
    PlayerPref::ExtraTask_achivement = 1;
    game::GP_manager::timer = 116.5f;  // 0:00 at 3.5 s: after the check, before the window
    kill(3);
    // The last kill has already opened mission 2, so the failure has to take the number back to
    // the 1 that stood before.
    EXPECT_EQ(store.getInt(keys::TotalUnlockLevels), 2);
    world.run(6.0);
    EXPECT_EQ(mission->outcome(), game::GP_manager::Outcome::Failed);
    EXPECT_EQ(log.count("GameCompleted called") + log.count("Gameover called"), 1u);
    EXPECT_EQ(store.getInt(keys::TotalUnlockLevels), 1);
    EXPECT_EQ(store.getInt(keys::TotalDoller), 3 * 2 + 12);
}

TEST_F(MissionFixture, AMissionOfNoEnemiesCompletesOnTheFirstCheck) {
    start(0);
    mission->CheckMissionCompleteCondition();
    world.run(4.1);
    EXPECT_EQ(mission->outcome(), game::GP_manager::Outcome::Completed);
}

// The request comes one frame into the mission and is held rather than dropped: at about 1 s play
// still goes on, and at about 2.1 s the pause opens without another notice.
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

// Two things end at different times. Resume sets the time scale back to 1 at once, while
// IsGamePause stays set until about one second later, so code that reads the flag still sees a
// pause.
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

// About 10 s of play and 4 s up to the window are saved by the ending. Home must then leave the
// total alone, or the same 14 s would count twice.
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
    // Mission 1 reads the first entry, so mission 5 is past the end of this list. The doubled
    // backslash puts a backslash and an n into the text, and that pair is shown as two line
    // breaks.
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
    // Below 40 the warning comes on and the simple bar gives way to the glow bar.
    mission->Health(38.0f);
    EXPECT_TRUE(warning.activeSelf());
    EXPECT_FALSE(simple->object().activeSelf());
    EXPECT_TRUE(glow->object().activeSelf());
    EXPECT_TRUE(log.contains("PlayerPref.Health = 38"));
    mission->Health(900.0f);
    EXPECT_EQ(PlayerPref::Health, 500);
}

// The player dies in the completing window, and here no death hand-over follows: the manager
// still ends the mission, once, as a failure.
TEST_F(MissionFixture, ADeathInTheCompletingWindowFailsTheMissionEvenWithoutAHandOver) {
    store.setInt(keys::TotalUnlockLevels, 1);
    start(10, 100, 10);
    kill(10);
    world.run(1.0);
    PlayerPref::IsGameOver = true;  // as the player's death sets it
    // The planned ending comes due 4 s after the last kill, finds the player dead and opens
    // nothing. The fallback failure follows within the next 7 s and puts the saved unlock back to
    // 1.
    world.run(4.1);
    EXPECT_EQ(mission->outcome(), game::GP_manager::Outcome::Running);
    EXPECT_EQ(world.clock().timeScale(), 1.0f);  // not frozen without a window
    world.run(7.0);
    EXPECT_EQ(mission->outcome(), game::GP_manager::Outcome::Failed);
    EXPECT_TRUE(overWindow->activeSelf());
    EXPECT_FALSE(completeWindow->activeSelf());
    EXPECT_EQ(log.count("GameCompleted called") + log.count("Gameover called"), 1u);
    EXPECT_EQ(store.getInt(keys::TotalDoller), 10 * 2 + 12);
    EXPECT_EQ(store.getInt(keys::TotalUnlockLevels), 1);
}

// A way to ask for a pause, from a direct call to key, touch and focus events. The same checks run
// on each, so a route with rules of its own would show.
struct PausePath {
    const char* name;
    std::function<void(MissionFixture&)> press;  // one press, over as many frames as it takes
};
// GoogleTest finds this by argument type and prints the name; without it a failure would show the
// raw bytes of the struct.
void PrintTo(const PausePath& p, std::ostream* out) { *out << p.name; }

const PausePath pausePaths[] = {
    {"Button", [](MissionFixture& f) { f.mission->ShowPauseScreen(); }},
    {"BackKey",
     [](MissionFixture& f) {
         f.pressKey(engine::Key::Escape, true);
         f.step();
         f.pressKey(engine::Key::Escape, false);
         f.step();
     }},
    {"TouchPauseButton",
     [](MissionFixture& f) {
         engine::TouchControls& touch = f.input.touchControls();
         touch.setShow(engine::TouchControlsShow::Always);
         touch.canvasShown();
         const engine::TouchControl* button = touch.find("Pause");
         ASSERT_NE(button, nullptr);
         // The layout centre is a fraction of the screen, so it is scaled to 1280 x 720 pixels:
         // 0.5, 0.5 would become 640, 360.
         const float x = button->layout.center.x * 1280.0f, y = button->layout.center.y * 720.0f;
         f.inputFrame.events.push_back(engine::input::TouchEvent{1, engine::TouchPhase::Began, x, y});
         f.step();
         f.inputFrame.events.push_back(engine::input::TouchEvent{1, engine::TouchPhase::Ended, x, y});
         f.step();
     }},
    {"FocusLost",
     [](MissionFixture& f) {
         f.world.notifyFocus(false);
         f.step();
     }},
};

class PauseBy : public MissionFixture, public ::testing::WithParamInterface<PausePath> {};

TEST_P(PauseBy, OpensThePauseScreenAndStopsTheClock) {
    start();
    // 2.5 s puts the press beyond the two-second start, so the pause is immediate. The timer is
    // later compared for exact equality because a stopped clock adds nothing to it.
    world.run(2.5);
    GetParam().press(*this);
    step();
    EXPECT_TRUE(PlayerPref::IsGamePause);
    EXPECT_TRUE(pauseWindow->activeSelf());
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
    const float stopped = game::GP_manager::timer;
    world.run(1.0);
    EXPECT_EQ(game::GP_manager::timer, stopped);
}

// Too early for the screen: the game runs on, and the screen opens once 2 s have passed.
TEST_P(PauseBy, InTheFirstTwoSecondsWaitsAndOpensAfterThem) {
    start();
    world.run(1.0);
    // One second plus a few frames for the press is still inside the first two seconds. The 1.1 s
    // that follow go past them with no second press, so the request must have been kept.
    GetParam().press(*this);
    step();
    EXPECT_FALSE(PlayerPref::IsGamePause);
    EXPECT_FALSE(pauseWindow->activeSelf());
    EXPECT_EQ(world.clock().timeScale(), 1.0f);
    world.run(1.1);
    EXPECT_TRUE(PlayerPref::IsGamePause);
    EXPECT_TRUE(pauseWindow->activeSelf());
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
}

TEST_P(PauseBy, DoesNothingOnceTheMissionEnded) {
    start();
    world.run(2.5);
    mission->GameOver();
    GetParam().press(*this);
    // Longer than the two-second delay, so a request that had merely been put off would show up
    // too.
    world.run(3.0);
    EXPECT_FALSE(PlayerPref::IsGamePause);
    EXPECT_FALSE(pauseWindow->activeSelf());
}

// The names become part of the test names, where only letters, digits and underscores are allowed.
INSTANTIATE_TEST_SUITE_P(Missions, PauseBy, ::testing::ValuesIn(pausePaths),
                         [](const auto& info) { return std::string(info.param.name); });

struct ResumePath {
    const char* name;
    std::function<void(MissionFixture&)> press;
};
void PrintTo(const ResumePath& p, std::ostream* out) { *out << p.name; }

class ResumeBy : public MissionFixture, public ::testing::WithParamInterface<ResumePath> {};

TEST_P(ResumeBy, ClosesThePauseScreenAndPlayGoesOn) {
    start();
    world.run(2.5);
    mission->ShowPauseScreen();
    // The game clock stands still here while frames go on, so the key and the pad must be read
    // even when the game is stopped.
    world.run(3.0);
    GetParam().press(*this);
    EXPECT_FALSE(pauseWindow->activeSelf());
    EXPECT_FALSE(mission->isPaused);
    EXPECT_EQ(world.clock().timeScale(), 1.0f);
    world.run(1.1);
    EXPECT_FALSE(PlayerPref::IsGamePause);
    EXPECT_FALSE(pauseWindow->activeSelf());
    const float resumed = game::GP_manager::timer;
    world.run(1.0);
    EXPECT_GT(game::GP_manager::timer, resumed);
}

INSTANTIATE_TEST_SUITE_P(Missions, ResumeBy,
                         ::testing::Values(ResumePath{"Button", [](MissionFixture& f) { f.mission->Resume(); }},
                                           ResumePath{"BackKey",
                                                      [](MissionFixture& f) {
                                                          f.pressKey(engine::Key::Escape, true);
                                                          f.step();
                                                          f.pressKey(engine::Key::Escape, false);
                                                          f.step();
                                                      }},
                                           ResumePath{"PadStart",
                                                      [](MissionFixture& f) {
                                                          using engine::input::PadButtonEvent;
                                                          f.inputFrame.events.push_back(
                                                              PadButtonEvent{0, engine::PadButton::Start, true});
                                                          f.step();
                                                          f.inputFrame.events.push_back(
                                                              PadButtonEvent{0, engine::PadButton::Start, false});
                                                          f.step();
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionFixture, ArmourWornLastMissionIsGoneAndTheOfferShowsWhileNoneIsOwned) {
    // Both flags are set before each start, so finding them false shows the reset. The offer is
    // visible with 0 owned and hidden with 2.
    for (const int owned : {0, 2}) {
        store.setInt(keys::TotalArmor, owned);
        PlayerPref::IsPickArmor = PlayerPref::IsStartArmor = true;
        start();
        EXPECT_FALSE(PlayerPref::IsPickArmor);
        EXPECT_FALSE(PlayerPref::IsStartArmor);
        EXPECT_EQ(armorAds->activeSelf(), owned < 1) << owned;
    }
}

// A float outside the range of int has no defined conversion, so the limits of 0 and 500 have to
// be applied before it. NaN compares false with every number and must still end at 0.
TEST_F(MissionFixture, HealthBeyondAnyIntIsClampedFirst) {
    start();
    struct Case { float health; int shown; float fill; };
    for (const Case c : {Case{1e30f, 500, 1.0f}, Case{std::numeric_limits<float>::infinity(), 500, 1.0f},
                         Case{-1e30f, 0, 0.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 0, 0.0f}}) {
        PlayerPref::Health = 123;
        mission->Health(c.health);
        EXPECT_EQ(PlayerPref::Health, c.shown) << c.health;
        EXPECT_FLOAT_EQ(glow->fillAmount, c.fill) << c.health;
        EXPECT_EQ(simple->object().activeSelf(), c.shown >= 40) << c.health;
    }
}

TEST_F(MissionFixture, MissionsTwoToFiveMarkThemselvesPlayedWithEleven) {
    const std::string_view flags[] = {"two_played_levels", "three_played_levels", "four_played_levels",
                                      "five_played_levels"};
    for (int missionNo = 1; missionNo <= 6; ++missionNo) {
        PlayerPref::MissionNo = missionNo;
        start(0);
        mission->GameCompleted();
        // The store is kept through the loop, so the flags add up: after mission 3 the first two
        // read 11 and the others 0, and mission 6 adds none.
        for (int flag = 0; flag < 4; ++flag)
            EXPECT_EQ(store.getInt(flags[flag]), missionNo >= flag + 2 ? 11 : 0) << missionNo << " " << flags[flag];
    }
}

// The completion ending saves the unlock itself, whatever the check before it did.
TEST_F(MissionFixture, TheCompletionEndingSavesTheUnlockAgain) {
    store.setString(keys::GameplayDifficulty, "Hard");
    store.setInt(keys::TotalUnlockLevelsHard, 1);
    start(0);
    // Called without the check before it, so the 2 can come only from the ending. The saved
    // difficulty picks both the key and the log line.
    mission->GameCompleted();
    EXPECT_EQ(store.getInt(keys::TotalUnlockLevelsHard), 2);
    EXPECT_TRUE(log.contains("Saving Hard Level with 2"));
}

TEST_F(MissionFixture, NextLoadsTheFollowingMissionAndAfterTheLastGoesHome) {
    // The mission finished and the numbers the loader is asked for. Mission 8 gives 9, while 9,
    // the last, gives an empty list because the player goes home instead.
    struct Case { int missionNo; std::vector<int> loaded; };
    for (const Case& c : {Case{3, {4}}, Case{8, {9}}, Case{9, {}}}) {
        PlayerPref::MissionNo = c.missionNo;
        start(1, 100, 10, [](engine::SceneObject& o, game::GP_manager&) { o.addComponent<LoadingStandIn>(); });
        world.run(5.0);
        kill(1);
        world.run(4.1);
        const float before = store.getFloat(keys::TotalTimePlayed);
        store.setFloat(keys::TotalTimePlayed, 0.0f);  // what Home saves shows on its own
        mission->NextMission();
        EXPECT_EQ(mission->object().getComponent<LoadingStandIn>()->loaded, c.loaded) << c.missionNo;
        // The ending had set it to 0; leaving must start the clock again.
        EXPECT_EQ(world.clock().timeScale(), 1.0f);
        if (c.loaded.empty()) {
            EXPECT_GT(before, 0.0f);
            EXPECT_EQ(store.getFloat(keys::TotalTimePlayed), 0.0f);  // counted once, at the ending
        }
    }
}

// The name passed in forms the end of the key, so the two kinds of hit are counted apart.
TEST_F(MissionFixture, EachHitOfAKindCountsUnderItsName) {
    start();
    mission->SaveTotalHeadShoot("HeadShot");
    mission->SaveTotalHeadShoot("HeadShot");
    mission->SaveTotalHeadShoot("BodyShot");
    EXPECT_EQ(store.getInt("Total HeadShot"), 2);
    EXPECT_EQ(store.getInt("Total BodyShot"), 1);
}

}  // namespace
