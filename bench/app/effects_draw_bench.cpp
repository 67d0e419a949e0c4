// What a firefight's leftovers cost to draw: the mission scene's frame at 1280 x 720 offscreen,
// alone and with 200 bullet marks, 100 spent cases and 500 live impact particles on top, all from
// the scene's own pool and emitters.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/runtime.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/render/gl/gl_platform.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/particle_system.h"
#include "game/weapons/krel_object_pool.h"
#include "game/missions/intro_skip.h"
#include "game/missions/level_zombie_info.h"

namespace {

constexpr int kMarkEntries[] = {1, 2, 3, 4, 5};  // bullet marks of dirt, metal, wood, glass, stone
constexpr int kShellEntries[] = {9, 10, 11};     // pistol, rifle and shotgun cases
constexpr int kMarks = 200;
constexpr int kShells = 100;
constexpr int kParticles = 500;

RuntimeOptions options() {
    RuntimeOptions o;
    o.contentRoot = ZED_CONTENT_DIR;
    o.storeFile = std::filesystem::temp_directory_path() / "zedline-bench-settings.db";
    return o;
}

engine::GlPlatform* sharedPlatform(benchmark::State& state) {
    static std::string error;
    static std::unique_ptr<engine::GlPlatform> platform = engine::GlPlatform::openOffscreen(1280, 720, error);
    if (!platform) state.SkipWithError(("no GL context: " + error).c_str());
    return platform.get();
}

// The mission as the player first sees it, its waves switched off so the frame holds still.
bool loadMission(Runtime& runtime, benchmark::State& state) {
    // The test range: the level the drawing figures were taken on.
    game::LevelZombieInfo::levelTemplateOverride = "levels/mission_test";
    if (!runtime.scenes().loadNow(2).empty()) {
        state.SkipWithError("the mission scene did not load");
        return false;
    }
    game::skipIntro(runtime.world());
    if (engine::SceneObject* enemies = runtime.world().find("Enemies")) enemies->setActive(false);
    runtime.step(1.0 / 60.0);
    return true;
}

// Marks on the ground ahead of the player and cases at his feet, as a long fight leaves them.
struct Leftovers {
    int marks = 0, shells = 0, particles = 0;
};

bool scatterLeftovers(engine::World& world, const Leftovers& leftovers, benchmark::State& state) {
    game::KrelObjectPool* pool = game::KrelObjectPool::instance(world);
    if (!pool) {
        state.SkipWithError("the mission scene has no object pool");
        return false;
    }
    engine::Random random(11);
    const engine::Quat flat = engine::Quat::angleAxis(-90, engine::Vec3::right);
    for (int i = 0; i < leftovers.marks; ++i) {
        const int entry = kMarkEntries[i % 5];
        const engine::Vec3 at{random.range(-6.0f, 6.0f), 0.01f, random.range(3.0f, 20.0f)};
        if (!pool->SpawnPooledObj(entry, at, flat)) {
            state.SkipWithError(("pool entry " + std::to_string(entry) + " has no marks").c_str());
            return false;
        }
    }
    for (int i = 0; i < leftovers.shells; ++i) {
        const int entry = kShellEntries[i % 3];
        const engine::Vec3 at{random.range(-2.0f, 2.0f), 0.02f, random.range(0.5f, 4.0f)};
        if (!pool->SpawnPooledObj(entry, at, engine::Quat::angleAxis(random.range(0.0f, 360.0f), engine::Vec3::up))) {
            state.SkipWithError(("pool entry " + std::to_string(entry) + " has no cases").c_str());
            return false;
        }
    }
    // The particles are the game's own impact emitters, each burst where a shot would land.
    std::vector<engine::ParticleSystem*> emitters;
    for (const char* surface : {"Dirt Impact", "Stone Impact", "Wood Impact", "Metal Impact", "Grass Impact"})
        if (const engine::SceneObject* impact = world.find(surface))
            for (engine::SceneObject* child : impact->children())
                if (auto* system = child->getComponent<engine::ParticleSystem>()) emitters.push_back(system);
    if (leftovers.particles > 0 && emitters.empty()) {
        state.SkipWithError("the scene has no impact emitters");
        return false;
    }
    constexpr int kBurst = 10;
    for (int i = 0; i * kBurst < leftovers.particles; ++i) {
        engine::ParticleSystem& system = *emitters[static_cast<std::size_t>(i) % emitters.size()];
        system.transform().setPosition({random.range(-6.0f, 6.0f), random.range(0.2f, 2.0f), random.range(4.0f, 20.0f)});
        system.emit(kBurst);
    }
    return true;
}

void drawFrames(benchmark::State& state, const Leftovers& leftovers) {
    engine::GlPlatform* platform = sharedPlatform(state);
    if (!platform) return;
    Runtime runtime(options());
    if (!loadMission(runtime, state)) return;
    if (!scatterLeftovers(runtime.world(), leftovers, state)) return;
    runtime.step(1.0 / 60.0);
    platform->drawFrame(runtime.world());  // uploads meshes and pictures once
    platform->renderer().finish();
    for (auto _ : state) {
        platform->drawFrame(runtime.world());
        platform->renderer().finish();
    }
    state.counters["draw_calls"] = platform->renderer().stats().drawCalls;
    state.counters["triangles"] = platform->renderer().stats().triangles;
}

void BM_DrawMissionFrame(benchmark::State& state) { drawFrames(state, {}); }
void BM_DrawMissionFrameWithLeftovers(benchmark::State& state) { drawFrames(state, {kMarks, kShells, kParticles}); }
void BM_DrawMissionFrameWithMarks(benchmark::State& state) { drawFrames(state, {kMarks, 0, 0}); }
void BM_DrawMissionFrameWithShells(benchmark::State& state) { drawFrames(state, {0, kShells, 0}); }
void BM_DrawMissionFrameWithParticles(benchmark::State& state) { drawFrames(state, {0, 0, kParticles}); }
BENCHMARK(BM_DrawMissionFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawMissionFrameWithLeftovers)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawMissionFrameWithMarks)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawMissionFrameWithShells)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawMissionFrameWithParticles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
