// A frame of the mission with the player firing: the shotgun's eight pellets per shot, made
// automatic at 0.08 s a shot (100 pellets a second) into the test level, beside the same frame
// with the trigger left alone.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/runtime.h"
#include "bench/app/settled_mission.h"
#include "engine/input/input_rig.h"
#include "engine/input/input_system.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

RuntimeOptions options() {
    RuntimeOptions o;
    o.contentRoot = ZED_CONTENT_DIR;
    o.storeFile = std::filesystem::temp_directory_path() / "zedline-bench-firing.db";
    return o;
}

// Mission 2 (the shotgun is carried), past the first seconds, shotgun drawn and ready.
game::WeaponBehavior* shotgunDrawn(Runtime& runtime, benchmark::State& state) {
    game::PlayerWeapons* inventory = settledMission(runtime, state, 2);
    if (!inventory) return nullptr;
    inventory->startSelectWeapon(7, false, false);
    for (int i = 0; i < 90; ++i) runtime.step(kFrame);
    game::WeaponBehavior* shotgun = inventory->CurrentWeaponBehaviorComponent.get();
    if (!shotgun || shotgun->object().name() != "Shotgun") {
        state.SkipWithError("the shotgun was not drawn");
        return nullptr;
    }
    shotgun->semiAuto = false;
    shotgun->fireRate = 0.08f;
    shotgun->bulletsPerClip = shotgun->bulletsToReload = 1000000;
    shotgun->bulletsLeft = 1000000;
    return shotgun;
}

void BM_FrameFiring100PelletsPerSecond(benchmark::State& state) {
    Runtime runtime(options());
    game::WeaponBehavior* shotgun = shotgunDrawn(runtime, state);
    if (!shotgun) return;
    engine::InputRig& rig = runtime.inputSystem().rig();
    rig.press(rig.buttonId("Fire"));
    const int shotsBefore = shotgun->shotsFired;
    // The level's zombies come and bite; a player kept alive keeps the clock and the gun running.
    game::krelplayer* player = runtime.world().findComponent<game::krelplayer>(true);
    long long frames = 0;
    for (auto _ : state) {
        if (player) player->hitPoints = player->maximumHitPoints;
        runtime.step(kFrame);
        ++frames;
    }
    const double seconds = static_cast<double>(frames) * kFrame;
    const double pellets = static_cast<double>(shotgun->shotsFired - shotsBefore) * shotgun->projectileCount;
    if (seconds > 1.0 && pellets / seconds < 90.0) state.SkipWithError("fewer than 90 pellets a second left the gun");
    state.counters["pellets_per_s"] = pellets / seconds;
}
BENCHMARK(BM_FrameFiring100PelletsPerSecond)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_FrameNotFiring(benchmark::State& state) {
    Runtime runtime(options());
    game::WeaponBehavior* shotgun = shotgunDrawn(runtime, state);
    if (!shotgun) return;
    const int shotsBefore = shotgun->shotsFired;
    for (auto _ : state) runtime.step(kFrame);
    if (shotgun->shotsFired != shotsBefore) state.SkipWithError("a shot left without the trigger");
}
BENCHMARK(BM_FrameNotFiring)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
