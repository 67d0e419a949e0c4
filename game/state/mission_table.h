#pragma once
// The campaign's missions as every scene reads them: which are played in the dark (the dark
// mission scene, flashlights on).
#include <array>
#include <cstddef>

namespace game::missions {

inline constexpr int kMissionCount = 9;

struct MissionEntry {
    int number;
    bool dark;
};

inline constexpr std::array<MissionEntry, kMissionCount> kMissions{{
    {1, false}, {2, false}, {3, true}, {4, false}, {5, false}, {6, true}, {7, false}, {8, true}, {9, false},
}};

// False for a number outside the campaign.
constexpr bool isDarkMission(int number) {
    return number >= 1 && number <= kMissionCount && kMissions[static_cast<std::size_t>(number - 1)].dark;
}

}  // namespace game::missions
