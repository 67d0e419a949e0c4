/*
 * Hands the level's mission settings to the gameplay manager at creation; in a world without a
 * manager nothing is applied.
 */
#include "game/missions/level_mission_info.h"

#include "engine/core/world.h"
#include "game/missions/gp_manager.h"

namespace game {

void LevelMissionInfo::describe(engine::TypeBuilder<LevelMissionInfo>& t) {
    t.field("GPMissionInfo", &LevelMissionInfo::GPMissionInfo);
}

void LevelMissionInfo::onCreate() {
    if (GP_manager* manager = world().findComponent<GP_manager>(true)) manager->applyMissionInfo(GPMissionInfo);
}

}  // namespace game
