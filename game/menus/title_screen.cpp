/*
 * Starts mission 1 through the scene's Loading component, or by loading a scene index directly
 * when there is none.
 */
#include "game/menus/title_screen.h"

#include "engine/core/log.h"
#include "engine/core/scene_director.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "game/menus/loading.h"
#include "game/state/player_pref.h"

namespace game {

void TitleScreen::describe(engine::TypeBuilder<TitleScreen>& type) {
    type.field("missionScene", &TitleScreen::missionScene).operation("StartMission", &TitleScreen::StartMission);
}

void TitleScreen::StartMission() {
    // Set ahead of both paths, because the direct load does not go through copyMissionDescription.
    PlayerPref::MissionNo = 1;
    PlayerPref::LevelNo = 1;
    if (Loading* loading = world().findComponent<Loading>()) return loading->LoadLevel(1);
    if (engine::SceneDirector* scenes = world().sceneDirector()) scenes->load(missionScene);
}

}  // namespace game
