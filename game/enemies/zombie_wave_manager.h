#pragma once
// The zombie mode's waves: drives its ZombieSpawners from the wave table, counts the wave's and
// the mission's creations and kills from their events, and ends the waves at TotalEnemies kills.
#include <vector>

#include "engine/ui/ui_event.h"
#include "game/enemies/wave_cycle.h"

namespace game {

class ZombieSpawner;

class ZombieWaveManager : public WaveCycle {
public:
    std::vector<engine::Ref<ZombieSpawner>> NpcSpawners;
    float timeBetweenWaves = 3;  // not read: the pause before a later wave is fixed
    bool autoStart = true;
    int TotalEnemies = 0;
    int npcsToSpawn = 0;
    int spawnedNpcs = 0;
    int killedNpcs = 0;
    int totalSpawnedNpcs = 0;
    int totalKilledNpcs = 0;
    engine::UiEvent onWavesEnd;

    void onStart() override;

    void StartNewWave() { StartWave(); }
    void StartInSecs(float secs);
    void DoActivateTrigger();

    // From the spawners' events.
    void npcSpawned();
    void npcKilled();

    static void describe(engine::TypeBuilder<ZombieWaveManager>& type);

private:
    std::size_t spawnerCount() const override { return NpcSpawners.size(); }
    void resetWaveCounters() override;
    void setWaveTotal(int total) override { npcsToSpawn = total; }
    void prepareSpawner(std::size_t index, const SpawnerWave& wave) override;
    void releaseSpawners() override { pauseAll(false); }
    void pauseAll(bool pause);
};

}  // namespace game
