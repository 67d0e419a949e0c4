/*
 * Connects the wave cycle to a list of EnemySpawners. The first wave starts with the component;
 * each spawner then receives its row of the plan while paused, and all are let go together when
 * the countdown ends.
 */
#include "game/enemies/wave_manager.h"

#include <string>

#include "engine/core/log.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/wave_cycle_type.h"

namespace game {

void WaveManager::onStart() {
    // Comes first because the wave sequence uses the sound source and the player found here.
    findPlayerAndAddSource();
    StartWave();
}

void WaveManager::prepareSpawner(std::size_t index, const SpawnerWave& wave) {
    engine::log("wave no  t ty[e    =  " + std::to_string(index) + "   " + std::to_string(NpcSpawners.size()));
    // The index is in range because the plan has one row per list entry; an entry whose spawner is
    // gone is skipped.
    EnemySpawner* spawner = NpcSpawners[index].get();
    if (!spawner) return;
    spawner->NPCPrefab = wave.NPCPrefab;
    spawner->NpcsToSpawn = wave.NpcsToSpawn;
    spawner->maxActiveNpcs = wave.maxActiveNpcs;
    spawner->spawnDelay = wave.spawnDelay;
    spawner->pauseSpawning = true;
    spawner->spawnedNpcAmt = 0;
    spawner->huntPlayer = true;
    spawner->unlimitedSpawning = false;
}

void WaveManager::releaseSpawners() {
    for (const auto& entry : NpcSpawners)
        if (EnemySpawner* spawner = entry.get()) spawner->pauseSpawning = false;
}

void WaveManager::describe(engine::TypeBuilder<WaveManager>& type) {
    type.field("NpcSpawners", &WaveManager::NpcSpawners);
    describeWaveCycle(type);
    type.operation("StartWave", &WaveManager::StartWave);
}

}  // namespace game
