/*
 * Takes one mission request at a time from LoadLevel or LoadFromGame to a background scene load.
 * Both pass acceptRequest, fill the screen and start a timed sequence that ends in LoadInner; they
 * differ in how the screen is opened. onUpdate then moves the bar, and closeAfterFailedLoad undoes
 * the request if the load fails. The members started_loading, async and is_open_scene mark how far
 * a request has come, and a failure clears all three so that a new one can start.
 */
#include "game/menus/loading.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/kits/panel_manager.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/text.h"
#include "game/menus/mission_description.h"
#include "game/state/player_pref.h"

namespace game {

void Loading::describe(engine::TypeBuilder<Loading>& type) {
    type.field("LoadingPanelsprites", &Loading::LoadingPanelsprites)
        .field("LoadingPanelHints", &Loading::LoadingPanelHints)
        .field("LoadingPanelBG", &Loading::LoadingPanelBG)
        .field("LoadingPanelHint", &Loading::LoadingPanelHint)
        .field("LoadingPanelDescription", &Loading::LoadingPanelDescription)
        .field("LoadingSliderGlobal", &Loading::LoadingSliderGlobal)
        .field("panelmg", &Loading::panelmg)
        .operation("LoadLevel", &Loading::LoadLevel)
        .operation("LoadFromGame", &Loading::LoadFromGame);
}

void Loading::LoadLevel(int n) {
    const missions::MissionEntry* mission = acceptRequest(n);
    if (!mission) return;
    if (engine::PanelManager* panels = panelmg.get()) {
        // Read before the loading panel opens, so a failed load can go back to the panel the
        // player came from.
        panelBeforeLoading_ = panels->currentIndex();
        panels->openPanel(kLoadingPanel);
    }
    // onUpdate reads the bar from this shared reference, so it has to be set before the load
    // starts.
    PlayerPref::Menu_Loading = LoadingSliderGlobal;
    showMission(*mission);
    startSequence(loadAfterWait(n), "LoadInner");
}

void Loading::LoadFromGame(int n) {
    const missions::MissionEntry* mission = acceptRequest(n);
    if (!mission) return;
    if (engine::SceneObject* screen = loadingScreen()) screen->setActive(true);
    PlayerPref::Menu_Loading = LoadingSliderGlobal;
    showMission(*mission);
    startSequence(loadAfterWait(n), "LoadInner");
}

// The guard comes with the request, not after the wait, so a second tap cannot change the
// screen of the mission already on its way; a number outside the campaign is refused before
// anything is shown, so no screen is left up for a mission that does not exist.
const missions::MissionEntry* Loading::acceptRequest(int n) {
    if (started_loading) return nullptr;
    const missions::MissionEntry* mission = missions::findMission(n);
    if (!mission) {
        engine::logError("No mission " + std::to_string(n) + " to load: the missions run from 1 to " +
                         std::to_string(missions::kMissionCount));
        return nullptr;
    }
    started_loading = true;
    return mission;
}

void Loading::showMission(const missions::MissionEntry& mission) {
    // Missions count from 1 and the lists from 0: mission 3 shows picture 2. A mission beyond the
    // end of the hint list gets an empty hint.
    const auto index = static_cast<std::size_t>(mission.number - 1);
    for (std::size_t i = 0; i < LoadingPanelsprites.size(); ++i)
        if (engine::SceneObject* picture = LoadingPanelsprites[i].get()) picture->setActive(i == index);
    if (engine::Text* hint = LoadingPanelHint.get())
        hint->setText(index < LoadingPanelHints.size() ? LoadingPanelHints[index] : std::string());
    if (engine::Text* description = LoadingPanelDescription.get()) description->setText(loadingDescription(mission));
    if (engine::ProgressBar* bar = LoadingSliderGlobal.get()) bar->setValue(0.0f);
}

engine::SceneObject* Loading::loadingScreen() const {
    engine::SceneObject* background = LoadingPanelBG.get();
    engine::SceneObject* parent = background ? background->parent() : nullptr;
    return parent ? parent->parent() : nullptr;
}

engine::Sequence Loading::loadAfterWait(int n) {
    co_await engine::wait::RealSeconds{kWaitSeconds};
    LoadInner(n);
}

void Loading::LoadInner(int n) {
    // The number alone crossed the wait, so the entry is looked up again; a load already present
    // in async is not replaced.
    const missions::MissionEntry* mission = missions::findMission(n);
    if (!mission || async) return;
    engine::log("Loading Level: " + std::to_string(n));
    // Has to come before copyMissionDescription, which overwrites MissionNo; a failed load
    // restores the mission from this number.
    missionBefore_ = PlayerPref::MissionNo;
    copyMissionDescription(*mission);
    is_open_scene = true;
    if (engine::SceneDirector* scenes = world().sceneDirector())
        async = scenes->loadInBackground(missionSceneIndex(*mission));
    if (!async) {
        // With no scene director, or no load returned by it, a progress already marked done and
        // failed stands in, so onUpdate closes the screen by the same path as a real failure.
        auto none = std::make_shared<engine::LoadProgress>();
        none->done = none->failed = true;
        async = std::move(none);
    }
}

void Loading::onUpdate() {
    if (!is_open_scene || !async) return;
    if (engine::ProgressBar* bar = PlayerPref::Menu_Loading.get()) bar->setValue(async->progress);
    if (async->failed) closeAfterFailedLoad();
}

// The scene is still the one the request came from: it gets its own mission back, the screen
// goes, and the player may choose again.
void Loading::closeAfterFailedLoad() {
    // Logged before the restore below, while MissionNo still names the mission that failed.
    engine::logError("Mission " + std::to_string(PlayerPref::MissionNo) + " did not load; the loading screen closes");
    if (const missions::MissionEntry* before = missions::findMission(missionBefore_)) copyMissionDescription(*before);
    if (engine::PanelManager* panels = panelmg.get()) {
        if (panelBeforeLoading_ >= 0) panels->openPanel(panelBeforeLoading_);
    } else if (engine::SceneObject* screen = loadingScreen()) {
        screen->setActive(false);
    }
    // All three must be cleared: LoadInner returns while async is set, and acceptRequest refuses
    // while started_loading is true.
    async.reset();
    is_open_scene = false;
    started_loading = false;
}

}  // namespace game
