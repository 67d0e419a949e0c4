#include "game/missions/start_level_info.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/state/player_pref.h"

namespace game {
namespace {

// The first-mission panel answers to a number no mission has, so every mission shows the other.
constexpr int kLevelOneInfoMission = 200;

}  // namespace

void StartLevel_info::describe(engine::TypeBuilder<StartLevel_info>& t) {
    t.field("Level_One_info", &StartLevel_info::Level_One_info).field("other_level_info", &StartLevel_info::other_level_info);
}

void StartLevel_info::onCreate() {
    engine::log("PlayerPref.LevelNo   out" + std::to_string(PlayerPref::LevelNo));
    const engine::Ref<engine::SceneObject>& panel =
        PlayerPref::MissionNo == kLevelOneInfoMission ? Level_One_info : other_level_info;
    if (panel) panel->setActive(true);
}

void StartInfoSkipper::describe(engine::TypeBuilder<StartInfoSkipper>& t) { t.field("onSkip", &StartInfoSkipper::onSkip); }

void StartInfoSkipper::onCreate() { onSkip.invoke(); }

}  // namespace game
