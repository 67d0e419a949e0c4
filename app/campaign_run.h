#pragma once
// `zedline run --campaign`: the autopilot plays missions 1 to 9 in a row, as a person would from
// mission 1 on: through each completion window, whose next button loads the next mission behind
// its loading screen, until mission 9's next leads home, a mission is lost, or the time is up.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/mission_run.h"

class Runtime;

struct CampaignRunOptions {
    std::optional<std::string> difficulty;  // written to "GameplayDifficulty" first
    double seconds = 3600;    // of frames over the whole campaign, loading screens included
    std::uint64_t seed = 1;   // of the autopilot's aim, the same for every mission
    bool skipIntro = false;   // each mission's, on its first frame
};

// The campaign's figures summed over the missions played.
struct CampaignTotals {
    int missionsCompleted = 0;
    int kills = 0;
    double time = 0;  // mission clocks, seconds
    int shots = 0;
    int hits = 0;
    std::optional<double> accuracy;  // none before the first shot
    float damageTaken = 0;
};

struct CampaignRunReport {
    std::vector<MissionRunReport> missions;  // in the order played
    CampaignTotals totals;
    // "campaign completed" (mission 9's next led home), "mission failed", "player died", "left the
    // mission", "next mission did not load", "first mission did not load", "time up" or "stopped".
    std::string endedBy;
    std::string scene;       // where the run ended
    std::string difficulty;  // the one played
    std::string unlockKey;   // the difficulty's unlock count, and its value at the end
    int unlocked = 0;
    std::string stoppedBy;   // the signal that cut the run short, if one did
    bool loaded = false;     // mission 1 loaded
};

CampaignRunReport runCampaign(Runtime& runtime, const CampaignRunOptions& options);
void printCampaignReport(const CampaignRunReport& report, bool json, std::ostream& out);
