/*
 * Plays missions one after another in a single runtime and adds up their reports. runCampaign
 * loads the first mission, then loops: playLoadedMission plays what is loaded, addToTotals sums
 * it, endAfter decides whether the campaign is over, and followLoad steps frames until the next
 * mission stands. Only the first load is asked for here; later ones follow from next being pressed
 * in the mission before. One time budget, secondsLeft, runs through missions and loading alike,
 * and a non-empty endedBy is what ends the loop.
 */
#include "app/campaign_run.h"

#include <cmath>
#include <memory>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/runtime.h"
#include "app/scene_run.h"
#include "app/stop_signal.h"
#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "game/missions/gp_manager.h"
#include "game/state/created_defaults.h"
#include "game/state/difficulty.h"
#include "game/state/mission_table.h"
#include "game/state/saved_keys.h"

namespace {

// From the next press to the next mission's first frame: the loader's 3 s wait, then the
// background load. A load that takes longer than this is taken as lost.
constexpr double kLoadingWait = 30.0;

// How the wait for a load ended. Loaded lets the campaign go on; runCampaign turns each of the
// others into the report's endedBy.
enum class LoadFollowed { Loaded, NotLoaded, TimeUp, Stopped };

// Steps frames, touching nothing, while the next mission loads behind the loading screen: until
// the mission that was played has gone and a new one's manager stands in a mission scene.
LoadFollowed followLoad(Runtime& runtime, double& secondsLeft) {
    // Taken before the first step, while the old mission still stands. Without it the test below
    // would pass at once, since the played mission also has a manager in a mission scene.
    const engine::Ref<game::GP_manager> played(runtime.world().findComponent<game::GP_manager>(true));
    double waited = 0;
    while (!stopRequested()) {
        // A frame is stepped only when a whole one still fits the budget. This test comes before
        // the one on the wait, so when both limits are reached together the answer is TimeUp.
        if (secondsLeft < headlessFrameSeconds) return LoadFollowed::TimeUp;
        if (waited > kLoadingWait) return LoadFollowed::NotLoaded;
        runtime.step(headlessFrameSeconds);
        // secondsLeft is the caller's own variable, so the frames of the loading screen are paid
        // from the campaign's time.
        secondsLeft -= headlessFrameSeconds;
        waited += headlessFrameSeconds;
        if (!played && isMissionScene(runtime.scenes().activeSceneIndex()) &&
            runtime.world().findComponent<game::GP_manager>(true))
            return LoadFollowed::Loaded;
    }
    return LoadFollowed::Stopped;
}

void addToTotals(const MissionRunReport& mission, CampaignTotals& totals) {
    if (mission.outcome == "completed") ++totals.missionsCompleted;
    totals.kills += mission.kills;
    totals.time += mission.time;
    if (const auto& a = mission.autoplay) {
        totals.shots += a->shots;
        totals.hits += a->hits;
        totals.damageTaken += a->damageTaken;
    }
    // Worked out anew from the sums, so missions with more shots weigh more. After 10 hits of 20
    // and 30 hits of 30 it is 40 / 50 = 0.8, not the 0.75 that averaging the two missions would
    // give.
    if (totals.shots > 0) totals.accuracy = static_cast<double>(totals.hits) / totals.shots;
}

// What ended the campaign after a mission whose run is over: its own ending unless it was won and
// next was pressed; then mission 9's next leads home, any other the next mission's load.
std::optional<std::string> endAfter(const MissionRunReport& mission, Runtime& runtime) {
    // Needs a report that has its autoplay part; runCampaign asks for one by setting
    // mission.autoplay.
    const AutoplayRunReport& a = *mission.autoplay;
    if (a.endedBy != "mission completed" || !a.nextPressed) return a.endedBy;
    // No value means the campaign goes on. Being in a mission scene still, after next was pressed,
    // is taken as the next mission being on its way.
    if (isMissionScene(runtime.scenes().activeSceneIndex())) return std::nullopt;
    return mission.mission >= game::missions::kMissionCount ? "campaign completed" : "left the mission";
}

}  // namespace

