#pragma once
// A mission of the campaign loaded headless as the loader leaves it for play: the mission's
// description copied into the shared state, its mission scene built and its level placed, the
// first frame not yet run. For the tools that check and bake levels without playing them.
#include <string>

#include "app/runtime.h"
#include "engine/content/content_error.h"
#include "game/state/mission_table.h"

struct LoadedMission {
    const game::missions::MissionEntry* mission = nullptr;
    std::string sceneFile;      // the mission scene it is played in, e.g. "scenes/Mission.json"
    bool hasLevelList = false;  // "GP_Manager" carries the LevelZombieInfo with the templates
    int levelCount = 0;         // templates in its GOLevel list
    std::string levelTemplate;  // the template that list names for it; empty when it names none
    engine::SceneObject* level = nullptr;  // the placed level; null when it was not placed
    engine::ContentErrors sceneErrors;     // why the scene did not load
    engine::ContentErrors levelErrors;     // errors logged while the level was placed
};

// Replaces the runtime's scene. Places what the scene names, never a run's level override.
LoadedMission loadMissionLevel(Runtime& runtime, const game::missions::MissionEntry& mission);

// "templates/levels/mission_1.json" for "levels/mission_1".
std::string templateFile(const std::string& templateName);
