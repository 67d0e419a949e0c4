#include "game/enemies/enemy_spawner.h"

#include "game/enemies/spawn_point_type.h"
#include "game/enemies/wave_manager.h"

namespace game {

void EnemySpawner::npcLost() {
    game::WaveManager* manager = WaveManager.get();
    if (!manager || !manager->enabled()) return;
    manager->killedNpcs += 1;
    // The manager runs its own next wave, so it outlives this spawner.
    if (manager->killedNpcs >= manager->NpcsToSpawn) manager->StartWave();
}

void EnemySpawner::describe(engine::TypeBuilder<EnemySpawner>& type) {
    type.field("WaveManager", &EnemySpawner::WaveManager);
    describeSpawnPoint(type);
    type.field("pauseSpawning", &EnemySpawner::pauseSpawning)
        .operation("UnregisterSpawnedNPC", &EnemySpawner::UnregisterSpawnedNPC);
}

}  // namespace game
