/*
 * Plays one mission without a window and reports what came of it. runMission takes a snapshot of
 * the settings, prepares the mission and loads its scene; playLoadedMission then steps frames,
 * with or without the autopilot, while MissionWatch follows the outcome. summarise reads the
 * results from the world, the game's shared state and the store, so it has to run before another
 * mission replaces them. Printing and JSON work on the finished report and need no runtime.
 */
#include "app/mission_run.h"

#include <cmath>
#include <map>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/autopilot/autopilot.h"
#include "app/runtime.h"
#include "app/scene_run.h"
#include "game/state/mission_table.h"
#include "app/stop_signal.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "game/menus/mission_description.h"
#include "game/missions/gp_manager.h"
#include "game/missions/intro_skip.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"
#include "game/state/saved_keys.h"
#include "game/weapons/breakable_object.h"
#include "game/weapons/explosive_object.h"
#include "game/weapons/mine_explosion.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/shooting_target.h"
#include "game/weapons/weapon_behavior.h"

namespace {

constexpr int missionScene = 2;

const char* outcomeName(game::GP_manager::Outcome outcome) {
    switch (outcome) {
        case game::GP_manager::Outcome::Completed: return "completed";
        case game::GP_manager::Outcome::Failed: return "failed";
        case game::GP_manager::Outcome::Running: break;
    }
    return "running";
}

// Whether the store's file holds the key's current value. Today the store tells only whether
// every change is saved, not which set failed, so while any is unsaved none is claimed.
// Only a key whose latest value reached the file counts as saved.
bool isSaved(const engine::SettingsStore& store, std::string_view key) {
    return store.isPersistent() && !store.isUnsaved(key);
}

// Follows the mission from frame to frame: its manager goes with the scene when the player
// goes home, and a replay or the next mission brings a new one.
class MissionWatch {
public:
    // Call after each step. The world is searched only while no manager is held; last_ keeps the
    // last outcome read, so the result is still known after the manager has gone with its scene.
    // When a new manager turns up, last_ takes over its outcome.
    void afterFrame(Runtime& runtime) {
        if (!manager_) manager_.reset(runtime.world().findComponent<game::GP_manager>(true));
        if (manager_) last_ = manager_->outcome();
    }

    bool ended() const { return last_ != game::GP_manager::Outcome::Running; }
    // Both must hold: no manager, and an active scene that is not a mission scene. A mission scene
    // that merely has no manager yet does not end the run.
    bool left(Runtime& runtime) const { return !manager_ && !isMissionScene(runtime.scenes().activeSceneIndex()); }

