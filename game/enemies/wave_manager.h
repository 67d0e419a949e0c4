#pragma once
// The older endless waves: drives its EnemySpawners from the wave table and cycles through the
// waves for as long as the spawners report kills.
#include <vector>

#include "game/enemies/wave_cycle.h"

namespace game {

class EnemySpawner;

class WaveManager : public WaveCycle {
public:
    std::vector<engine::Ref<EnemySpawner>> NpcSpawners;
    int NpcsToSpawn = 0;
    int killedNpcs = 0;

    void onStart() override;

    static void describe(engine::TypeBuilder<WaveManager>& type);

private:
    std::size_t spawnerCount() const override { return NpcSpawners.size(); }
    void resetWaveCounters() override { killedNpcs = NpcsToSpawn = 0; }
    void setWaveTotal(int total) override { NpcsToSpawn = total; }
    void prepareSpawner(std::size_t index, const SpawnerWave& wave) override;
    void releaseSpawners() override;
};

}  // namespace game
