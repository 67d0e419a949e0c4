#pragma once
// The game's scenes in build order, handed to the engine's scene manager at start-up: 0 only
// loads the main menu, 1 is the main menu, 2 the ordinary mission scene, 3 the dark one.
#include <vector>

#include "engine/content/scene_entry.h"

namespace game {

inline std::vector<engine::SceneEntry> sceneBuildList() {
    return {{"Start", "scenes/Start.json"},
            {"ZombieMenu", "scenes/ZombieMenu.json"},
            {"Mission", "scenes/Mission.json"},
            {"DarkMission", "scenes/DarkMission.json"}};
}

}  // namespace game
