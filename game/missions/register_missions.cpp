#include "game/missions/register_missions.h"

#include "engine/core/type_registry.h"
#include "game/missions/gp_manager.h"
#include "game/missions/scripted_kill.h"

namespace game {

void registerMissionTypes() {
    engine::registerType<GP_manager>("GP_manager");
    engine::registerType<ScriptedKill>("ScriptedKill");
}

}  // namespace game
