/*
 * Advances the zombie waves from spawner events rather than by polling. Each creation or loss
 * raises a wave counter and a mission counter, and these decide when to pause the spawners, start
 * the next wave or announce the end. Wave counters restart with every preparation, while mission
 * counters are zeroed only at start.
 */
#include "game/enemies/zombie_wave_manager.h"

#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/enemies/wave_cycle_type.h"
#include "game/enemies/zombie_spawner.h"

namespace game {
namespace {
constexpr float kAutoStartDelay = 1.0f;
// Both invoke and the registration in describe take the name from here, so they cannot drift
// apart.
constexpr std::string_view kStartNewWave = "StartNewWave";
}  // namespace

void ZombieWaveManager::onStart() {
    findPlayerAndAddSource();
    spawnedNpcs = killedNpcs = totalSpawnedNpcs = totalKilledNpcs = 0;
    const std::string& name = object().name();
    engine::log("Start " + name + "  " + std::to_string(NpcSpawners.size()));
    // The listeners hold this reference and test it on each event, so one raised after the manager
    // is gone does nothing.
    const engine::Ref<ZombieWaveManager> self(this);
    for (const auto& entry : NpcSpawners) {
        ZombieSpawner* spawner = entry.get();
        if (!spawner) continue;
        spawner->OnEnemyKilled.addListener([self](const engine::Value&) {
            if (ZombieWaveManager* manager = self.get()) manager->npcKilled();
        });
        spawner->OnEnemySpawned.addListener([self](const engine::Value&) {
            if (ZombieWaveManager* manager = self.get()) manager->npcSpawned();
        });
        engine::log("spawner " + spawner->object().name() + "  " + engine::formatPlain(spawner->pauseSpawning()));
        engine::log("Start paused" + name + " " + spawner->object().name());
        // PauseSpawning is false by default, so without this a spawner could create before the
        // first wave is prepared.
        spawner->setPauseSpawning(true);
    }
    // Without autoStart the waves wait for StartWave, StartNewWave, StartInSecs or
    // DoActivateTrigger to be called.
    if (autoStart) invoke(kStartNewWave, kAutoStartDelay);
}

// Delays only the call; the wave's own warm-up still follows.
void ZombieWaveManager::StartInSecs(float secs) { invoke(kStartNewWave, secs); }

void ZombieWaveManager::DoActivateTrigger() {
    engine::log("Wave manager " + object().name() + "  DoActivateTrigger");
    StartWave();
}

void ZombieWaveManager::npcSpawned() {
    ++spawnedNpcs;
    ++totalSpawnedNpcs;
    // With waves of 10 and TotalEnemies at 25, the third wave is paused after 5 creations.
    if (spawnedNpcs >= npcsToSpawn || totalSpawnedNpcs >= TotalEnemies) pauseAll(true);
}

void ZombieWaveManager::npcKilled() {
    // Characters removed without dying count too, since the spawner raises the same event for
    // them.
    ++killedNpcs;
    ++totalKilledNpcs;
    // Tested first, so the mission's final kill ends the waves even when it also completes a wave.
    if (totalKilledNpcs >= TotalEnemies)
        onWavesEnd.invoke();
    else if (killedNpcs >= npcsToSpawn)
        StartWave();
}

// The mission totals are left alone because they span the waves.
void ZombieWaveManager::resetWaveCounters() { killedNpcs = npcsToSpawn = spawnedNpcs = 0; }

void ZombieWaveManager::prepareSpawner(std::size_t index, const SpawnerWave& wave) {
    ZombieSpawner* spawner = NpcSpawners[index].get();
    if (!spawner) return;
    spawner->NPCPrefab = wave.NPCPrefab;
    spawner->NpcsToSpawn = wave.NpcsToSpawn;
    spawner->maxActiveNpcs = wave.maxActiveNpcs;
    spawner->spawnDelay = wave.spawnDelay;
    spawner->setPauseSpawning(true);
    // With unlimitedSpawning off, the gate compares this with NpcsToSpawn. A 5 left from the last
    // wave would block a new quota of 4 entirely.
    spawner->spawnedNpcAmt = 0;
    spawner->huntPlayer = true;
    spawner->unlimitedSpawning = false;
}

void ZombieWaveManager::pauseAll(bool pause) {
    for (const auto& entry : NpcSpawners)
        if (ZombieSpawner* spawner = entry.get()) spawner->setPauseSpawning(pause);
}

void ZombieWaveManager::describe(engine::TypeBuilder<ZombieWaveManager>& type) {
    type.field("NpcSpawners", &ZombieWaveManager::NpcSpawners);
    describeWaveCycle(type);
    type.field("timeBetweenWaves", &ZombieWaveManager::timeBetweenWaves)
        .field("autoStart", &ZombieWaveManager::autoStart)
        .field("TotalEnemies", &ZombieWaveManager::TotalEnemies)
        .field("onWavesEnd", &ZombieWaveManager::onWavesEnd)
        .operation("StartWave", &ZombieWaveManager::StartWave)
        .operation(std::string(kStartNewWave), &ZombieWaveManager::StartNewWave)
        .operation("StartInSecs", &ZombieWaveManager::StartInSecs)
        .operation("DoActivateTrigger", &ZombieWaveManager::DoActivateTrigger);
}

}  // namespace game
