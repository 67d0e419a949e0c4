// The mission's loader on the shipped mission scenes: the completion window's Next and Replay go
// through it to the right mission and scene, and a paused mission still loads after 3 s.
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/menus/mission_description.h"
#include "loading_fixture.h"

namespace menustest {
namespace {

using game::GP_manager;
using game::PlayerPref;

class MissionLoader : public ShippedRun {
protected:
    // Mission n as the loader leaves it, with the level's own zombies kept away.
    GP_manager& play(int n) {
        const game::missions::MissionEntry& mission = *game::missions::findMission(n);
        game::copyMissionDescription(mission);
        loadScene(game::missionSceneIndex(mission));
        if (engine::SceneObject* enemies = find("Enemies")) enemies->setActive(false);
        runtime.step(frame);
        return *runtime.world().findComponent<GP_manager>(true);
    }

    // The kills that complete it, as the characters' deaths report them, then the window.
    void complete(GP_manager& manager) {
        while (PlayerPref::KillEnemy < PlayerPref::TotalEnemy) {
            ++PlayerPref::KillEnemy;
            manager.KillEnemy();
        }
        run(5.0);
        ASSERT_TRUE(shown("/Canvas_Main/Gamecompleted"));
    }

    void click(const std::string& path) { find(path)->getComponent<engine::Button>()->click(); }
};

struct WindowCase {
    const char* name;
    int mission;
    const char* button;
    int loads;
    const char* scene;
    const char* killText;  // what the loaded mission shows
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class CompletionWindow : public MissionLoader, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(CompletionWindow, LoadsTheRightMissionInItsSceneBehindTheScreen) {
    const WindowCase& c = GetParam();
    complete(play(c.mission));
    click(std::string("/Canvas_Main/Gamecompleted/") + c.button);

    EXPECT_TRUE(shown("/Loading/Screen"));
    run(2.9);
    EXPECT_EQ(PlayerPref::MissionNo, c.mission);
    run(0.2);
    EXPECT_EQ(log.count("Loading Level: " + std::to_string(c.loads)), 1u);
    ASSERT_TRUE(runUntilSceneChanges(1.0));
    EXPECT_EQ(scene(), c.scene);
    EXPECT_EQ(PlayerPref::MissionNo, c.loads);
    EXPECT_EQ(PlayerPref::IsDarkLevel, std::string(c.scene) == "DarkMission");

    runtime.step(frame);
    const GP_manager* next = runtime.world().findComponent<GP_manager>(true);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->outcome(), GP_manager::Outcome::Running);
    EXPECT_EQ(find("/Canvas_Main/TxtKill")->getComponent<engine::Text>()->text, c.killText);
    EXPECT_FALSE(shown("/Loading/Screen"));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, CompletionWindow,
    ::testing::Values(WindowCase{"NextAfterTheFirst", 1, "Next", 2, "Mission", "0/15"},
                      WindowCase{"NextIntoTheDark", 2, "Next", 3, "DarkMission", "0/20"},
                      WindowCase{"NextOutOfTheDark", 3, "Next", 4, "Mission", "0/20"},
                      WindowCase{"ReplayTheFirst", 1, "Replay", 1, "Mission", "0/10"},
                      WindowCase{"ReplayInTheDark", 3, "Replay", 3, "DarkMission", "0/20"}));

// The campaign is over after the last mission: Next goes home, and no loading screen is left up.
TEST_F(MissionLoader, NextAfterTheLastMissionGoesHome) {
    complete(play(9));
    click("/Canvas_Main/Gamecompleted/Next");
    run(0.1);
    EXPECT_EQ(scene(), "ZombieMenu");
    EXPECT_FALSE(shown("/Loading/Screen"));
    EXPECT_FALSE(log.contains("Loading Level: 10"));
}

// The wait is real time: a load asked for while the game stands still still starts after 3 s,
// on the mission's own screen rather than a menu panel.
TEST_F(MissionLoader, APausedMissionStillLoadsAfterThreeSeconds) {
    play(1);
    runtime.world().clock().setTimeScale(0.0f);
    game::Loading& loading = *loader();
    loading.LoadFromGame(1);
    EXPECT_EQ(loading.panelmg.get(), nullptr);
    EXPECT_TRUE(shown("/Loading/Screen"));
    run(2.9);
    EXPECT_FALSE(log.contains("Loading Level: 1"));
    run(0.2);
    EXPECT_TRUE(log.contains("Loading Level: 1"));
    EXPECT_TRUE(runUntilSceneChanges(1.0));
    EXPECT_EQ(scene(), "Mission");
}

}  // namespace
}  // namespace menustest
