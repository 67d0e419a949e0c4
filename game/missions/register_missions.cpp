#include "game/missions/register_missions.h"

#include <array>

#include "engine/core/call_name.h"
#include "engine/core/type_registry.h"
#include "game/menus/menu_calls.h"
#include "game/missions/gp_manager.h"
#include "game/missions/mission_calls.h"
#include "game/player/player_calls.h"
#include "game/weapons/weapon_calls.h"

namespace game {
namespace {

// Everything the missions subsystem calls or sets by name.
constexpr std::array calledByName{
    mission_calls::GameCompleted,         mission_calls::TimeControll,  mission_calls::GameOver,
    mission_calls::ExtraTaskCompleteHide, mission_calls::checkClearArea, player_calls::LateHealthUpdatefrom_GPM,
    player_calls::ApplyDamage,            weapon_calls::ExplosionEffect, menu_calls::LoadFromGame,
};
constexpr std::array setByName{player_calls::minimumY, player_calls::maximumY};

}  // namespace

void registerMissionTypes() {
    engine::registerType<GP_manager>("GP_manager");
    engine::declareCalls(calledByName);
    engine::declareFields(setByName);
}

}  // namespace game
