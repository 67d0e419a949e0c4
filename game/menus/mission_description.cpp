/*
 * Turns one mission entry into what a load needs: shared state, the screen's text and a scene
 * index.
 */
#include "game/menus/mission_description.h"

#include "game/state/player_pref.h"

namespace game {

void copyMissionDescription(const missions::MissionEntry& mission) {
    PlayerPref::LevelNo = mission.number;
    PlayerPref::MissionNo = mission.number;
    PlayerPref::MissionTask = std::string(mission.task);
    PlayerPref::TotalEnemy = mission.kills;
    PlayerPref::IsDarkLevel = mission.dark;
}

std::string loadingDescription(const missions::MissionEntry& mission) {
    std::string text = "MISSION " + std::to_string(mission.number) + ": " + std::string(mission.name) + "\n";
    text += std::string(mission.location) + ", " + std::string(mission.date) + "\n\n";
    return text + std::string(mission.task);
}

int missionSceneIndex(const missions::MissionEntry& mission) {
    // These are positions in sceneBuildList, so reordering that list means changing them here as
    // well. A dark mission gets 3, any other 2.
    constexpr int missionScene = 2;
    constexpr int darkMissionScene = 3;
    return mission.dark ? darkMissionScene : missionScene;
}

}  // namespace game
