// One frame of the world loop with many live components: frame hooks, calls scheduled by name,
// and timed sequences.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_components.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Steps one frame per iteration over state.range(0) objects, each with one T, and checks that
// the tally field `done` grew by one per object per frame.
template <class T, class Configure>
void runFrames(benchmark::State& state, std::int64_t bench::Tally::*done, Configure configure) {
    bench::registerBenchTypes();
    engine::World world;
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i) {
        engine::SceneObject& object = world.createObject("Walker " + std::to_string(i));
        configure(object.addComponent<T>());
    }
    // The first frame runs the start hooks; the timed frames are the steady state.
    world.step(kFrame);

    bench::resetTally();
    for (auto _ : state) {
        world.step(kFrame);
        benchmark::ClobberMemory();
    }
    const auto frames = static_cast<std::int64_t>(state.iterations());
    if (bench::tally().*done != frames * count) state.SkipWithError("not every component did its work each frame");
    state.SetItemsProcessed(frames * count);
    state.counters["per_frame"] =
        benchmark::Counter(static_cast<double>(bench::tally().*done), benchmark::Counter::kAvgIterations);
}

void BM_FrameUpdate(benchmark::State& state) {
    runFrames<bench::BenchMover>(state, &bench::Tally::updates, [](bench::BenchMover& m) { m.speed = 2.0f; });
}
BENCHMARK(BM_FrameUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameRepeatingCalls(benchmark::State& state) {
    runFrames<bench::BenchTicker>(state, &bench::Tally::calls, [](bench::BenchTicker& t) { t.rearm = false; });
}
BENCHMARK(BM_FrameRepeatingCalls)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameRearmedCalls(benchmark::State& state) {
    runFrames<bench::BenchTicker>(state, &bench::Tally::calls, [](bench::BenchTicker& t) { t.rearm = true; });
}
BENCHMARK(BM_FrameRearmedCalls)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameSequences(benchmark::State& state) {
    runFrames<bench::BenchSequencer>(state, &bench::Tally::resumes, [](bench::BenchSequencer&) {});
}
BENCHMARK(BM_FrameSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
