#pragma once
// `zedline run --mission N`: plays a mission headless and sums up what happened.
#include "app/enemy_report.h"
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/log.h"
#include "engine/math/vec.h"
#include "engine/store/setting_value.h"

namespace engine {
class SettingsStore;
}

class Runtime;

struct MissionRunOptions {
    int mission = 1;
    std::optional<std::string> difficulty;  // written to "GameplayDifficulty" first
    double seconds = 60.0;
    bool autoplay = false;    // the autopilot plays, through the input rig
    std::uint64_t seed = 1;   // of the autopilot's aim
    bool skipIntro = false;  // before the first frame, as the intro's skip button would
};

// What an autoplay run adds to the summary.
struct AutoplayRunReport {
    int shots = 0;  // over every weapon
    int hits = 0;   // shots that reached a character
    std::optional<double> accuracy;  // hits per shot; none before the first shot
    float damageTaken = 0;
    std::optional<double> firstKillTime;  // mission clock at the first kill
    // "mission completed", "player died", "mission failed", "left the mission", "time up" or
    // "stopped".
    std::string endedBy;
    bool nextPressed = false;  // it clicked the completion window's next button
};

// The player's weapons at the end of a run.
struct WeaponRunReport {
    std::string current;     // the shared current weapon's name
    std::optional<int> ammo;      // spare rounds of the drawn weapon
    std::optional<int> magazine;  // rounds in its magazine
    std::vector<std::string> carried;  // the weapons the player has, in slot order
    bool flashlight = false;  // the drawn weapon's light is on
    int shotsFired = 0;      // over every weapon the holder has
    int hits = 0;
};

// A practice target that was hit.
struct TargetHitReport {
    std::string name;
    int hits = 0;
    bool down = false;
};

// An explosive, mine or breakable prop still in the scene at the end, and what became of it.
struct PropReport {
    std::string name;
    std::string state;  // "ready", "detonated" or "broken"
    engine::Vec3 position;
};

struct MissionRunReport {
    int mission = 0;         // the one being played at the end (next mission moves it on)
    // running, completed or failed; home when the player left for the menu before the end,
    // stopped when a signal cut the run short.
    std::string outcome = "running";
    std::string scene;       // where the run ended
    int kills = 0;
    int health = 0;
    double time = 0;  // mission clock, seconds
    std::optional<engine::Vec3> position;  // of "FPS Player"
    std::optional<WeaponRunReport> weapon;  // while the player's weapon holder is in the scene
    std::vector<TargetHitReport> targetsHit;  // in scene order
    EnemyRunReport enemies;
    std::vector<PropReport> props;  // standing props and thrown grenades in flight, in scene order
    std::vector<engine::SettingEntry> savedKeys;    // changed by the run and in the store's file
    std::vector<engine::SettingEntry> unsavedKeys;  // changed, but kept in memory only
    std::vector<std::string> log;
    std::string stoppedBy;  // the signal that cut the run short, if one did
    bool loaded = false;
    std::optional<AutoplayRunReport> autoplay;  // an autoplay run's figures
};

// What a mission's summary is measured from: the log from the moment it was chosen, and the
// store's keys as they stood then.
class MissionBaseline {
public:
    explicit MissionBaseline(const engine::SettingsStore& store);

    std::vector<std::string> log() const { return capture_.lines(); }
    // The keys whose value differs from the one they had, or that were not there.
    std::vector<engine::SettingEntry> changedKeys(const engine::SettingsStore& store) const;

private:
    engine::LogCapture capture_;
    std::map<std::string, engine::SettingValue, std::less<>> before_;
};

// Makes the choices the menu makes before a mission scene loads: the saved difficulty, the
// mission and level numbers. Returns the build index of the scene that plays the mission.
int chooseMission(Runtime& runtime, int mission, const std::optional<std::string>& difficulty);

// The day and the dark mission scenes.
bool isMissionScene(int buildIndex);

MissionRunReport runMission(Runtime& runtime, const MissionRunOptions& options);
// Plays the mission the active scene holds, from the frame it stands at, and sums it up.
// `options.mission` and `options.difficulty` are not read: the mission is already chosen.
MissionRunReport playLoadedMission(Runtime& runtime, const MissionRunOptions& options, const MissionBaseline& baseline);

void printMissionReport(const MissionRunReport& report, bool json, std::ostream& out);
// The text summary without the log lines: for a campaign, whose nine logs would bury it
// (its JSON and --log keep them).
void printMissionSummary(const MissionRunReport& report, std::ostream& out);
// The summary as a JSON object, as `--json` prints it.
nlohmann::json missionReportJson(const MissionRunReport& report);
