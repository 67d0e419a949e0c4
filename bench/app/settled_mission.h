#pragma once
// A mission loaded for a weapons benchmark: its intro skipped and its first seconds played, so
// the weapon in hand is drawn and ready.
#include <benchmark/benchmark.h>

#include "app/runtime.h"
#include "engine/core/world.h"
#include "game/missions/intro_skip.h"
#include "game/missions/level_zombie_info.h"
#include "game/state/player_pref.h"
#include "game/weapons/player_weapons.h"

// The player's weapon holder, or null with the benchmark skipped and told why.
inline game::PlayerWeapons* settledMission(Runtime& runtime, benchmark::State& state, int mission) {
    constexpr int kMissionScene = 2;
    constexpr int kSettleFrames = 150;
    game::PlayerPref::MissionNo = game::PlayerPref::LevelNo = mission;
    // The test range: its waves and walls are what the weapons figures were taken against.
    game::LevelZombieInfo::levelTemplateOverride = "levels/mission_test";
    if (!runtime.scenes().loadNow(kMissionScene).empty()) {
        state.SkipWithError("the mission scene did not load");
        return nullptr;
    }
    game::skipIntro(runtime.world());
    for (int i = 0; i < kSettleFrames; ++i) runtime.step(1.0 / 60.0);
    auto* inventory = runtime.world().findComponent<game::PlayerWeapons>(true);
    if (!inventory) state.SkipWithError("no weapon holder");
    return inventory;
}
