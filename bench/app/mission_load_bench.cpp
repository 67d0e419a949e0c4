// Loading a mission headless, from the load call to the first playable frame: objects from
// content, the player rig, the heads-up display and the level, and the first frame, in which the
// level's navigation mesh is read from the meshes the build baked (or built, or taken from memory
// when a replay or the next mission loads it again).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/runtime.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/nav_system.h"
#include "game/menus/mission_description.h"
#include "game/missions/intro_skip.h"
#include "game/state/mission_table.h"

namespace {

RuntimeOptions options(bool shippedMeshes) {
    RuntimeOptions o;
    o.contentRoot = ZED_CONTENT_DIR;
    o.storeInMemory = true;
    if (shippedMeshes) o.shippedNavCache = ZED_NAV_CACHE_DIR;
    return o;
}

const game::missions::MissionEntry& missionOf(const benchmark::State& state) {
    return *game::missions::findMission(static_cast<int>(state.range(0)));
}

// As the loader leaves it: the mission's description in the shared state, then its scene.
bool loadMission(Runtime& runtime, const game::missions::MissionEntry& mission, benchmark::State& state) {
    game::copyMissionDescription(mission);
    if (!runtime.scenes().loadNow(game::missionSceneIndex(mission)).empty()) {
        state.SkipWithError("the mission scene did not load");
        return false;
    }
    game::skipIntro(runtime.world());
    runtime.step(1.0 / 60.0);
    const engine::NavSystem* nav = engine::NavSystem::of(runtime.world());
    if (!nav || !nav->navMesh()) {
        state.SkipWithError("no navigation mesh after the first frame");
        return false;
    }
    return true;
}

const engine::NavMeshCache::Counts& meshCounts(Runtime& runtime) {
    return runtime.world().findComponent<engine::NavMeshBaker>(true)->runCache().counts();
}

// The first load of each mission after a fresh install: a new process's state (a new runtime, no
// mesh in memory), the meshes the build baked beside the game.
void BM_FirstLoadOfMission(benchmark::State& state) {
    const game::missions::MissionEntry& mission = missionOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        engine::NavMeshBaker::clearRunCaches();
        Runtime runtime(options(true));
        state.ResumeTiming();
        if (!loadMission(runtime, mission, state)) return;
        state.PauseTiming();
        const engine::NavMeshCache::Counts& counts = meshCounts(runtime);
        if (counts.builds != 0 || counts.shippedHits != 1) {
            state.SkipWithError("the level's mesh was not read from the baked meshes (stale? run the build)");
            return;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstLoadOfMission)->DenseRange(1, game::missions::kMissionCount)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same with no baked meshes: the first load builds the level's mesh.
void BM_FirstLoadWithoutBakedMeshes(benchmark::State& state) {
    const game::missions::MissionEntry& mission = missionOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        engine::NavMeshBaker::clearRunCaches();
        Runtime runtime(options(false));
        state.ResumeTiming();
        if (!loadMission(runtime, mission, state)) return;
    }
}
BENCHMARK(BM_FirstLoadWithoutBakedMeshes)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// A replay or the next mission: files and mesh already in memory.
void BM_LoadMissionAgain(benchmark::State& state) {
    const game::missions::MissionEntry& mission = missionOf(state);
    Runtime runtime(options(true));
    if (!loadMission(runtime, mission, state)) return;
    for (auto _ : state) {
        if (!loadMission(runtime, mission, state)) return;
        benchmark::DoNotOptimize(runtime.world().objectCount());
    }
    state.counters["objects"] = static_cast<double>(runtime.world().objectCount());
}
BENCHMARK(BM_LoadMissionAgain)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
