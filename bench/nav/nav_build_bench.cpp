// Building the bench level's mesh from triangles, and loading it back from cached bytes.
#include <benchmark/benchmark.h>

#include "bench/nav/bench_level.h"

namespace {

// The level and settings are made before the loop, so the timing covers just the build. polygons
// is overwritten on each pass and ends up holding the last build's count.
void BM_BuildNavMesh(benchmark::State& state) {
    const engine::NavGeometry level = navbench::benchLevel();
    const engine::NavBuildSettings settings = navbench::benchSettings();
    int polygons = 0;
    for (auto _ : state) {
        engine::NavBuildResult built = engine::NavMesh::build(level, settings);
        // SkipWithError does not leave the loop body, so the next line still has to allow for a
        // null mesh.
        if (!built) state.SkipWithError(built.error.c_str());
        polygons = built.mesh ? built.mesh->polygonCount() : 0;
        benchmark::DoNotOptimize(built.mesh);
    }
    state.counters["triangles"] = static_cast<double>(level.indices.size() / 3);
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildNavMesh)->Unit(benchmark::kMillisecond);

void BM_LoadCachedNavMesh(benchmark::State& state) {
    // Fetched outside the loop, so making the mesh is not counted as loading it.
    const auto& mesh = navbench::benchMesh();
    for (auto _ : state) {
        engine::NavBuildResult loaded = engine::NavMesh::fromData(mesh->data(), mesh->settings());
        benchmark::DoNotOptimize(loaded.mesh);
    }
    state.counters["bytes"] = static_cast<double>(mesh->data().size());
}
BENCHMARK(BM_LoadCachedNavMesh)->Unit(benchmark::kMillisecond);

}  // namespace