    // A result the mission reached wins over the other words: one completed before Ctrl+C is still
    // completed. Only a running mission becomes stopped, or else home when the manager is gone and
    // the scene is no mission scene. A manager still held is asked directly, since last_ dates
    // from the last afterFrame.
    std::string outcome(Runtime& runtime) const {
        using Outcome = game::GP_manager::Outcome;
        const Outcome now = manager_ ? manager_->outcome() : last_;
        if (now == Outcome::Running && stopRequested()) return "stopped";
        if (!manager_ && now == Outcome::Running && !isMissionScene(runtime.scenes().activeSceneIndex()))
            return "home";
        return outcomeName(now);
    }

private:
    engine::Ref<game::GP_manager> manager_;
    game::GP_manager::Outcome last_ = game::GP_manager::Outcome::Running;
};

// nullopt means the world has no weapon holder. With a holder but no weapon drawn there is a
// report, and its ammo and magazine stay empty, which the text shows as none drawn.
std::optional<WeaponRunReport> weaponReport(const engine::World& world) {
    const auto* holder = world.findComponent<game::PlayerWeapons>(true);
    if (!holder) return std::nullopt;
    WeaponRunReport weapon;
    weapon.current = game::PlayerPref::CurrentWeaponName;
    if (const game::WeaponBehavior* drawn = holder->CurrentWeaponBehaviorComponent.get()) {
        weapon.ammo = drawn->ammo;
        weapon.magazine = drawn->bulletsLeft;
        weapon.flashlight = drawn->useLight && drawn->lightOn;
    }
    for (const auto& entry : holder->weaponOrder)
        if (const game::WeaponBehavior* w = entry ? entry->getComponent<game::WeaponBehavior>() : nullptr;
            w && w->haveWeapon)
            weapon.carried.push_back(entry->name());
    // Summed over the weapons under the holder, not just the drawn one, so shots from a weapon
    // since put away still count.
    for (const game::WeaponBehavior* w : holder->object().getComponentsInChildren<game::WeaponBehavior>(true)) {
        weapon.shotsFired += w->shotsFired;
        weapon.hits += w->hitsLanded;
    }
    return weapon;
}

std::vector<TargetHitReport> targetsHit(const engine::World& world) {
    std::vector<TargetHitReport> hit;
    for (const game::ShootingTarget* t : world.findComponents<game::ShootingTarget>(true))
        if (t->hits > 0) hit.push_back({t->object().name(), t->hits, t->knockedDown});
    return hit;
}

// Parked pool copies are left out: they are not in the level.
std::vector<PropReport> propsStanding(const engine::World& world) {
    std::vector<PropReport> props;
    const auto add = [&props](const engine::Component& c, std::string state) {
        if (c.object().activeInHierarchy()) props.push_back({c.object().name(), std::move(state), c.transform().position()});
    };
    for (const game::ExplosiveObject* e : world.findComponents<game::ExplosiveObject>(true))
        add(*e, e->detonated ? "detonated" : "ready");
    for (const game::MineExplosion* m : world.findComponents<game::MineExplosion>(true))
        if (!m->isRadiusCollider) add(*m, m->detonated ? "detonated" : "ready");
    for (const game::BreakableObject* b : world.findComponents<game::BreakableObject>(true))
        add(*b, b->broken ? "broken" : "ready");
    return props;
}

nlohmann::json optionalInt(const std::optional<int>& value) { return value ? nlohmann::json(*value) : nlohmann::json(nullptr); }

// After the completion window opens, this long (of unscaled time) for the autopilot to press
// next; a window without the button ends the run anyway.
constexpr double kNextButtonWait = 5.0;

// The mission's figures as the last frame of it left them: a next or home press takes the
// mission's objects away with the scene.
class AutoplayTally {
public:
    // Call after each step. While the holder exists, shots and hits are counted afresh from zero,
    // because the weapons keep running totals; once it is gone the block is skipped and the last
    // figures stay. firstKillTime is set once, on the first frame that finds KillEnemy above 0, so
    // it is exact to one frame.
    void afterFrame(const engine::World& world, AutoplayRunReport& a) {
        if (!holder_) holder_.reset(world.findComponent<game::PlayerWeapons>());
        if (!player_) player_.reset(world.findComponent<game::krelplayer>());
        if (const game::PlayerWeapons* holder = holder_.get()) {
            a.shots = a.hits = 0;
            for (const game::WeaponBehavior* w : holder->object().getComponentsInChildren<game::WeaponBehavior>(true)) {
                a.shots += w->shotsFired;
                a.hits += w->hitsLanded;
            }
        }
        if (const game::krelplayer* player = player_.get()) a.damageTaken = player->damageTaken;
        if (!a.firstKillTime && game::PlayerPref::KillEnemy > 0) a.firstKillTime = game::GP_manager::timer;
    }

private:
    engine::Ref<game::PlayerWeapons> holder_;
    engine::Ref<game::krelplayer> player_;
};

// Plays frames with the autopilot at the controls until the mission is over for it: next pressed
// on the completion window, the mission failed, the player gone home, or the time up.
AutoplayRunReport playAutopilot(Runtime& runtime, const MissionRunOptions& options, MissionWatch& watch) {
    AutoplayRunReport a;
    AutoplayTally tally;
    autopilot::Autopilot pilot(runtime.world(), runtime.inputSystem().rig(), options.seed);
    // The time limit as whole steps, rounded to the nearest: at 60 frames a second, 600 s makes
    // 36000 steps.
    const auto frames = std::llround(options.seconds / headlessFrameSeconds);
    // Negative until the mission completes; then the unscaled time of the first completed frame,
    // from which the wait for the next button is measured.
    double completedAt = -1;
    for (long long frame = 0; frame < frames && !stopRequested(); ++frame) {
        // The order within a frame counts: the pilot sets the input before the step that uses it,
        // and the watch and tally read the world after that step but before any break, so the last
        // frame is in the figures.
        pilot.beforeFrame(runtime.input());
        runtime.step(headlessFrameSeconds);
        watch.afterFrame(runtime);
        tally.afterFrame(runtime.world(), a);
        a.nextPressed = pilot.pressedNext();
        if (a.nextPressed || watch.left(runtime)) break;
        const std::string outcome = watch.outcome(runtime);
        if (outcome == "failed") break;
        if (outcome == "completed") {
            const double now = runtime.world().clock().unscaledTime();
            if (completedAt < 0) completedAt = now;
            // A mission completed at 100 s is waited on until just past 105 s, unless the frame
            // limit comes first.
            if (now - completedAt > kNextButtonWait) break;
        }
    }
    return a;
}

// The figures that follow from the run's end.
void finishAutoplayReport(const MissionRunReport& report, AutoplayRunReport& a) {
    // With no shots the accuracy stays empty, which avoids dividing by zero; 22 hits in 40 shots
    // give 0.55.
    if (a.shots > 0) a.accuracy = static_cast<double>(a.hits) / a.shots;
    // Needs outcome and health to be in the report already: a failed mission with health at 0 or
    // below reads as player died, one with health left as mission failed.
    if (report.outcome == "completed")
        a.endedBy = "mission completed";
    else if (report.outcome == "failed")
        a.endedBy = report.health <= 0 ? "player died" : "mission failed";
    else if (report.outcome == "home")
        a.endedBy = "left the mission";
    else if (report.outcome == "stopped")
        a.endedBy = "stopped";
    else
        a.endedBy = "time up";
}

}  // namespace

