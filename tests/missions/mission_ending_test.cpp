// Mission 1 in the shipped scene ends exactly once, whatever the timing of the last kill, the
// player's death and a pause: one window, one payment, the clock stopped, and the next mission
// unlocked only when the mission was completed.
#include <optional>

#include "engine/ui/button.h"

#include "mission_scene_fixture.h"

namespace missiontest {
namespace {

using game::GP_manager;
using Outcome = GP_manager::Outcome;

struct Timing {
    const char* name;
    std::optional<double> deathAfterLastKill;  // seconds, negative before it
    std::optional<double> pauseAfterLastKill;  // a pause of 3 s
    Outcome outcome;
    int kills;  // counted when the mission ends
};

struct EndingCase {
    const char* difficulty;
    Timing timing;
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.difficulty << "_" << c.timing.name; }

// The scene's rewards: 100 + 10 a kill for completing, 12 + 2 a kill for failing.
int reward(const Timing& t) { return t.outcome == Outcome::Completed ? 100 + 10 * t.kills : 12 + 2 * t.kills; }

class MissionEndsOnce : public MissionScene, public ::testing::WithParamInterface<EndingCase> {
protected:
    // One kill a second, the last 10 s into the mission; the death and the pause at times
    // relative to the last kill (game time passes while the pause screen is up only after it).
    void play(const Timing& t) {
        constexpr double lastKillAt = 10.0;
        enum What { Kill, Death, PauseAndResume };
        struct Event {
            double at;
            What what;
        };
        std::vector<Event> events;
        for (int second = 1; second <= 10; ++second) events.push_back({double(second), Kill});
        if (t.deathAfterLastKill) events.push_back({lastKillAt + *t.deathAfterLastKill, Death});
        if (t.pauseAfterLastKill) events.push_back({lastKillAt + *t.pauseAfterLastKill, PauseAndResume});
        std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
        double now = 0.0;
        for (const Event& e : events) {
            run(e.at - now);
            now = e.at;
            if (e.what == Kill) kill();
            if (e.what == Death) die();
            if (e.what == PauseAndResume) pauseAndResume();
        }
        run(lastKillAt + 12.0 - now);  // longer than any ending takes (the death's hand-over is 7 s)
    }

    // The player looks away (the window loses focus) and comes back 3 s later by the pause
    // screen's resume button. The back key and the touch button reach the same pause screen.
    void pauseAndResume() {
        runtime.world().notifyFocus(false);
        runtime.step(frame);
        // In the first 2 s the request waits; the screen opens once they have passed.
        for (int i = 0; i < 150 && manager->pauseRequested && !manager->isPaused; ++i) runtime.step(frame);
        runtime.world().notifyFocus(true);
        if (!manager->isPaused) return;  // refused: the mission has ended, or the player is dead
        EXPECT_TRUE(windowOpen("Pause"));
        EXPECT_EQ(timeScale(), 0.0f);
        run(3.0);
        find("/Canvas_Main/Pause/Resume").getComponent<engine::Button>()->click();
        runtime.step(frame);
        EXPECT_FALSE(windowOpen("Pause"));
        EXPECT_EQ(timeScale(), 1.0f);
    }
};

TEST_P(MissionEndsOnce, WithOneWindowOnePaymentAndTheRightUnlock) {
    const EndingCase& c = GetParam();
    load(c.difficulty);
    play(c.timing);

    const bool completed = c.timing.outcome == Outcome::Completed;
    EXPECT_EQ(manager->outcome(), c.timing.outcome);
    EXPECT_EQ(log.count("GameCompleted called") + log.count("Gameover called"), 1u);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_EQ(windowOpen("Gamecompleted"), completed);
    EXPECT_EQ(windowOpen("GameOver"), !completed);
    EXPECT_EQ(runtime.store().getInt(game::keys::TotalDoller), reward(c.timing));
    const auto unlockKey = game::keys::unlockLevelsKey(std::string_view(c.difficulty));
    EXPECT_EQ(runtime.store().getInt(unlockKey), completed ? 2 : 1);

    // Replay and Next let the clock run while the next scene loads: nothing pending may end the
    // mission again or pay twice, however long it runs.
    for (int i = 0; i < 600; ++i) {
        runtime.world().clock().setTimeScale(1.0f);
        runtime.step(frame);
    }
    EXPECT_EQ(log.count("GameCompleted called") + log.count("Gameover called"), 1u);
    EXPECT_EQ(runtime.store().getInt(game::keys::TotalDoller), reward(c.timing));
    EXPECT_EQ(runtime.store().getInt(unlockKey), completed ? 2 : 1);
}

constexpr Timing timings[] = {
    {"NoDeath", {}, {}, Outcome::Completed, 10},
    {"DeathLongBefore", -8.0, {}, Outcome::Failed, 8},  // its hand-over comes before the ninth kill
    {"DeathThreeSecondsBefore", -3.0, {}, Outcome::Failed, 10},
    {"DeathTwoSecondsBefore", -2.0, {}, Outcome::Failed, 10},
    {"DeathOneSecondBefore", -1.0, {}, Outcome::Failed, 10},
    {"DeathWithTheLastKill", 0.0, {}, Outcome::Failed, 10},
    {"DeathOneSecondAfter", 1.0, {}, Outcome::Failed, 10},
    {"DeathJustBeforeTheWindow", 3.9, {}, Outcome::Failed, 10},
    {"DeathOnceTheWindowIsUp", 4.5, {}, Outcome::Completed, 10},
    {"PauseInTheFirstTwoSeconds", {}, -9.5, Outcome::Completed, 10},
    {"PauseInTheCompletingWindow", {}, 1.0, Outcome::Completed, 10},
    {"PauseThenDeathInTheWindow", 2.0, 1.0, Outcome::Failed, 10},
    {"DeathThenPauseRefused", 1.0, 2.0, Outcome::Failed, 10},
    {"PauseOnceTheWindowIsUp", {}, 5.0, Outcome::Completed, 10},
};

std::vector<EndingCase> everyDifficultyAndTiming() {
    std::vector<EndingCase> cases;
    for (const char* difficulty : {"Easy", "Medium", "Hard"})
        for (const Timing& t : timings) cases.push_back({difficulty, t});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Mission1, MissionEndsOnce, ::testing::ValuesIn(everyDifficultyAndTiming()),
                         [](const auto& info) {
                             return std::string(info.param.difficulty) + "_" + info.param.timing.name;
                         });

}  // namespace
}  // namespace missiontest
