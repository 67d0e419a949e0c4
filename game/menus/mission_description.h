#pragma once
// What a mission scene reads of the mission it plays, copied from the campaign's table into the
// shared state before the scene starts.
#include <string>

#include "game/state/mission_table.h"

namespace game {

// Sets `LevelNo`, `MissionNo`, `MissionTask`, `TotalEnemy` and `IsDarkLevel` for the mission.
void copyMissionDescription(const missions::MissionEntry& mission);

// The loading screen's text: the name, the place and time, and the task.
std::string loadingDescription(const missions::MissionEntry& mission);

// The build index of the scene the mission is played in: 3 in the dark, else 2.
int missionSceneIndex(const missions::MissionEntry& mission);

}  // namespace game
