#include "app/mission_run.h"

#include <map>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/runtime.h"
#include "engine/core/log.h"
#include "game/missions/gp_manager.h"
#include "game/state/player_pref.h"
#include "game/state/saved_keys.h"

namespace {

constexpr int missionScene = 2;

std::vector<engine::SettingEntry> changedSince(const std::vector<engine::SettingEntry>& before,
                                               const std::vector<engine::SettingEntry>& after) {
    std::map<std::string, engine::SettingValue, std::less<>> old;
    for (const auto& e : before) old.emplace(e.key, e.value);
    std::vector<engine::SettingEntry> changed;
    for (const auto& e : after) {
        const auto it = old.find(e.key);
        if (it == old.end() || it->second != e.value) changed.push_back(e);
    }
    return changed;
}

const char* outcomeName(game::GP_manager::Outcome outcome) {
    switch (outcome) {
        case game::GP_manager::Outcome::Completed: return "completed";
        case game::GP_manager::Outcome::Failed: return "failed";
        case game::GP_manager::Outcome::Running: break;
    }
    return "running";
}

}  // namespace

MissionRunReport runMission(Runtime& runtime, const MissionRunOptions& options) {
    MissionRunReport report;
    engine::LogCapture capture;
    const auto before = runtime.store().entries();
    if (options.difficulty) runtime.store().setString(game::keys::GameplayDifficulty, *options.difficulty);
    game::PlayerPref::MissionNo = options.mission;
    game::PlayerPref::LevelNo = options.mission;

    report.loaded = runtime.scenes().loadNow(missionScene).empty();
    if (report.loaded) {
        constexpr double frame = 1.0 / 60.0;
        const auto frames = static_cast<long long>(options.seconds / frame + 0.5);
        for (long long i = 0; i < frames; ++i) runtime.step(frame);
    }
    if (const auto* manager = runtime.world().findComponent<game::GP_manager>(true))
        report.outcome = outcomeName(manager->outcome());
    report.kills = game::PlayerPref::KillEnemy;
    report.health = game::PlayerPref::Health;
    report.time = game::GP_manager::timer;
    if (const engine::SceneObject* player = runtime.world().find("FPS Player"))
        report.position = player->transform().position();
    report.changedKeys = changedSince(before, runtime.store().entries());
    report.log = capture.lines();
    return report;
}

void printMissionReport(const MissionRunReport& report, bool json, std::ostream& out) {
    nlohmann::json keys = nlohmann::json::object();
    for (const auto& e : report.changedKeys)
        std::visit([&](const auto& v) { keys[e.key] = v; }, e.value);
    if (json) {
        nlohmann::json j = {{"outcome", report.outcome}, {"kills", report.kills}, {"health", report.health},
                            {"time", report.time},       {"loaded", report.loaded}, {"savedKeys", keys},
                            {"log", report.log}};
        j["position"] = report.position ? nlohmann::json{report.position->x, report.position->y, report.position->z}
                                        : nlohmann::json(nullptr);
        out << j.dump() << '\n';
        return;
    }
    out << "mission " << report.outcome << (report.loaded ? "" : " (the mission scene did not load)") << ": "
        << report.kills << " kills, health " << report.health << ", " << report.time << " s\n";
    if (report.position)
        out << "player at (" << report.position->x << ", " << report.position->y << ", " << report.position->z << ")\n";
    for (const auto& e : report.changedKeys) out << "saved \"" << e.key << "\" = " << engine::formatSettingValue(e.value) << '\n';
    for (const auto& line : report.log) out << "log: " << line << '\n';
}
