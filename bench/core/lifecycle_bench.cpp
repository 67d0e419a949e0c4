// Creating objects from a template and destroying them again, as waves of enemies do.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_components.h"
#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"

namespace {

// The walker template: a root and two children, four components in all.
constexpr std::int64_t kComponentsPerWalker = 4;

enum class Timed { Both, CreateOnly, DestroyOnly };

class Walkers {
public:
    explicit Walkers(benchmark::State& state) : library_(bench::fixturesRoot()) {
        bench::registerBenchTypes();
        // The first instance parses the file; every timed one reads the cached template.
        engine::SceneObject* first = engine::instantiateTemplate(world_, library_, "bench/walker");
        if (!first) {
            state.SkipWithError("template bench/walker did not load");
            return;
        }
        world_.destroy(*first);
        world_.removeDead();
        ok_ = true;
    }
    bool ok() const { return ok_; }
    const engine::World& world() const { return world_; }

    void create(std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            engine::SceneObject* walker = engine::instantiateTemplate(world_, library_, "bench/walker");
            benchmark::DoNotOptimize(walker);
            if (walker) made_.push_back(walker);
        }
    }
    // Every root is destroyed on its own, then the dead leave together as at the end of a frame.
    void destroyAll() {
        for (engine::SceneObject* walker : made_) world_.destroy(*walker);
        world_.removeDead();
        made_.clear();
    }

private:
    engine::ContentLibrary library_;
    engine::World world_;
    std::vector<engine::SceneObject*> made_;
    bool ok_ = false;
};

void runWalkers(benchmark::State& state, Timed timed) {
    Walkers walkers(state);
    if (!walkers.ok()) return;
    const auto count = static_cast<std::size_t>(state.range(0));
    bench::resetTally();
    for (auto _ : state) {
        if (timed == Timed::DestroyOnly) state.PauseTiming();
        walkers.create(count);
        if (timed == Timed::DestroyOnly) state.ResumeTiming();
        if (timed == Timed::CreateOnly) state.PauseTiming();
        walkers.destroyAll();
        if (timed == Timed::CreateOnly) state.ResumeTiming();
        benchmark::ClobberMemory();
    }
    const auto expected = static_cast<std::int64_t>(state.iterations()) * state.range(0) * kComponentsPerWalker;
    if (bench::tally().created != expected || bench::tally().destroyed != expected || walkers.world().objectCount() != 0)
        state.SkipWithError("not every component was created and destroyed");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["components_created"] =
        benchmark::Counter(static_cast<double>(bench::tally().created), benchmark::Counter::kAvgIterations);
}

void BM_CreateAndDestroyFromTemplate(benchmark::State& state) { runWalkers(state, Timed::Both); }
BENCHMARK(BM_CreateAndDestroyFromTemplate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The two halves apart, to show where the time goes.
void BM_CreateFromTemplate(benchmark::State& state) { runWalkers(state, Timed::CreateOnly); }
BENCHMARK(BM_CreateFromTemplate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DestroyAndRemove(benchmark::State& state) { runWalkers(state, Timed::DestroyOnly); }
BENCHMARK(BM_DestroyAndRemove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
