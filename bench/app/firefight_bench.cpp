// A firefight: the M4 held on the trigger at 30 shots a second (and at its own rate) into the test
// level, every shot's work included (the shot, its hits on the ground, walls, boards and the
// characters, their marks and effects, the tracer, the flash, light and smoke, the case and its
// landing sound), beside the same frames with the trigger left alone. Heap allocations are
// counted by this executable's own operator new, once the pool is made and the first seconds of
// fire have filled every buffer; a shot that allocates shows here.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/runtime.h"
#include "bench/app/settled_mission.h"
#include "engine/input/input_rig.h"
#include "engine/input/input_system.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_registry.h"
#include "game/player/krelplayer.h"
#include "game/player/smooth_mouse_look.h"
#include "game/state/player_pref.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Replacing the global pair: the compiler cannot see that these deletes free what these news took.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kShotsPerSecond = 30;
constexpr int kWarmUpFrames = 600;    // ten seconds of fire: every pooled copy used, every buffer grown
constexpr int kSettleFrames = 300;    // after the trigger is let go: the last cases land and lie still
constexpr int kBaselineFrames = 600;  // frames without fire, measured in the same run
constexpr int kRewarmFrames = 120;    // fire again before the measured frames
constexpr float kAimDown = -6;  // degrees: down the range, so shots meet the ground, walls and boards
constexpr float kNoReach = -1;  // metres: a blow's ray is its reach and a metre more, so none at all

// The shooter held where the firefight needs him: the aim where it started, against the climb of
// sustained fire, so every shot hits something; his health topped up, so the mission's characters
// never end the mission half-way through a measurement; and their blows made to reach nothing.
// They still come, stop, strike and make their sounds; but a blow that lands flashes the screen
// through a new object on the interface, a cost that rises as more of them gather round him and
// would be counted against the shots.
struct Shooter {
    game::SmoothMouseLook* look = nullptr;
    game::krelplayer* player = nullptr;
    game::EnemyRegistry* characters = nullptr;

    void hold() const {
        if (look) {
            look->rotationX = 0;
            look->rotationY = kAimDown;
            look->recoilX = look->recoilY = 0;
        }
        if (player) player->hitPoints = player->maximumHitPoints;
        if (characters)
            for (const game::NpcRef& npc : characters->Npcs)
                if (const engine::Component* behaviour = npc.behaviour())
                    if (auto* attack = behaviour->object().getComponent<game::EnemyAttack>()) attack->range = kNoReach;
    }
};

RuntimeOptions options() {
    RuntimeOptions o;
    o.contentRoot = ZED_CONTENT_DIR;
    o.storeFile = std::filesystem::temp_directory_path() / "zedline-bench-firefight.db";
    return o;
}

// Mission 8 (the M4 is carried), past the first seconds, the M4 drawn and ready, made to fire at
// the given rate from a magazine that never runs dry.
game::WeaponBehavior* m4Drawn(Runtime& runtime, benchmark::State& state, float shotsPerSecond) {
    game::PlayerWeapons* inventory = settledMission(runtime, state, 8);
    if (!inventory) return nullptr;
    game::WeaponBehavior* m4 = inventory->CurrentWeaponBehaviorComponent.get();
    if (!m4 || m4->object().name() != "M4") {
        inventory->startSelectWeapon(6, false, false);
        for (int i = 0; i < 90; ++i) runtime.step(kFrame);
        m4 = inventory->CurrentWeaponBehaviorComponent.get();
    }
    if (!m4 || m4->object().name() != "M4") {
        state.SkipWithError("the M4 was not drawn");
        return nullptr;
    }
    m4->fireRate = 1.0f / shotsPerSecond;
    m4->firingPauseMinimumTime = m4->fireRate;
    m4->bulletsPerClip = m4->bulletsToReload = 1000000;
    m4->bulletsLeft = 1000000;
    return m4;
}

Shooter shooterOf(Runtime& runtime) {
    engine::World& world = runtime.world();
    return {world.findComponent<game::SmoothMouseLook>(true), world.findComponent<game::krelplayer>(true),
            game::EnemyRegistry::of(world)};
}

void stepFrames(Runtime& runtime, const Shooter& shooter, int frames) {
    for (int i = 0; i < frames; ++i) {
        shooter.hold();
        runtime.step(kFrame);
    }
}

