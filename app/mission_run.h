#pragma once
// `zedline run --mission N`: plays a mission headless and sums up what happened.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "engine/store/setting_value.h"

class Runtime;

struct MissionRunOptions {
    int mission = 1;
    std::optional<std::string> difficulty;  // written to "GameplayDifficulty" first
    double seconds = 60.0;
};

struct MissionRunReport {
    std::string outcome = "running";  // running, completed or failed
    int kills = 0;
    int health = 0;
    double time = 0;  // mission clock, seconds
    std::optional<engine::Vec3> position;  // of "FPS Player"
    std::vector<engine::SettingEntry> changedKeys;
    std::vector<std::string> log;
    bool loaded = false;
};

MissionRunReport runMission(Runtime& runtime, const MissionRunOptions& options);
void printMissionReport(const MissionRunReport& report, bool json, std::ostream& out);
