#pragma once
// The arithmetic of spawning and waves, over plain data: a wave record, the plan it gives each
// spawner, the wave-number cycle, the mission cap and the per-frame gate of a spawn point.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/field_codec.h"

namespace game {

using NpcTemplate = engine::Asset<engine::TemplateAsset>;

// One wave: four parallel columns, indexed by the spawner's place in its manager's list.
struct WaveColumns {
    std::vector<int> NpcCounts;          // creations of that spawner in the wave
    std::vector<int> NpcLoads;           // its maxActiveNpcs
    std::vector<float> NpcDelay;         // its spawnDelay
    std::vector<NpcTemplate> NpcTypes;   // its NPCPrefab

    static void describe(engine::StructBuilder<WaveColumns>& s) {
        s.field("NpcCounts", &WaveColumns::NpcCounts)
            .field("NpcLoads", &WaveColumns::NpcLoads)
            .field("NpcDelay", &WaveColumns::NpcDelay)
            .field("NpcTypes", &WaveColumns::NpcTypes);
    }
};
// The two managers' records have the same shape.
using ZombieSpawnData = WaveColumns;
using MultiDimensionalInt = WaveColumns;

// What one spawner is told for a wave.
struct SpawnerWave {
    NpcTemplate NPCPrefab;
    int NpcsToSpawn = 0;
    int maxActiveNpcs = 0;
    float spawnDelay = 0;
};

struct WavePlan {
    std::vector<SpawnerWave> spawners;
    int npcsToSpawn = 0;  // the wave's creations, all spawners together
};

// The plan of `wave` for `spawnerCount` spawners, or nothing with `error` saying which column is
// short: scene data is checked here rather than read past its end.
std::optional<WavePlan> planWave(const WaveColumns& wave, std::size_t spawnerCount, std::string& error);

// The wave after `waveNumber` (1-based; 0 before the first) among `waveCount` waves: the last one
// wraps to 1 and sets `wrapped`. A number past the table is left as it is.
int nextWaveNumber(int waveNumber, int waveCount, bool& wrapped);

// Whether the mission may have one more creation: `created` so far of `totalEnemy`.
bool missionAllowsCreation(int created, int totalEnemy);

// What a spawn point checks every frame before it creates.
struct SpawnGate {
    bool paused = false;
    int liveNpcs = 0;
    int maxActiveNpcs = 3;
    bool unlimitedSpawning = true;
    int spawnedNpcAmt = 0;
    int NpcsToSpawn = 5;
    double spawnTime = -1024;
    float spawnDelay = 30;
};

bool spawnIsDue(const SpawnGate& gate, double now);

}  // namespace game
