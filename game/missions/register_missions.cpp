/*
 * Enters the mission components in the engine's type registry under text names, then declares the
 * calls and fields this subsystem reaches by name. The two arrays also hold names owned by the
 * player, weapons and menus, because they list what the missions code uses and not what it
 * provides.
 */
#include "game/missions/register_missions.h"

#include <array>

#include "engine/core/call_name.h"
#include "engine/core/type_registry.h"
#include "game/menus/menu_calls.h"
#include "game/missions/flythrough_camera_controller.h"
#include "game/missions/gp_animation.h"
#include "game/missions/gp_manager.h"
#include "game/missions/intro_calls.h"
#include "game/missions/level_atmosphere.h"
#include "game/missions/level_mission_info.h"
#include "game/missions/level_zombie_info.h"
#include "game/missions/move_pointout.h"
#include "game/missions/player_angle.h"
#include "game/missions/skip.h"
#include "game/missions/start_level_info.h"
#include "game/missions/typewriter.h"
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
    player_calls::setrotation,
};
// LevelZombieInfo writes the movement flag, both speeds and the horizontal look limits through
// these names. A field newly set by name from this subsystem belongs in this list too.
constexpr std::array setByName{player_calls::minimumY,     player_calls::maximumY,      intro_calls::IsCanMove,
                                intro_calls::IsFlyCamActive, intro_calls::walkSpeed,      intro_calls::sprintSpeed,
                                intro_calls::lookMinimumX,   intro_calls::lookMaximumX};

}  // namespace

// The strings must match the receivers in the call names: GameCompleted, for one, is addressed to
// "GP_manager", so renaming a type here means changing its call names as well.
void registerMissionTypes() {
    engine::registerType<GP_manager>("GP_manager");
    engine::registerType<LevelZombieInfo>("LevelZombieInfo");
    engine::registerType<LevelAtmosphere>("LevelAtmosphere");
    engine::registerType<LevelMissionInfo>("LevelMissionInfo");
    engine::registerType<PlayerAngle>("PlayerAngle");
    engine::registerType<Typewriter>("Typewriter");
    engine::registerType<FlythroughCameraController>("FlythroughCameraController");
    engine::registerType<Skip>("Skip");
    engine::registerType<StartLevel_info>("StartLevel_info");
    // Declared in the same header as StartLevel_info, but a component of its own with its own
    // entry.
    engine::registerType<StartInfoSkipper>("StartInfoSkipper");
    engine::registerType<GP_animation>("GP_animation");
    engine::registerType<MovePointout>("MovePointout");
    // Declaring a call does not register its receiver: checkClearArea is addressed to "Target",
    // which has no entry above.
    engine::declareCalls(calledByName);
    engine::declareFields(setByName);
}

}  // namespace game