// Writes the shared state that the mission scene starts from and returns the build index to load;
// loading is left to the caller. A given difficulty goes into the settings store, while without
// one the stored choice stays as it is.
int chooseMission(Runtime& runtime, int mission, const std::optional<std::string>& difficulty) {
    if (difficulty) runtime.store().setString(game::keys::GameplayDifficulty, *difficulty);
    // As the loader leaves the shared state for the mission scene.
    if (const game::missions::MissionEntry* entry = game::missions::findMission(mission)) {
        game::copyMissionDescription(*entry);
        return game::missionSceneIndex(*entry);
    }
    // A number with no entry in the table falls back to the level of the same number, not dark, in
    // the default mission scene.
    game::PlayerPref::MissionNo = mission;
    game::PlayerPref::LevelNo = mission;
    game::PlayerPref::IsDarkLevel = false;
    return missionScene;
}

MissionBaseline::MissionBaseline(const engine::SettingsStore& store) {
    for (auto& e : store.entries()) before_.emplace(std::move(e.key), std::move(e.value));
}

// Lists new keys and keys whose value differs. A key removed since the snapshot is not listed, and
// one rewritten with its old value counts as unchanged.
std::vector<engine::SettingEntry> MissionBaseline::changedKeys(const engine::SettingsStore& store) const {
    std::vector<engine::SettingEntry> changed;
    for (auto& e : store.entries()) {
        const auto it = before_.find(e.key);
        if (it == before_.end() || it->second != e.value) changed.push_back(std::move(e));
    }
    return changed;
}

bool isMissionScene(int buildIndex) { return buildIndex == 2 || buildIndex == 3; }

namespace {

// Reads live state, so it is called before the runtime moves on. It serves a scene that did not
// load as well: a player or weapon holder that is not found leaves its field empty.
MissionRunReport summarise(Runtime& runtime, const MissionRunOptions& options, const MissionBaseline& baseline,
                           const MissionWatch& watch, std::optional<AutoplayRunReport> autoplay) {
    MissionRunReport report;
    report.mission = game::PlayerPref::MissionNo;
    report.outcome = watch.outcome(runtime);
    report.scene = runtime.scenes().activeSceneName();
    report.stoppedBy = stopSignalName();
    report.kills = game::PlayerPref::KillEnemy;
    report.health = game::PlayerPref::Health;
    report.time = game::GP_manager::timer;
    if (const engine::SceneObject* player = runtime.world().find("FPS Player"))
        report.position = player->transform().position();
    report.weapon = weaponReport(runtime.world());
    report.targetsHit = targetsHit(runtime.world());
    report.enemies = enemyReport(runtime.world());
    report.props = propsStanding(runtime.world());
    // Each changed key lands in one list only: savedKeys when its latest value has reached the
    // file, otherwise unsavedKeys.
    for (auto& e : baseline.changedKeys(runtime.store()))
        (isSaved(runtime.store(), e.key) ? report.savedKeys : report.unsavedKeys).push_back(std::move(e));
    report.log = baseline.log();
    if (options.autoplay) {
        // The fallback covers a scene that did not load: autoplay was asked for but no frame ran,
        // so the section appears with its default figures.
        report.autoplay = autoplay.value_or(AutoplayRunReport{});
        finishAutoplayReport(report, *report.autoplay);
    }
    return report;
}

}  // namespace

