/*
 * Prepares the shared mission state, loads the mission's scene and reads from GP_Manager which
 * level was placed. The result is filled in stages and returned at the first missing piece, so a
 * scene that failed or has no LevelZombieInfo leaves the later fields at their defaults.
 */
#include "app/mission_levels.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/menus/mission_description.h"
#include "game/missions/level_zombie_info.h"

LoadedMission loadMissionLevel(Runtime& runtime, const game::missions::MissionEntry& mission) {
    LoadedMission loaded;
    loaded.mission = &mission;
    game::copyMissionDescription(mission);
    const int scene = game::missionSceneIndex(mission);
    loaded.sceneFile = runtime.scenes().buildList().at(static_cast<std::size_t>(scene)).file;

    // Emptied for the load and put back straight after it, before any return, so the caller's
    // override survives a failed load.
    std::string override = std::exchange(game::LevelZombieInfo::levelTemplateOverride, {});
    engine::LogCapture log;
    loaded.sceneErrors = runtime.scenes().loadNow(scene);
    game::LevelZombieInfo::levelTemplateOverride = std::move(override);
    if (!loaded.sceneErrors.empty()) return loaded;

    const engine::SceneObject* manager = runtime.world().find("GP_Manager");
    const auto* info = manager ? manager->getComponent<game::LevelZombieInfo>() : nullptr;
    if (!info) return loaded;
    loaded.hasLevelList = true;
    loaded.levelCount = static_cast<int>(info->GOLevel.size());
    // Mission 1 is entry 0. Number 0 would wrap to a huge index and fail the size test, like a
    // number past the end.
    const auto index = static_cast<std::size_t>(mission.number - 1);
    if (index < info->GOLevel.size()) loaded.levelTemplate = info->GOLevel[index].name;
    loaded.level = info->ObLevel.get();
    if (!loaded.level)
        for (const engine::LogEntry& entry : log.entries())
            if (entry.level == engine::LogLevel::Error)
                loaded.levelErrors.push_back({templateFile(loaded.levelTemplate), "", entry.text});
    return loaded;
}

std::string templateFile(const std::string& templateName) { return "templates/" + templateName + ".json"; }
