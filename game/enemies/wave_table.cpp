/*
 * Decides what a wave holds, which wave is next and when a creation may happen, from the arguments
 * alone. Callers keep the state and pass in the time, so equal inputs give equal answers.
 */
#include "game/enemies/wave_table.h"

namespace game {
namespace {

template <class Column>
bool covers(const Column& column, std::size_t spawnerCount, const char* name, std::string& error) {
    // A longer column is accepted, and its extra entries are not read.
    if (column.size() >= spawnerCount) return true;
    error = std::string(name) + " has " + std::to_string(column.size()) + " entries for " +
            std::to_string(spawnerCount) + " spawners";
    return false;
}

}  // namespace

std::optional<WavePlan> planWave(const WaveColumns& wave, std::size_t spawnerCount, std::string& error) {
    // Stops at the first short column, so the error names just that one.
    if (!covers(wave.NpcTypes, spawnerCount, "NpcTypes", error) ||
        !covers(wave.NpcCounts, spawnerCount, "NpcCounts", error) ||
        !covers(wave.NpcLoads, spawnerCount, "NpcLoads", error) ||
        !covers(wave.NpcDelay, spawnerCount, "NpcDelay", error))
        return std::nullopt;
    WavePlan plan;
    plan.spawners.reserve(spawnerCount);
    for (std::size_t i = 0; i < spawnerCount; ++i) {
        plan.spawners.push_back({wave.NpcTypes[i], wave.NpcCounts[i], wave.NpcLoads[i], wave.NpcDelay[i]});
        // Counts of 4, 2 and 3 give a wave total of 9.
        plan.npcsToSpawn += wave.NpcCounts[i];
    }
    return plan;
}

int nextWaveNumber(int waveNumber, int waveCount, bool& wrapped) {
    wrapped = false;
    // With 3 waves, 0 gives 1, 2 gives 3, 3 wraps to 1, and 5 stays 5 for the caller to reject.
    if (waveNumber > waveCount) return waveNumber;
    if (waveNumber == waveCount) {
        wrapped = true;
        return 1;
    }
    return waveNumber + 1;
}

// The mission completes at `totalEnemy` kills, so that many creations must be allowed.
bool missionAllowsCreation(int created, int totalEnemy) { return created < totalEnemy; }

bool spawnIsDue(const SpawnGate& gate, double now) {
    // The live limit holds even with unlimitedSpawning, which lifts only the quota below.
    if (gate.paused || gate.liveNpcs >= gate.maxActiveNpcs) return false;
    if (!gate.unlimitedSpawning && gate.spawnedNpcAmt >= gate.NpcsToSpawn) return false;
    // A creation at 10 with a delay of 30 makes the next one due just after 40.
    return now > gate.spawnTime + gate.spawnDelay;
}

}  // namespace game
