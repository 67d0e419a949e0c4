// Saved-settings store: the cost of a set (to the file) and of a get (from memory).
#include <stdlib.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/settings_store.h"

namespace {

using engine::Durability;
using engine::SettingsStore;

// About as many keys as a well-played save holds.
constexpr int kKeys = 300;

// Owns a temporary directory for one benchmark run. Declare it before the store that uses it:
// locals are destroyed in reverse, so the store is gone before its files are removed.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zed-store-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real name only after
        // the call.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        // With an error code, a failed removal is ignored instead of being thrown out of a
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::filesystem::path file() const { return path_ / "settings.db"; }

private:
    std::filesystem::path path_;
};

std::vector<std::string> gameLikeKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("Total Enemies Kill In Mission" + std::to_string(i));
    return keys;
}

Durability durabilityOf(const benchmark::State& state) {
    return state.range(0) == 0 ? Durability::SurvivesCrash : Durability::SurvivesPowerLoss;
}

// Has to agree with durabilityOf on what argument 0 means, or results carry the wrong label.
void labelDurability(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "synchronous=NORMAL" : "synchronous=FULL");
}

void BM_StoreSetInt(benchmark::State& state) {
    BenchDir dir;
    SettingsStore store = SettingsStore::open(dir.file(), {.durability = durabilityOf(state)});
    const auto keys = gameLikeKeys();
    // Writes all the keys once, so the timed sets replace existing entries and do not add new
    // ones.
    for (const auto& key : keys) store.setInt(key, 0);
    int value = 0;
    for (auto _ : state) {
        // value picks the key and is also what gets stored: set 300 returns to key 0 and writes
        // 300 over 0. Apart from the first set, the stored number therefore changes.
        store.setInt(keys[static_cast<std::size_t>(value) % keys.size()], value);
        ++value;
    }
    if (store.writesFailing()) state.SkipWithError("writes failed");
    labelDurability(state);
}
BENCHMARK(BM_StoreSetInt)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every set timed on its own, for the tail: p50, p99, p99.9 and max in microseconds.
void BM_StoreSetIntLatency(benchmark::State& state) {
    BenchDir dir;
    SettingsStore store = SettingsStore::open(dir.file(), {.durability = durabilityOf(state)});
    const auto keys = gameLikeKeys();
    for (const auto& key : keys) store.setInt(key, 0);
    std::vector<double> micros;
    // Room for all samples is taken up front, so the vector does not grow between timed sets.
    micros.reserve(static_cast<std::size_t>(state.max_iterations));
    int value = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.setInt(keys[static_cast<std::size_t>(value) % keys.size()], value);
        // The second clock reading is taken before push_back runs, so storing the sample is not
        // part of it.
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ++value;
    }
    if (store.writesFailing()) state.SkipWithError("writes failed");
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double fraction) {
        // Expects sorted samples. Of 2000, a fraction of 0.50 picks index 1000; the clamp keeps a
        // fraction of 1 inside the array.
        const auto index = static_cast<std::size_t>(fraction * static_cast<double>(micros.size()));
        return micros[std::min(micros.size() - 1, index)];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
    labelDurability(state);
}
// The iteration count is fixed so the tail has samples: about 20 of 20000 lie beyond p99.9, and
// about 2 of 2000 in the run below.
BENCHMARK(BM_StoreSetIntLatency)->Arg(0)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreSetIntLatency)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
    SettingsStore store = SettingsStore::inMemory();
    const auto keys = gameLikeKeys();
    // Fills in all the keys first, so the timed gets look up keys that exist.
    for (const auto& key : keys) store.setInt(key, 1);
    std::size_t index = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt(keys[index]));
        index = (index + 1) % keys.size();
    }
}
BENCHMARK(BM_StoreGetInt);

}  // namespace

BENCHMARK_MAIN();
