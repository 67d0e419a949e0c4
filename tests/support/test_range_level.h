#pragma once
// The test range (the test level with its enemies, props and pick-ups) placed in the mission's
// place while the guard lives, so tests that aim at its walls, ramp and barrels keep them
// whichever mission they load.
#include "game/missions/level_zombie_info.h"

namespace testsupport {

struct TestRangeLevel {
    TestRangeLevel() { game::LevelZombieInfo::levelTemplateOverride = "levels/mission_test"; }
    ~TestRangeLevel() { game::LevelZombieInfo::levelTemplateOverride.clear(); }
    TestRangeLevel(const TestRangeLevel&) = delete;
    TestRangeLevel& operator=(const TestRangeLevel&) = delete;
};

}  // namespace testsupport
