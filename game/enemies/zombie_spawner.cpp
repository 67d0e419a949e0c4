/*
 * Adds logging and type registration to the shared spawn point. The base's frame update calls
 * Spawn when the gate allows it, and createNpc then raises OnEnemySpawned through npcCreated.
 */
#include "game/enemies/zombie_spawner.h"

#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "game/enemies/spawn_point_type.h"
#include "game/enemies/zombie_wave_manager.h"
#include "game/state/player_pref.h"

namespace game {

void ZombieSpawner::setPauseSpawning(bool pause) {
    engine::log("Setting pause " + engine::formatPlain(pause));
    // Holds back new creations only: the base still counts live characters and reports losses
    // while paused.
    PauseSpawning = pause;
}

void ZombieSpawner::Spawn(const NpcTemplate& NpcPrefab) {
    // Said only when a creation follows: a spawner held at the mission's cap would say it every frame.
    if (!missionAllowsCreation(PlayerPref::Total_Enemy_Instantitale, PlayerPref::TotalEnemy) || NpcPrefab.empty()) return;
    // The number logged is the count before this creation, so the mission's first shows 0.
    engine::log("Spawning enemy " + NpcPrefab.name + " " + std::to_string(PlayerPref::Total_Enemy_Instantitale) + " " +
                std::to_string(PlayerPref::TotalEnemy));
    // If this fails, spawnTime is unchanged and the next frame tries again.
    createNpc(NpcPrefab);
}

void ZombieSpawner::describe(engine::TypeBuilder<ZombieSpawner>& type) {
    type.field("WaveManager", &ZombieSpawner::WaveManager);
    describeSpawnPoint(type);
    type.field("PauseSpawning", &ZombieSpawner::PauseSpawning)
        .field("OnEnemySpawned", &ZombieSpawner::OnEnemySpawned)
        .field("OnEnemyKilled", &ZombieSpawner::OnEnemyKilled)
        .operation("UnregisterSpawnedNPC", &ZombieSpawner::UnregisterSpawnedNPC);
}

}  // namespace game