CampaignRunReport runCampaign(Runtime& runtime, const CampaignRunOptions& options) {
    CampaignRunReport report;
    // Made before chooseMission and the first load, so that mission 1 is measured from ahead of
    // its loading, as the later missions are.
    auto baseline = std::make_unique<MissionBaseline>(runtime.store());
    const int firstScene = chooseMission(runtime, 1, options.difficulty);
    // Read back from the store after chooseMission, so the report names the difficulty in force
    // even when the options gave none.
    const game::GameplayDifficulty difficulty = game::parseDifficulty(runtime.store().getString(game::keys::GameplayDifficulty));
    report.difficulty = game::difficultyName(difficulty);
    report.unlockKey = game::keys::unlockLevelsKey(difficulty);
    report.loaded = runtime.scenes().loadNow(firstScene).empty();

    MissionRunOptions mission;
    mission.autoplay = true;
    mission.seed = options.seed;
    mission.skipIntro = options.skipIntro;
    double secondsLeft = options.seconds;
    // Setting endedBy here skips the loop, but the closing fields of the report below are still
    // filled in.
    if (!report.loaded) report.endedBy = "first mission did not load";
    while (report.endedBy.empty()) {
        mission.seconds = secondsLeft;
        const double startedAt = runtime.world().clock().unscaledTime();
        report.missions.push_back(playLoadedMission(runtime, mission, *baseline));
        // Charged by the world's unscaled clock, not by the mission's own time. With 3600 s left
        // and a clock that moved 400 s, 3200 s remain; a 10 s loading screen then leaves 3190 s as
        // the next mission's limit.
        secondsLeft -= runtime.world().clock().unscaledTime() - startedAt;
        addToTotals(report.missions.back(), report.totals);
        if (const auto ended = endAfter(report.missions.back(), runtime)) {
            report.endedBy = *ended;
            break;
        }
        // The next mission's log and keys start with its loading screen.
        baseline = std::make_unique<MissionBaseline>(runtime.store());
        // The breaks leave only the switch. It is the endedBy set in the three failing cases that
        // stops the loop at its condition.
        switch (followLoad(runtime, secondsLeft)) {
            case LoadFollowed::Loaded: break;
            case LoadFollowed::NotLoaded: report.endedBy = "next mission did not load"; break;
            case LoadFollowed::TimeUp: report.endedBy = "time up"; break;
            case LoadFollowed::Stopped: report.endedBy = "stopped"; break;
        }
    }
    report.scene = runtime.scenes().activeSceneName();
    report.stoppedBy = stopSignalName();
    // Before the menu has first run the key is not there; the menu would create it with its default.
    report.unlocked = runtime.store().hasKey(report.unlockKey)
                          ? runtime.store().getInt(report.unlockKey)
                          : game::keys::createdIntDefault(report.unlockKey).value_or(0);
    return report;
}

namespace {

// A missing value becomes JSON null, so a reader finds the accuracy key even when no shot was
// fired.
nlohmann::json optionalNumber(const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

void printCampaignReport(const CampaignRunReport& report, bool json, std::ostream& out) {
    const CampaignTotals& t = report.totals;
    if (json) {
        nlohmann::json j = {{"endedBy", report.endedBy},
                            {"scene", report.scene},
                            {"difficulty", report.difficulty},
                            {"unlocked", {{"key", report.unlockKey}, {"value", report.unlocked}}},
                            {"loaded", report.loaded},
                            {"totals",
                             {{"missionsPlayed", report.missions.size()},
                              {"missionsCompleted", t.missionsCompleted},
                              {"kills", t.kills},
                              {"time", t.time},
                              {"shots", t.shots},
                              {"hits", t.hits},
                              {"accuracy", optionalNumber(t.accuracy)},
                              {"damageTaken", t.damageTaken}}}};
        j["missions"] = nlohmann::json::array();
        for (const MissionRunReport& m : report.missions) j["missions"].push_back(missionReportJson(m));
        // Unlike accuracy, this key is left out when there is nothing to tell, so readers must
        // allow for its absence.
        if (!report.stoppedBy.empty()) j["stoppedBy"] = report.stoppedBy;
        out << j.dump() << '\n';
        return;
    }
    for (const MissionRunReport& m : report.missions) {
        printMissionSummary(m, out);
        out << '\n';
    }
    out << "campaign on " << report.difficulty << " ended by " << report.endedBy;
    if (!report.missions.empty()) out << " in mission " << report.missions.back().mission;
    out << "; now in \"" << report.scene << "\"" << (report.stoppedBy.empty() ? "" : ", stopped by " + report.stoppedBy)
        << '\n';
    out << "totals: " << t.missionsCompleted << " of " << report.missions.size() << " missions completed, " << t.kills
        << " kills, " << t.time << " s of mission time, " << t.shots << " shots, " << t.hits << " hits";
    // The ratio is shown as a whole percentage: 0.456 prints as 46%. Before the first shot the
    // brackets are left out.
    if (t.accuracy) out << " (" << std::lround(*t.accuracy * 100) << "% accuracy)";
    out << ", " << t.damageTaken << " damage taken\n";
    out << "unlocked on " << report.difficulty << ": \"" << report.unlockKey << "\" = " << report.unlocked << '\n';
}
