#pragma once
// The campaign's missions as every scene reads them: what each is called, where and when it is
// played, its task, the kills that complete it and whether it is played in the dark (the dark
// mission scene, flashlights on). One table, so the loader, the intro and the runs cannot drift.
#include <array>
#include <cstddef>
#include <string_view>

namespace game::missions {

inline constexpr int kMissionCount = 9;

struct MissionEntry {
    int number;
    std::string_view name;
    std::string_view task;  // the first is the shared state's start value
    std::string_view date;
    std::string_view location;
    int kills;  // the kills that complete it
    bool dark;
};

inline constexpr std::array<MissionEntry, kMissionCount> kMissions{{
    {1, "The Farm", "Eleminate all Enemies in the first mission", "October 14, 06:40", "Harlan Farm, east of Millbrook",
     10, false},
    {2, "Main Street", "Clear Main Street: kill 15 zombies between the shops", "October 14, 11:20",
     "Millbrook town centre", 15, false},
    {3, "The Chapel", "Hold the cemetery through the night: kill 20 zombies", "October 14, 23:50",
     "St. Aldric's cemetery", 20, true},
    {4, "Factory Yard", "Kill 20 zombies in the yard before the clock runs out", "October 15, 08:05",
     "Millbrook canning works", 20, false},
    {5, "The Checkpoint", "Break through the checkpoint: kill 25 zombies", "October 15, 14:30", "Route 9 checkpoint",
     25, false},
    {6, "Underground", "Clear the station platforms: kill 30 zombies", "October 15, 22:10", "Central line, Ashford station",
     30, true},
    {7, "The Lab", "Kill 30 zombies in the research wing before time runs out", "October 16, 09:45",
     "Ashford research laboratory", 30, false},
    {8, "Snowbound", "Survive the frozen village: kill 35 zombies", "October 17, 01:15", "Kettle Hollow, in the hills",
     35, true},
    {9, "City Square", "Take back the city square: kill 50 zombies", "October 18, 12:00", "Ashford city square", 50,
     false},
}};

// The mission of a number, or null for a number outside the campaign.
constexpr const MissionEntry* findMission(int number) {
    return number >= 1 && number <= kMissionCount ? &kMissions[static_cast<std::size_t>(number - 1)] : nullptr;
}

// False for a number outside the campaign.
constexpr bool isDarkMission(int number) {
    const MissionEntry* mission = findMission(number);
    return mission && mission->dark;
}

}  // namespace game::missions
