/*
 * Adds one to the shared kill count for each KillEnemy operation, without touching an enemy or the
 * manager.
 */
#include "game/missions/scripted_kill.h"

#include "engine/core/type_registry.h"
#include "game/state/player_pref.h"

namespace game {

void ScriptedKill::describe(engine::TypeBuilder<ScriptedKill>& type) {
    type.operation("KillEnemy", &ScriptedKill::KillEnemy);
}

void ScriptedKill::KillEnemy() { ++PlayerPref::KillEnemy; }

}  // namespace game
