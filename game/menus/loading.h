#pragma once
// The loader of a mission, on the main menu and in the mission scenes: shows the loading screen
// with the mission's picture, hint and description, waits 3 s of real time, copies the mission's
// description into the shared state and loads its scene in the background while the bar fills.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_director.h"
#include "game/state/mission_table.h"

namespace engine {
class PanelManager;
class ProgressBar;
class Text;
}  // namespace engine

namespace game {

class Loading : public engine::Component {
public:
    // Waited in real time, so a paused mission still loads.
    static constexpr double kWaitSeconds = 3.0;
    // The menu's panel that is the loading screen.
    static constexpr int kLoadingPanel = 5;

    // One picture per mission (objects under the background, one shown at a time).
    std::vector<engine::Ref<engine::SceneObject>> LoadingPanelsprites;
    std::vector<std::string> LoadingPanelHints;
    // In the mission scenes its grandparent is the loading screen.
    engine::Ref<engine::SceneObject> LoadingPanelBG;
    engine::Ref<engine::Text> LoadingPanelHint;
    engine::Ref<engine::Text> LoadingPanelDescription;
    engine::Ref<engine::ProgressBar> LoadingSliderGlobal;
    // The menu's panels; unset in the mission scenes.
    engine::Ref<engine::PanelManager> panelmg;
    std::shared_ptr<const engine::LoadProgress> async;
    bool is_open_scene = false;
    // Set by the first request; any further one is ignored.
    bool started_loading = false;

    void LoadLevel(int n);
    void LoadFromGame(int n);

    void onUpdate() override;

    static void describe(engine::TypeBuilder<Loading>& type);

private:
    const missions::MissionEntry* acceptRequest(int n);
    void showMission(const missions::MissionEntry& mission);
    engine::SceneObject* loadingScreen() const;
    engine::Sequence loadAfterWait(int n);
    void LoadInner(int n);
    void closeAfterFailedLoad();

    int panelBeforeLoading_ = -1;
    int missionBefore_ = 0;
};

}  // namespace game
