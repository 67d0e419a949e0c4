// Path queries between random points of the bench level, as spawners and hunters ask them.
#include <benchmark/benchmark.h>

#include "bench/nav/bench_level.h"

namespace {

void BM_CalculatePath(benchmark::State& state) {
    const auto& mesh = *navbench::benchMesh();
    navbench::PointSource points(7);
    std::vector<std::pair<engine::Vec3, engine::Vec3>> pairs;
    // The pairs are drawn before the loop, so the timing leaves out point picking.
    for (int i = 0; i < 256; ++i) pairs.emplace_back(points.next(mesh), points.next(mesh));
    std::size_t i = 0;
    for (auto _ : state) {
        // i counts on without limit and the remainder wraps it: query 256 asks pair 0 again.
        const auto& [from, to] = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(mesh.calculatePath(from, to));
    }
}
BENCHMARK(BM_CalculatePath)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
    const auto& mesh = *navbench::benchMesh();
    navbench::PointSource points(11);
    std::vector<engine::Vec3> probes;
    // Moves the probe about 1.06 m off its mesh point (the root of 0.09 + 1 + 0.04), which is
    // inside the 2.0 given to samplePosition below.
    for (int i = 0; i < 256; ++i) probes.push_back(points.next(mesh) + engine::Vec3{0.3f, 1.0f, -0.2f});
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.samplePosition(probes[i++ % probes.size()], 2.0f));
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

}  // namespace
