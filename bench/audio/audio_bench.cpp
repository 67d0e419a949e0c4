// Audio costs: making the built-in sounds at start-up, and a frame of the mix with many sources.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/builtin_sounds.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/state/sound_table.h"

namespace {

// The recipes are added once, outside the timing, and each pass then fills a library that starts
// empty. Destroying that library is part of the timed body too.
void BM_SynthesiseBuiltinSounds(benchmark::State& state) {
    const auto sounds = game::sounds::table();
    engine::addSoundRecipes(sounds);
    for (auto _ : state) {
        engine::AudioClipLibrary library;
        engine::addBuiltinSounds(library);
        benchmark::DoNotOptimize(library.size());
    }
}
BENCHMARK(BM_SynthesiseBuiltinSounds)->Unit(benchmark::kMillisecond);

// Positional looping sources round a moving listener: the per-frame clock, mix and voice choice.
void BM_AudioFrame(benchmark::State& state) {
    engine::World world;
    engine::AudioSettings settings;
    settings.backend = engine::AudioBackendChoice::Silent;
    settings.builtinSounds = false;
    engine::AudioSystem audio(world, settings);
    const auto clip = std::make_shared<engine::AudioClip>("loop", 22050, std::vector<float>(22050, 0.25f));
    engine::SceneObject& head = world.createObject("Head");
    head.addComponent<engine::AudioListener>();
    for (int i = 0; i < state.range(0); ++i) {
        engine::SceneObject& o = world.createObject("Zombie");
        // Rows of twenty, 3 apart: source 45 stands at x = 15, z = 6. The integer division has to
        // come before the cast, or the rows would smear into a slope.
        o.transform().setPosition({static_cast<float>(i % 20) * 3.0f, 0.0f, static_cast<float>(i / 20) * 3.0f});
        auto& source = o.addComponent<engine::AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.spatialBlend = 1.0f;
        source.rolloff = engine::AudioRolloff::Linear;
        // The head stays at z = 10, so row 17 (z = 51) and those behind it are beyond this
        // distance throughout: 660 of 1000 sources, none of 100.
        source.maxDistance = 40.0f;
        source.play();
    }
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        // x sweeps between 10 and 50, a full cycle in about 314 passes, so the distances to the
        // sources keep changing.
        head.transform().setPosition({30.0f + 20.0f * std::sin(t), 0.0f, 10.0f});
        // Called directly, not through a world step, which keeps other frame work out of the
        // figure.
        audio.beginFrame(world);
        audio.layout(world);
    }
    state.counters["voices"] = audio.voicesInUse();
}
BENCHMARK(BM_AudioFrame)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