// When the scene does not load, no frame is stepped: the summary is made with a watch that has
// seen no manager, and loaded is not set, from which the command line takes its exit code.
MissionRunReport runMission(Runtime& runtime, const MissionRunOptions& options) {
    // Taken before chooseMission, so a difficulty that differs from the stored one shows up among
    // the changed keys.
    const MissionBaseline baseline(runtime.store());
    const int scene = chooseMission(runtime, options.mission, options.difficulty);
    if (runtime.scenes().loadNow(scene).empty()) return playLoadedMission(runtime, options, baseline);
    MissionWatch watch;
    return summarise(runtime, options, baseline, watch, std::nullopt);
}

// Expects the mission's scene to be loaded already, and the baseline to date from before the
// changes that are to be reported.
MissionRunReport playLoadedMission(Runtime& runtime, const MissionRunOptions& options, const MissionBaseline& baseline) {
    MissionWatch watch;
    std::optional<AutoplayRunReport> autoplay;
    if (options.skipIntro) game::skipIntro(runtime.world());
    // Fed once before any step, so the manager and its outcome are known even when the run is 0
    // seconds long.
    watch.afterFrame(runtime);
    if (options.autoplay)
        autoplay = playAutopilot(runtime, options, watch);
    else
        stepHeadless(runtime, options.seconds, [&] { watch.afterFrame(runtime); });
    MissionRunReport report = summarise(runtime, options, baseline, watch, std::move(autoplay));
    report.loaded = true;
    return report;
}

namespace {

// "weapon M9: 12 in the magazine, 90 spare; 3 shots, 2 hits; targets hit: "Target 8m" 2 (down)"
// "weapon none: no weapon holder; ..." when the scene has none.
void printWeaponLine(const std::optional<WeaponRunReport>& weapon, const std::vector<TargetHitReport>& targets,
                     std::ostream& out) {
    // An empty report stands in when there is no holder, so the line keeps its shape, with 0 shots
    // and 0 hits.
    const WeaponRunReport none;
    const WeaponRunReport& w = weapon ? *weapon : none;
    out << "weapon " << (w.current.empty() ? "none" : w.current) << ": ";
    if (!weapon)
        out << "no weapon holder";
    else if (w.magazine && w.ammo)
        out << *w.magazine << " in the magazine, " << *w.ammo << " spare";
    else
        out << "none drawn";
    out << "; " << w.shotsFired << " shots, " << w.hits << " hits; targets hit: ";
    if (targets.empty()) out << "none";
    for (std::size_t i = 0; i < targets.size(); ++i)
        out << (i ? ", " : "") << '"' << targets[i].name << "\" " << targets[i].hits << (targets[i].down ? " (down)" : "");
    out << '\n';
}

void printEnemyLine(const EnemyRunReport& enemies, std::ostream& out) {
    out << "enemies: " << enemies.spawned << " spawned, " << enemies.live << " alive; the player took "
        << enemies.damageTaken << " damage";
    const auto list = [&out](const char* what, const std::map<std::string, int>& kills) {
        if (kills.empty()) return;
        out << "; kills by " << what << ':';
        for (const auto& [name, count] : kills) out << ' ' << name << ' ' << count;
    };
    list("weapon", enemies.killsByWeapon);
    list("hit area", enemies.killsByArea);
    out << '\n';
}

// "autoplay: 40 shots, 22 hits (55% accuracy), 64 damage taken, first kill at 14.2 s; ended by mission
// completed, next pressed"
void printAutoplayLine(const AutoplayRunReport& a, std::ostream& out) {
    out << "autoplay: " << a.shots << " shots, " << a.hits << " hits";
    if (a.accuracy) out << " (" << std::lround(*a.accuracy * 100) << "% accuracy)";
    out << ", " << a.damageTaken << " damage taken, ";
    if (a.firstKillTime)
        out << "first kill at " << *a.firstKillTime << " s";
    else
        out << "no kill";
    out << "; ended by " << a.endedBy << (a.nextPressed ? ", next pressed" : "") << '\n';
}

}  // namespace

