// Named messages: to an object's own components, and upwards from a body part to its owner.
#include <benchmark/benchmark.h>

#include "bench_components.h"
#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"

namespace {

constexpr int kMessages = 100000;

// Sends kMessages from `sender` per iteration and checks that receiptsPerSend arrived for each.
template <class Send>
void runMessages(benchmark::State& state, std::int64_t receiptsPerSend, Send send) {
    bench::resetTally();
    for (auto _ : state) {
        for (int i = 0; i < kMessages; ++i) benchmark::DoNotOptimize(send());
        benchmark::ClobberMemory();
    }
    const auto sent = static_cast<std::int64_t>(state.iterations()) * kMessages;
    if (bench::tally().messages != sent * receiptsPerSend) state.SkipWithError("a message went undelivered");
    state.SetItemsProcessed(sent);
    state.counters["received"] =
        benchmark::Counter(static_cast<double>(bench::tally().messages), benchmark::Counter::kAvgIterations);
}

engine::SceneObject* makeWalker(benchmark::State& state, engine::World& world, engine::ContentLibrary& library) {
    bench::registerBenchTypes();
    engine::SceneObject* walker = engine::instantiateTemplate(world, library, "bench/walker");
    if (!walker) state.SkipWithError("template bench/walker did not load");
    return walker;
}

// The root holds a mover (no such operation) and a health whose third operation is the one named.
void BM_SendMessage(benchmark::State& state) {
    engine::World world;
    engine::ContentLibrary library(bench::fixturesRoot());
    engine::SceneObject* walker = makeWalker(state, world, library);
    if (!walker) return;
    runMessages(state, 1, [walker] { return walker->sendMessage("ApplyDamage", 1.0f); });
}
BENCHMARK(BM_SendMessage)->Unit(benchmark::kMillisecond);

// From the head up to the root: both health components receive it.
void BM_SendMessageUpwards(benchmark::State& state) {
    engine::World world;
    engine::ContentLibrary library(bench::fixturesRoot());
    engine::SceneObject* walker = makeWalker(state, world, library);
    if (!walker) return;
    engine::SceneObject* head = walker->findChild("Head");
    runMessages(state, 2, [head] { return head->sendMessageUpwards("ApplyDamage", 1.0f); });
}
BENCHMARK(BM_SendMessageUpwards)->Unit(benchmark::kMillisecond);

}  // namespace
