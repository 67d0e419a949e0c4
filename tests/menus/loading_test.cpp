// The menu's loader on the shipped menu scene: the screen of the chosen mission, the real-time
// wait, the copy into the shared state, the bar and the scene it loads, and the requests it refuses.
#include <algorithm>
#include <set>

#include "engine/content/scene_manager.h"
#include "engine/kits/panel_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text.h"
#include "game/state/mission_table.h"
#include "loading_fixture.h"

namespace menustest {
namespace {

using game::PlayerPref;

struct MenuLoadCase {
    int mission;
    const char* picture;
    const char* scene;
    int kills;
    bool dark;
};

void PrintTo(const MenuLoadCase& c, std::ostream* out) { *out << "mission_" << c.mission; }

class MenuLoader : public ShippedRun {
protected:
    void SetUp() override { loadScene(kMenuScene); }

    // The pictures under the background that are showing, by the place they picture.
    static constexpr std::string_view kPicturePrefix = "Picture ";
    std::vector<std::string> picturesShown() {
        std::vector<std::string> names;
        for (const auto& picture : loader()->LoadingPanelsprites)
            if (picture && picture->activeInHierarchy()) names.push_back(picture->name().substr(kPicturePrefix.size()));
        return names;
    }
    std::string text(const std::string& path) { return find(path)->getComponent<engine::Text>()->text; }
};

class MenuLoading : public MenuLoader, public ::testing::WithParamInterface<MenuLoadCase> {};

TEST_P(MenuLoading, ShowsTheMissionWaitsThreeRealSecondsThenCopiesItAndLoadsItsScene) {
    const MenuLoadCase& c = GetParam();
    const game::missions::MissionEntry& entry = game::missions::kMissions[static_cast<std::size_t>(c.mission - 1)];
    runtime.world().clock().setTimeScale(0.0f);  // the wait does not depend on game time
    game::Loading& loading = *loader();
    loading.LoadLevel(c.mission);

    EXPECT_EQ(loading.panelmg->currentIndex(), game::Loading::kLoadingPanel);
    EXPECT_TRUE(shown("/Loading/Screen"));
    EXPECT_FALSE(shown("/Canvas_Title"));
    EXPECT_EQ(picturesShown(), std::vector<std::string>{c.picture});
    EXPECT_EQ(text("/Loading/Screen/Hint"), loading.LoadingPanelHints[static_cast<std::size_t>(c.mission - 1)]);
    const std::string description = text("/Loading/Screen/Description");
    EXPECT_NE(description.find(entry.name), std::string::npos) << description;
    EXPECT_NE(description.find(entry.task), std::string::npos) << description;
    EXPECT_EQ(PlayerPref::Menu_Loading.get(), loading.LoadingSliderGlobal.get());

    run(2.9);
    const std::string loadLine = "Loading Level: " + std::to_string(c.mission);
    EXPECT_FALSE(log.contains(loadLine));
    EXPECT_EQ(PlayerPref::MissionNo, 1);
    EXPECT_EQ(PlayerPref::TotalEnemy, 10);

    run(0.2);
    EXPECT_EQ(log.count(loadLine), 1u);
    EXPECT_EQ(PlayerPref::MissionNo, c.mission);
    EXPECT_EQ(PlayerPref::LevelNo, c.mission);
    EXPECT_EQ(PlayerPref::TotalEnemy, c.kills);
    EXPECT_EQ(PlayerPref::MissionTask, entry.task);
    EXPECT_EQ(PlayerPref::IsDarkLevel, c.dark);
    ASSERT_TRUE(runUntilSceneChanges(1.0));
    EXPECT_EQ(scene(), c.scene);
    EXPECT_NE(find("GP_Manager"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Missions, MenuLoading,
                         ::testing::Values(MenuLoadCase{4, "Factory Yard", "Mission", 20, false},
                                           MenuLoadCase{3, "Chapel", "DarkMission", 20, true},
                                           MenuLoadCase{9, "City Square", "Mission", 50, false}));

TEST_F(MenuLoader, TheBarFollowsTheBackgroundLoadUntilTheSceneIsReplaced) {
    game::Loading& loading = *loader();
    const engine::Ref<engine::ProgressBar> bar = loading.LoadingSliderGlobal;
    loading.LoadLevel(1);
    while (!loading.async) runtime.step(frame);

    // The bar shows, each frame, how far the load had come by the end of the frame before; the
    // frame that replaces the scene destroys it.
    std::vector<float> shownValues;
    float progressBefore = loading.async->progress;
    for (int i = 0; i < 30 && firstLoader; ++i) {
        runtime.step(frame);
        if (!firstLoader) break;
        EXPECT_FLOAT_EQ(bar->value, progressBefore);
        shownValues.push_back(bar->value);
        progressBefore = loading.async->progress;
    }
    ASSERT_FALSE(firstLoader) << "the mission scene never replaced the menu";
    EXPECT_TRUE(std::is_sorted(shownValues.begin(), shownValues.end()));
    EXPECT_GE(std::set<float>(shownValues.begin(), shownValues.end()).size(), 2u) << "it fills in steps";
    // The menu's last frame drew the bar at what the load had reached when it was ready.
    EXPECT_GE(progressBefore, 0.9f);
    EXPECT_EQ(scene(), "Mission");
}

// A double tap, or a second mission chosen during the wait, changes nothing: the first mission's
// screen stays up and only it loads.
TEST_F(MenuLoader, ASecondRequestIsIgnoredWhileTheFirstIsOnItsWay) {
    game::Loading& loading = *loader();
    loading.LoadLevel(4);
    run(1.0);
    loading.LoadLevel(2);
    loading.LoadFromGame(7);
    EXPECT_EQ(picturesShown(), std::vector<std::string>{"Factory Yard"});
    EXPECT_EQ(text("/Loading/Screen/Hint"), loading.LoadingPanelHints[3]);
    run(2.1);
    loading.LoadLevel(2);
    ASSERT_TRUE(runUntilSceneChanges(1.0));
    EXPECT_EQ(log.count("Loading Level: 4"), 1u);
    EXPECT_FALSE(log.contains("Loading Level: 2"));
    EXPECT_FALSE(log.contains("Loading Level: 7"));
    EXPECT_EQ(PlayerPref::MissionNo, 4);
}

// After the last mission, or before the first, there is no mission: the request is refused before
// anything shows, so no loading screen is left up, and a real mission can still be chosen.
TEST_F(MenuLoader, AMissionOutsideTheCampaignIsRefusedAndLeavesTheMenuAsItWas) {
    game::Loading& loading = *loader();
    for (const int n : {10, 0, -1}) {
        SCOPED_TRACE(n);
        for (const bool fromGame : {false, true}) {
            fromGame ? loading.LoadFromGame(n) : loading.LoadLevel(n);
            EXPECT_TRUE(log.contains("No mission " + std::to_string(n) + " to load: the missions run from 1 to 9"));
            EXPECT_FALSE(shown("/Loading/Screen"));
            EXPECT_TRUE(shown("/Canvas_Title"));
            EXPECT_FALSE(loading.started_loading);
        }
    }
    run(4.0);
    EXPECT_EQ(scene(), "ZombieMenu");
    EXPECT_EQ(PlayerPref::MissionNo, 1);
    loading.LoadLevel(1);
    EXPECT_TRUE(shown("/Loading/Screen"));
}

// A mission scene that cannot be built leaves the menu in place: the screen closes, the shared
// state is the menu's again, and the player may choose once more.
TEST_F(MenuLoader, AMissionSceneThatFailsToLoadClosesTheScreen) {
    engine::SceneManager broken(runtime.world(), runtime.content(),
                                {{"Start", "scenes/Start.json"},
                                 {"ZombieMenu", "scenes/ZombieMenu.json"},
                                 {"Mission", "scenes/NoSuchMission.json"},
                                 {"DarkMission", "scenes/NoSuchMission.json"}});
    game::Loading& loading = *loader();
    loading.LoadLevel(2);
    run(3.5);
    EXPECT_TRUE(log.contains("Mission 2 did not load; the loading screen closes"));
    EXPECT_NE(find("/Loading"), nullptr);
    EXPECT_FALSE(shown("/Loading/Screen"));
    EXPECT_TRUE(shown("/Canvas_Title"));
    EXPECT_EQ(PlayerPref::MissionNo, 1);
    EXPECT_EQ(PlayerPref::TotalEnemy, 10);
    loading.LoadLevel(2);
    EXPECT_TRUE(shown("/Loading/Screen"));
}

// The title screen's button goes through the loader: mission 1 behind its screen.
TEST_F(MenuLoader, ThePlayButtonLoadsMissionOneBehindTheScreen) {
    find("/Canvas_Title/Play")->getComponent<engine::Button>()->click();
    EXPECT_TRUE(shown("/Loading/Screen"));
    EXPECT_EQ(picturesShown(), std::vector<std::string>{"Farm"});
    run(3.1);
    ASSERT_TRUE(runUntilSceneChanges(1.0));
    EXPECT_EQ(scene(), "Mission");
    EXPECT_EQ(PlayerPref::MissionTask, "Eleminate all Enemies in the first mission");
}

}  // namespace
}  // namespace menustest