// position and weapon are always present and are null when there is nothing to tell, as are the
// optional figures inside weapon and autoplay. stoppedBy and autoplay themselves are left out when
// they do not apply, so a reader has to test for those keys.
nlohmann::json missionReportJson(const MissionRunReport& report) {
    const auto keysObject = [](const std::vector<engine::SettingEntry>& entries) {
        nlohmann::json keys = nlohmann::json::object();
        for (const auto& e : entries) std::visit([&](const auto& v) { keys[e.key] = v; }, e.value);
        return keys;
    };
    nlohmann::json j = {{"mission", report.mission},
                        {"outcome", report.outcome},
                        {"scene", report.scene},
                        {"kills", report.kills},
                        {"health", report.health},
                        {"time", report.time},
                        {"loaded", report.loaded},
                        {"savedKeys", keysObject(report.savedKeys)},
                        {"unsavedKeys", keysObject(report.unsavedKeys)},
                        {"log", report.log}};
    j["position"] = report.position ? nlohmann::json{report.position->x, report.position->y, report.position->z}
                                    : nlohmann::json(nullptr);
    if (report.weapon)
        j["weapon"] = {{"current", report.weapon->current},
                       {"ammo", optionalInt(report.weapon->ammo)},
                       {"magazine", optionalInt(report.weapon->magazine)},
                       {"carried", report.weapon->carried},
                       {"flashlight", report.weapon->flashlight},
                       {"shotsFired", report.weapon->shotsFired},
                       {"hits", report.weapon->hits}};
    else
        j["weapon"] = nullptr;
    // Made an array before the loop, so a run that hit no targets gives [] and not a missing key;
    // props is handled the same way.
    j["targetsHit"] = nlohmann::json::array();
    for (const auto& t : report.targetsHit) j["targetsHit"].push_back({{"name", t.name}, {"hits", t.hits}, {"down", t.down}});
    j["enemies"] = {{"spawned", report.enemies.spawned},
                    {"live", report.enemies.live},
                    {"killsByWeapon", report.enemies.killsByWeapon},
                    {"killsByArea", report.enemies.killsByArea},
                    {"damageTaken", report.enemies.damageTaken}};
    j["props"] = nlohmann::json::array();
    for (const auto& p : report.props)
        j["props"].push_back({{"name", p.name}, {"state", p.state}, {"position", {p.position.x, p.position.y, p.position.z}}});
    if (!report.stoppedBy.empty()) j["stoppedBy"] = report.stoppedBy;
    if (const auto& a = report.autoplay)
        j["autoplay"] = {{"shots", a->shots},
                         {"hits", a->hits},
                         {"accuracy", a->accuracy ? nlohmann::json(*a->accuracy) : nlohmann::json(nullptr)},
                         {"damageTaken", a->damageTaken},
                         {"firstKillTime", a->firstKillTime ? nlohmann::json(*a->firstKillTime) : nlohmann::json(nullptr)},
                         {"endedBy", a->endedBy},
                         {"nextPressed", a->nextPressed}};
    return j;
}

void printMissionReport(const MissionRunReport& report, bool json, std::ostream& out) {
    if (json) {
        out << missionReportJson(report).dump() << '\n';
        return;
    }
    printMissionSummary(report, out);
    for (const auto& line : report.log) out << "log: " << line << '\n';
}

// Prints no log lines, which printMissionReport adds after it. The position and the autopilot line
// appear only when the report holds them.
void printMissionSummary(const MissionRunReport& report, std::ostream& out) {
    out << "mission " << report.mission << ' ' << report.outcome
        << (report.loaded ? "" : " (the mission scene did not load)") << ": " << report.kills << " kills, health "
        << report.health << ", " << report.time << " s; now in \"" << report.scene << "\""
        << (report.stoppedBy.empty() ? "" : ", stopped by " + report.stoppedBy) << '\n';
    if (report.position)
        out << "player at (" << report.position->x << ", " << report.position->y << ", " << report.position->z << ")\n";
    printWeaponLine(report.weapon, report.targetsHit, out);
    printEnemyLine(report.enemies, out);
    if (report.autoplay) printAutoplayLine(*report.autoplay, out);
    for (const auto& e : report.savedKeys) out << "saved \"" << e.key << "\" = " << engine::formatSettingValue(e.value) << '\n';
    for (const auto& e : report.unsavedKeys)
        out << "not saved \"" << e.key << "\" = " << engine::formatSettingValue(e.value) << " (this run only)\n";
}
