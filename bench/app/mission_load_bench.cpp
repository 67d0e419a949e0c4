// Loading the mission scene headless: objects from content, the player rig, the heads-up
// display and the level, and the first frame, in which the level's navigation mesh is built
// (from the cache after the first load, as a replay or next mission would).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/runtime.h"
#include "engine/nav/nav_system.h"
#include "game/missions/intro_skip.h"

namespace {

RuntimeOptions options() {
    RuntimeOptions o;
    o.contentRoot = ZED_CONTENT_DIR;
    o.storeFile = std::filesystem::temp_directory_path() / "zedline-bench-settings.db";
    return o;
}

bool loadMission(Runtime& runtime, benchmark::State& state) {
    if (!runtime.scenes().loadNow(2).empty()) {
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

// The first load of a run: content files parsed and the navigation mesh built from scratch.
void BM_LoadMissionSceneFirstTime(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Runtime runtime(options());
        state.ResumeTiming();
        if (!loadMission(runtime, state)) return;
    }
}
BENCHMARK(BM_LoadMissionSceneFirstTime)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadMissionScene(benchmark::State& state) {
    Runtime runtime(options());
    for (auto _ : state) {
        if (!loadMission(runtime, state)) return;
        benchmark::DoNotOptimize(runtime.world().objectCount());
    }
    state.counters["objects"] = static_cast<double>(runtime.world().objectCount());
}
BENCHMARK(BM_LoadMissionScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