// Heap allocations a frame over `frames` frames.
double allocationsPerFrame(Runtime& runtime, const Shooter& shooter, int frames) {
    const long long before = allocations.load();
    stepFrames(runtime, shooter, frames);
    return static_cast<double>(allocations.load() - before) / frames;
}

// Arguments: cases 1, the gun ejects its cases as shipped, 0 none, which shows what the cases
// (their ejection, landing sounds and contacts in the physics step) add to a shot; and the rate,
// 30 shots a second, or 12, about the M4's own.
//
// The shot's allocations are what the firing frames allocate beyond frames without fire measured
// in the same run, just before (the trigger let go, the cases settled): those are the rest of the
// game's, reported as baseline_allocs_per_frame. Beside it, within the firing frames, the frames
// a shot left in against those between shots (shot_frame_extra_allocs).
void BM_Firefight(benchmark::State& state) {
    Runtime runtime(options());
    const auto shotsPerSecond = static_cast<float>(state.range(1));
    game::WeaponBehavior* m4 = m4Drawn(runtime, state, shotsPerSecond);
    if (!m4) return;
    m4->spawnShell = state.range(0) != 0;
    const Shooter shooter = shooterOf(runtime);
    engine::InputRig& rig = runtime.inputSystem().rig();
    const engine::ButtonId fire = rig.buttonId("Fire");
    rig.press(fire);
    stepFrames(runtime, shooter, kWarmUpFrames);
    rig.release(fire);
    stepFrames(runtime, shooter, kSettleFrames);
    const int shotsBeforeBaseline = m4->shotsFired;
    const float lastHurt = shooter.player ? shooter.player->timeLastDamaged : 0;
    const double baseline = allocationsPerFrame(runtime, shooter, kBaselineFrames);
    if (m4->shotsFired != shotsBeforeBaseline) state.SkipWithError("a shot left without the trigger");
    rig.press(fire);
    stepFrames(runtime, shooter, kRewarmFrames);

    const int shotsBefore = m4->shotsFired;
    const long long allocationsBefore = allocations.load();
    long long frames = 0;
    long long shotFrames = 0;
    long long shotFrameAllocations = 0;
    for (auto _ : state) {
        shooter.hold();
        const int shotsThen = m4->shotsFired;
        const long long then = allocations.load();
        runtime.step(kFrame);
        ++frames;
        if (m4->shotsFired != shotsThen) {
            ++shotFrames;
            shotFrameAllocations += allocations.load() - then;
        }
    }
    const long long allocated = allocations.load() - allocationsBefore;
    const int shots = m4->shotsFired - shotsBefore;
    const double seconds = static_cast<double>(frames) * kFrame;
    if (seconds > 1.0 && shots / seconds < 0.9 * shotsPerSecond) state.SkipWithError("the gun fell behind its rate");
    const long long quietFrames = frames - shotFrames;
    state.counters["shots_per_s"] = shots / seconds;
    if (shooter.player && shooter.player->timeLastDamaged != lastHurt) state.SkipWithError("a character's blow landed");
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
    state.counters["baseline_allocs_per_frame"] = baseline;
    state.counters["allocs_per_shot"] =
        shots > 0 ? (static_cast<double>(allocated) - baseline * static_cast<double>(frames)) / shots : 0.0;
    if (shotFrames > 0 && quietFrames > 0)
        state.counters["shot_frame_extra_allocs"] =
            static_cast<double>(shotFrameAllocations) / static_cast<double>(shotFrames) -
            static_cast<double>(allocated - shotFrameAllocations) / static_cast<double>(quietFrames);
}
BENCHMARK(BM_Firefight)
    ->ArgNames({"cases", "shots_per_s"})
    ->Args({1, 30})
    ->Args({0, 30})
    ->Args({1, 12})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// The same frames in a run that never fires: what a frame costs and allocates on its own.
void BM_FrameWithoutFire(benchmark::State& state) {
    Runtime runtime(options());
    game::WeaponBehavior* m4 = m4Drawn(runtime, state, kShotsPerSecond);
    if (!m4) return;
    const Shooter shooter = shooterOf(runtime);
    stepFrames(runtime, shooter, kWarmUpFrames);
    const int shotsBefore = m4->shotsFired;
    const long long allocationsBefore = allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        shooter.hold();
        runtime.step(kFrame);
        ++frames;
    }
    if (m4->shotsFired != shotsBefore) state.SkipWithError("a shot left without the trigger");
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_FrameWithoutFire)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
