/*
 * Runs a mission from its start to one of two endings. onCreate resets the shared PlayerPref state
 * and reads the saved totals, onUpdate drives the clock and the pause requests, and KillEnemy
 * saves the counts and checks the target. Endings are scheduled by name seconds ahead, so
 * GameCompleted and GameOver test the state again when they arrive, and the first to take effect
 * shuts out the other. Pausing and ending stop the game with a time scale of 0, which Resume,
 * Replay, NextMission and Home set back to 1.
 */
#include "game/missions/gp_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_director.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/kits/modal_window.h"
#include "engine/math/mathf.h"
#include "engine/render/screen_effects.h"
#include "engine/store/settings.h"
#include "game/menus/menu_calls.h"
#include "game/missions/gp_hud.h"
#include "game/missions/mission_calls.h"
#include "game/missions/modal_windows.h"
#include "game/player/player_calls.h"
#include "game/state/created_defaults.h"
#include "game/state/player_pref.h"
#include "game/state/saved_keys.h"
#include "game/weapons/weapon_calls.h"

namespace game {
namespace {

using hud::setText;
using hud::show;

// NextMission goes from 8 to 9, and from 9 it goes home. A change in the campaign's length has to
// reach this number too.
constexpr int lastMission = 9;

void setListenerVolume(const engine::World& world, float volume) {
    if (auto* audio = engine::AudioSystem::of(world)) audio->setListenerVolume(volume);
}

// Gives null when the bar is unset, the child is missing or the child has no image; callers test
// the result.
engine::UiImage* barImage(const ObjectRef& powerbar, std::string_view child) {
    engine::SceneObject* bar = powerbar ? powerbar->findChild(child) : nullptr;
    return bar ? bar->getComponent<engine::UiImage>() : nullptr;
}

// Clamped while still a float: a huge value or NaN has no int to become.
float displayableHealth(float health) { return std::isnan(health) ? 0.0f : std::clamp(health, 0.0f, 500.0f); }

// 7 becomes 07 and 12 stays 12.
std::string twoDigits(int value) { return engine::formatNumber(value, "00"); }

// Adds one to a saved count.
void increment(std::string_view key) { engine::settings().setInt(key, engine::settings().getInt(key) + 1); }

// The hints carry line breaks as two characters, a backslash and an n; each pair becomes two real
// line breaks. The replacement is also two characters long, so the search goes on right behind it.
std::string replaceLineBreakMarks(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 2))
        text.replace(at, 2, "\n\n");
    return text;
}

}  // namespace

// GameCompleted, GameOver and TimeControll are also scheduled through invoke by these names, so
// their entries must stay even if nothing else calls them.
void GP_manager::describe(engine::TypeBuilder<GP_manager>& type) {
    type.field("is_apply_change", &GP_manager::is_apply_change)
        .field("GP_Difficulty", &GP_manager::GP_Difficulty)
        .field("GPMain", &GP_manager::GPMain)
        .field("GPZoom", &GP_manager::GPZoom)
        .field("GPGameCompleted", &GP_manager::GPGameCompleted)
        .field("GPGamePause", &GP_manager::GPGamePause)
        .field("GPGameOver", &GP_manager::GPGameOver)
        .field("GPMissionInfo", &GP_manager::GPMissionInfo)
        .field("armortime", &GP_manager::armortime)
        .field("hints", &GP_manager::hints)
        .operation("KillEnemy", &GP_manager::KillEnemy)
        .operation("Health", &GP_manager::Health)
        .operation("CheckMissionCompleteCondition", &GP_manager::CheckMissionCompleteCondition)
        .operation("SaveTotalHeadShoot", &GP_manager::SaveTotalHeadShoot)
        .operation(mission_calls::GameCompleted, &GP_manager::GameCompleted)
        .operation(mission_calls::GameOver, &GP_manager::GameOver)
        .operation("Timeover", &GP_manager::Timeover)
        .operation(mission_calls::TimeControll, &GP_manager::TimeControll)
        .operation("Pause", &GP_manager::Pause)
        .operation("ShowPauseScreen", &GP_manager::ShowPauseScreen)
        .operation("Resume", &GP_manager::Resume)
        .operation("Replay", &GP_manager::Replay)
        .operation("NextMission", &GP_manager::NextMission)
        .operation("Home", &GP_manager::Home)
        .operation("setting", &GP_manager::setting)
        .operation("unsetting", &GP_manager::unsetting)
        .operation("ToggleSlowMoeffectON", &GP_manager::ToggleSlowMoeffectON)
        .operation("ToggleSlowMoeffectOFF", &GP_manager::ToggleSlowMoeffectOFF)
        .operation("Reset", &GP_manager::Reset)
        .operation("saveTotalTime", &GP_manager::saveTotalTime)
        .operation("Savelevelinfo", &GP_manager::Savelevelinfo)
        .operation("ratesusandlevelcompletesave", &GP_manager::ratesusandlevelcompletesave)
        .operation("saveTotalEnemiesInMission", &GP_manager::saveTotalEnemiesInMission)
        .operation("SaveTotalEnemiesKillInAllMission", &GP_manager::SaveTotalEnemiesKillInAllMission)
        .operation("SaveTotalEnemiesKillByWeapon", &GP_manager::SaveTotalEnemiesKillByWeapon);
    describeAids(type);
}

// Mission start.
void GP_manager::onCreate() {
    engine::SettingsStore& store = engine::settings();
    // ShowPauseScreen measures its first 2 s from this moment.
    startTime = static_cast<float>(world().clock().time());
    // Pauses and endings set the volume to 0, and Replay does not raise it, so each mission start
    // has to.
    setListenerVolume(world(), 1.0f);

    timer = 0;
    applyMissionInfo(GPMissionInfo);
    PlayerPref::KillEnemy = 0;
    PlayerPref::IsGameOver = false;
    PlayerPref::IsGamePause = false;
    PlayerPref::ExtraTask_achivement = 0;
    PlayerPref::Fov = 15;
    PlayerPref::Health = 500;
    PlayerPref::isMinesTextShow = false;

    // A saved difficulty replaces the scene's setting; without the key the scene's value stays.
    // This must come before the health is worked out from it.
    if (store.hasKey(keys::GameplayDifficulty)) GP_Difficulty = parseDifficulty(store.getString(keys::GameplayDifficulty));
    applyDifficultyToHealth();

    engine::Component* vitals = world().findComponentByType(player_calls::LateHealthUpdatefrom_GPM.receiver);
    // Without such a component the set-up stops here, so the saved totals, the counters and the
    // music below are left alone.
    if (!vitals) return;
    // Called after applyDifficultyToHealth, so the player's side finds Health and MaxHealth
    // already set for the difficulty.
    engine::callOperation(vitals, player_calls::LateHealthUpdatefrom_GPM);
    // Kept for Timeover, which sets off its explosion through it.
    if (engine::Component* effects = world().findComponentByType(weapon_calls::ExplosionEffect.receiver))
        WeaponEffectsComponent = effects;

    PlayerPref::TotalDoller = store.getInt(keys::TotalDoller);
    PlayerPref::TotalMedal = store.getInt(keys::TotalMedal);
    PlayerPref::is_apply_chang = is_apply_change;

    // The zoom slider's listener belongs to the player aids; they register it themselves.

    setText(GPMain.TxtKill, std::to_string(PlayerPref::KillEnemy) + "/" + std::to_string(PlayerPref::TotalEnemy));
    bulletLeft = PlayerPref::BulletLeft + 1;
    setText(GPMain.TxtCash, std::to_string(PlayerPref::TotalDoller));
    setText(GPMain.TxtMedal, std::to_string(PlayerPref::TotalMedal));

    CrossHairHide();

    // Relies on MissionNo and TotalEnemy, which copyMissionDescription sets before the scene is
    // loaded.
    saveTotalEnemiesInMission();

    PlayerPref::TotalGrenade = store.getInt(keys::TotalGarnade);
    PlayerPref::TotalArmor = store.getInt(keys::TotalArmor);
    setText(GPMain.TxtGarnade, twoDigits(PlayerPref::TotalGrenade));
    setText(GPMain.TxtArmor, twoDigits(PlayerPref::TotalArmor));

    ArmorAdsShow();
    refreshMusic();
}

// Any difficulty other than Medium or Hard gives 500. Health and MaxHealth get the same number, so
// the bar starts full.
void GP_manager::applyDifficultyToHealth() {
    int health = 500;
    if (GP_Difficulty == GameplayDifficulty::Medium) health = 250;
    if (GP_Difficulty == GameplayDifficulty::Hard) health = 150;
    PlayerPref::Health = PlayerPref::MaxHealth = health;
    engine::log("Setting Health to " + std::string(difficultyName(GP_Difficulty)) + " = " + std::to_string(health));
    if (engine::UiImage* bar = barImage(GPMain.powerbar, "bar_simple"))
        bar->fillAmount = engine::clamp01(static_cast<float>(PlayerPref::Health) / PlayerPref::MaxHealth);
}

// Starts the music the first time, and afterwards only un-pauses it, so resuming never restarts the track.
void GP_manager::refreshMusic() {
    engine::AudioSource* music = GPGamePause.music.get();
    if (!music) return;
    // The setting is read on each call, so music switched on during a pause starts at the next
    // Resume if it has not played yet.
    if (engine::settings().getInt(keys::Music) == 1 && !musicStarted_) {
        music->play();
        musicStarted_ = true;
    } else {
        music->unPause();
    }
}

void GP_manager::Health(float health) {
    const float shown = displayableHealth(health);
    // The stored value is cut off while the warning uses the rounded one: 39.6 is stored as 39 but
    // rounds to 40, so the low-health look stays off.
    PlayerPref::Health = static_cast<int>(shown);
    const int rounded = engine::roundToIntHalfToEven(shown);
    engine::UiImage* simple = barImage(GPMain.powerbar, "bar_simple");
    engine::UiImage* glow = barImage(GPMain.powerbar, "bar_glow");
    // The limit is a fixed 40 points whatever the maximum: 16% of the bar on Medium, about 27% on
    // Hard.
    const bool low = rounded < 40;
    if (simple) simple->object().setActive(!low);
    if (glow) glow->object().setActive(low);
    show(GPMain.healthanimation, low);

    const int maxHealth = PlayerPref::MaxHealth;
    engine::log(engine::formatComposite("PlayerPref.Health = {0}", {health}));
    engine::log(engine::formatComposite("PlayerPref.MaxHealth = {0}", {maxHealth}));
    engine::log(engine::formatComposite("PlayerPref Heath to max health ration = {0}",
                                        {maxHealth == 0 ? 0 : PlayerPref::Health / maxHealth}));
    // Cast before dividing, because 125 of 250 as integers would give 0 instead of 0.5. A maximum
    // of 0 gives an empty bar rather than a division by zero.
    const float fill = maxHealth == 0 ? 0.0f : static_cast<float>(PlayerPref::Health) / static_cast<float>(maxHealth);
    if (simple) simple->fillAmount = fill;
    if (glow) glow->fillAmount = fill;
}

void GP_manager::onUpdate() {
    const engine::InputRig& rig = engine::InputSystem::rigOf(world());
    // The back key and the pad's pause button answer an open pause screen as its resume button
    // does. The press that opened the screen is still held then, so a new press is needed: its
    // down edge, not its release.
    if (isPaused && (rig.getKeyDown(engine::Key::Escape) || rig.getButtonDown("Pause"))) return Resume();

    // Serves a request left by an early press or a lost focus. ShowPauseScreen puts it back if the
    // first 2 s are not over.
    if (!PlayerPref::IsGamePause && !PlayerPref::IsGameOver && pauseRequested) ShowPauseScreen();
    // The mission timer stands still while either flag is set, including the second after Resume.
    if (PlayerPref::IsGameOver || PlayerPref::IsGamePause) return;

    timer += world().clock().deltaTime();
    updateClock();

    if ((rig.getKeyUp(engine::Key::Escape) || rig.getButton("Pause")) && !PlayerPref::IsGamePause) ShowPauseScreen();
}

// The level is placed after the manager has started, so its settings come in through here too.
void GP_manager::applyMissionInfo(const GP_MissionInfo& info) {
    // Kept here as well as in PlayerPref, because CheckMissionCompleteCondition reads this copy
    // and the clock reads the shared one.
    GPMissionInfo = info;
    PlayerPref::DefuseBombTime = info.TotalExtraItemTime;
    PlayerPref::isExtraItemPick = info.IsExtraItemPick;
    PlayerPref::TotalExtraTask = info.TotalExtraItemPick;
}

void GP_manager::updateClock() {
    if (!PlayerPref::isExtraItemPick) {
        showClock(timer);
        return;
    }
    // The limit is in minutes and the timer in seconds: 3 minutes with 50 s played leaves 130 s,
    // shown as 2:10. The floor of 0 keeps the clock from going negative.
    tempt = std::max(0.0f, static_cast<float>(PlayerPref::DefuseBombTime) * 60.0f - timer);
    showClock(tempt);
    if (tempt <= 10.0f && GPMain.TxtTime) GPMain.TxtTime->color = engine::Color{1, 0, 0, 1};
    // A limit of 0 minutes with the countdown on is over at the first update.
    if (tempt <= 0.0f) {
        const engine::SceneObject* camera = world().find("Main Camera");
        // Without a main camera the explosion is placed at the default point.
        Timeover(camera ? camera->transform().position() : engine::Vec3{});
    }
}

// Whole seconds are rounded before they are split, so 59.6 s reads 1:00, never 0:60.
void GP_manager::showClock(float totalSeconds) {
    const float whole = std::round(totalSeconds);
    minutes = std::floor(whole / 60.0f);
    seconds = std::fmod(whole, 60.0f);
    setText(GPMain.TxtTime, engine::formatComposite("{0:0}:{1:00}", {minutes, seconds}));
}

void GP_manager::KillEnemy() {
    // The count is not raised here: PlayerPref::KillEnemy must already include the kill when this
    // is called.
    const int kills = PlayerPref::KillEnemy;
    setText(GPMain.TxtKill, std::to_string(kills) + "/" + std::to_string(PlayerPref::TotalEnemy));
    const std::string best = keys::totalEnemiesKillInMission(PlayerPref::MissionNo);
    // Keeps the best run: with 12 saved, a run that has reached 8 changes nothing.
    if (engine::settings().getInt(best) < kills) engine::settings().setInt(best, kills);
    SaveTotalEnemiesKillInAllMission();
    SaveTotalEnemiesKillByWeapon();
    CheckMissionCompleteCondition();
    // Only missions with enemy areas carry one.
    if (engine::Component* target = object().getComponent(mission_calls::checkClearArea.receiver))
        engine::callOperation(target, mission_calls::checkClearArea);
}

void GP_manager::SaveTotalHeadShoot(const std::string& shottype) { increment(keys::totalHitArea(shottype)); }

void GP_manager::SaveTotalEnemiesKillInAllMission() { increment(keys::TotalEnemiesKillsInAllMissions); }

// The kill goes to the weapon named in CurrentWeaponName at the time of this call.
void GP_manager::SaveTotalEnemiesKillByWeapon() {
    increment(keys::totalEnemiesKillsByWeapon(PlayerPref::CurrentWeaponName));
}

void GP_manager::saveTotalEnemiesInMission() {
    engine::settings().setInt(keys::totalEnemyInMission(PlayerPref::MissionNo), PlayerPref::TotalEnemy);
}

void GP_manager::CheckMissionCompleteCondition() {
    // A kill after the ending must not unlock a mission that failed.
    if (ended()) return;
    if (PlayerPref::KillEnemy < PlayerPref::TotalEnemy) return;
    // Without extra tasks the kills alone complete the mission; GameCompleted follows after 4 s,
    // and TimeControll is scheduled for 5 s.
    if (!GPMissionInfo.IsExtraItemPick) {
        saveUnlockAtCheck();
        invoke(mission_calls::GameCompleted.operation, 4.0f);
        invoke(mission_calls::TimeControll.operation, 5.0f);
        return;
    }
    // Both targets must be met. When the last extra task comes after the last kill, this has to be
    // called again to complete the mission.
    if (PlayerPref::ExtraTask_achivement < GPMissionInfo.TotalExtraItemPick) return;
    // Starts moving the extra-task banner out ahead of the completion screen.
    if (engine::SceneObject* manager = world().find("GP_Manager"))
        if (engine::Component* animation = manager->getComponent(mission_calls::ExtraTaskCompleteHide.receiver))
            engine::callOperation(animation, mission_calls::ExtraTaskCompleteHide);
    saveUnlockAtCheck();
    invoke(mission_calls::GameCompleted.operation, 4.0f);
    engine::log("(allkill = " + std::to_string(PlayerPref::KillEnemy));
    invoke(mission_calls::TimeControll.operation, 5.0f);
}

// Saved as soon as the target is met, so leaving in the completing window keeps it. What the
// key held before is kept too: a failure before the completion ending takes the unlock back.
void GP_manager::saveUnlockAtCheck() {
    // Recorded once: a further kill in the completing window would otherwise store the value
    // already raised. A missing key counts as its created default, or as 0 if it has none.
    if (!unlockBeforeCheck_) {
        const std::string_view key = keys::unlockLevelsKey(GP_Difficulty);
        unlockBeforeCheck_ = engine::settings().hasKey(key) ? engine::settings().getInt(key)
                                                            : keys::createdIntDefault(key).value_or(0);
    }
    Savelevelinfo();
}

// With 3 stored, meeting the target of mission 3 saves 4, and a failure afterwards writes 3 back.
// Nothing happens if the target was not met.
void GP_manager::withdrawUnlock() {
    if (!unlockBeforeCheck_) return;
    const std::string_view key = keys::unlockLevelsKey(GP_Difficulty);
    if (engine::settings().getInt(key) != *unlockBeforeCheck_) engine::settings().setInt(key, *unlockBeforeCheck_);
}

void GP_manager::Savelevelinfo() {
    const std::string_view key = keys::unlockLevelsKey(GP_Difficulty);
    // The key holds the highest mission unlocked and must not go down: with 5 stored, replaying
    // mission 2 changes nothing, while finishing mission 5 stores 6.
    if (PlayerPref::MissionNo < engine::settings().getInt(key)) return;
    const int unlocked = PlayerPref::MissionNo + 1;
    engine::settings().setInt(key, unlocked);
    engine::log(engine::formatComposite("Saving " + std::string(difficultyName(GP_Difficulty)) + " Level with {0}",
                                        {unlocked}));
}

// Adds only the mission time not counted yet, so completing and then going home counts it once.
void GP_manager::saveTotalTime() {
    // If 90 s were saved at completion and the timer still shows 90 on going home, the difference
    // is 0 and nothing is added.
    const float unsaved = timer - timeSaved_;
    if (unsaved <= 0.0f) return;
    engine::settings().setFloat(keys::TotalTimePlayed, engine::settings().getFloat(keys::TotalTimePlayed) + unsaved);
    timeSaved_ = timer;
}

void GP_manager::GameCompleted() {
    // Every kill past the target schedules another ending; the mission ends and pays once.
    if (ended()) return;
    if (failing()) {
        // The player died (or ran out of time) in the completing window: the mission fails. That
        // ending is on its way (the death's hand-over comes at most 7 s after a death, the
        // time-out's after 1 s); this call follows it in case nothing brings it.
        invoke(mission_calls::GameOver.operation, 7.0f);
        return;
    }
    engine::log("GameCompleted called");
    setListenerVolume(world(), 0.0f);
    if (GPGamePause.music) GPGamePause.music->pause();
    // Stops onUpdate's clock and keeps the pause screen from opening over the ending.
    PlayerPref::IsGameOver = true;
    outcome_ = Outcome::Completed;
    saveTotalTime();
    openModalWindow(GPGameCompleted.Gamecompleted.get());
    show(GPMain.Menu, false);
    show(GPMain.FPSMenu, false);
    setText(GPGameCompleted.TxtQuest, std::to_string(PlayerPref::TotalQuest));
    // The bounty counts all kills of the mission, including those past the target.
    const int reward = GPGameCompleted.GuaranteedPrize + GPGameCompleted.KillBounty * PlayerPref::KillEnemy;
    PlayerPref::TotalDoller += reward;
    setText(GPGameCompleted.TxtCash, "+" + std::to_string(reward));
    engine::settings().setInt(keys::TotalDoller, PlayerPref::TotalDoller);
    world().clock().setTimeScale(0.0f);
    // Some mission numbers may have no such key, so the result is tested before it is written.
    if (const auto played = keys::playedLevels(PlayerPref::MissionNo)) engine::settings().setInt(*played, 11);
    // After a normal completion the unlock is already saved and this returns early; it matters
    // when the ending is called without the check.
    Savelevelinfo();
}

void GP_manager::GameOver() {
    if (ended()) return;
    engine::log("Gameover called");
    setListenerVolume(world(), 0.0f);
    if (engine::SceneObject* camera = world().find("Main Camera"))
        if (auto* curves = camera->getComponent<engine::ColorCorrectionCurves>()) curves->setEnabled(true);
    if (GPGamePause.music) GPGamePause.music->pause();
    PlayerPref::IsGameOver = true;
    outcome_ = Outcome::Failed;
    show(GPMain.FPSMenu, false);
    openModalWindow(GPGameOver.GameOver.get());
    show(GPGameOver.GameOver, true);
    show(GPGameOver.Dropcam, true);
    // The view component is expected two levels above the drop camera. If that parent is missing,
    // an error is logged and the ending goes on without the new limits.
    engine::SceneObject* dropcam = GPGameOver.Dropcam.get();
    engine::SceneObject* rootCamera = dropcam && dropcam->parent() ? dropcam->parent()->parent() : nullptr;
    if (!rootCamera) {
        engine::logError("Root Cameera Expected in Drop Cams parents parent But not found");
    } else if (engine::Component* look = rootCamera->getComponent(player_calls::minimumY.receiver)) {
        engine::FieldHandle(look, player_calls::minimumY).set(0.0f);
        engine::FieldHandle(look, player_calls::maximumY).set(45.0f);
    }
    setText(GPGameOver.Quest, std::to_string(PlayerPref::TotalQuest));
    // A failed mission pays by a fixed rule instead of the holder's settings: 10 kills give 32.
    const int reward = PlayerPref::KillEnemy * 2 + 12;
    PlayerPref::TotalDoller += reward;
    setText(GPGameOver.Cash, "+" + std::to_string(reward));
    engine::settings().setInt(keys::TotalDoller, PlayerPref::TotalDoller);
    world().clock().setTimeScale(0.0f);
    // Takes back an unlock saved when the target was met, since the mission has now failed.
    withdrawUnlock();
}

void GP_manager::Timeover(engine::Vec3 point) {
    // The countdown calls this every frame at 0:00; the player dies and the mission fails once.
    if (timedOut_) return;
    timedOut_ = true;
    engine::callOn(world().find("FPS Player"), player_calls::ApplyDamage, 200.0f);
    // Comes after the damage so that the shared health and the bars end at 0, whatever the damage
    // call left there.
    Health(0);
    engine::callOperation(WeaponEffectsComponent.get(), weapon_calls::ExplosionEffect, point);
    invoke(mission_calls::GameOver.operation, 1.0f);
}

// Backs up an ending. A mission still running (its completion turned into a failure that has yet
// to arrive) must not be frozen with no window to leave it by.
void GP_manager::TimeControll() {
    if (ended()) world().clock().setTimeScale(0.0f);
}

void GP_manager::ShowPauseScreen() {
    if (PlayerPref::IsGameOver) return;
    if (PlayerPref::IsGamePause) return;
    // Too early: the request waits and the screen opens once 2 s have passed, as for a lost focus,
    // so a press is never lost and never stops the game without a screen.
    if (world().clock().time() - startTime < 2.0) {
        pauseRequested = true;
        return;
    }
    // Cleared before opening; a request left standing would bring the screen back soon after
    // Resume.
    pauseRequested = false;
    openModalWindow(GPMain.Pause.get());
    Pause();
}

void GP_manager::Pause() {
    // Separate from IsGamePause: this flag falls at once on Resume, the shared one a second later.
    isPaused = true;
    setListenerVolume(world(), 0.0f);
    if (GPGamePause.music) GPGamePause.music->pause();
    world().clock().setTimeScale(0.0f);
    const int index = PlayerPref::MissionNo - 1;
    // A mission without a hint of its own leaves the text as it is.
    if (index >= 0 && index < static_cast<int>(hints.size()))
        setText(GPGamePause.hint, replaceLineBreakMarks(hints[static_cast<std::size_t>(index)]));
    PlayerPref::IsGamePause = true;
}

void GP_manager::onFocus(bool focused) {
    // Losing focus asks for a pause, and getting it back before the request is served withdraws
    // it. An open pause screen is not affected.
    if (!isPaused) pauseRequested = !focused;
}

void GP_manager::Resume() {
    closeModalWindow(GPMain.Pause.get());
    isPaused = false;
    show(GPMain.FPSMenu, true);
    setListenerVolume(world(), 1.0f);
    refreshMusic();
    // Game time starts again here, but the mission timer waits until the sequence below clears
    // IsGamePause.
    world().clock().setTimeScale(1.0f);
    startSequence(clearPauseAfterResume(), "Resume");
}

engine::Sequence GP_manager::clearPauseAfterResume() {
    // Real time, so the time scale has no effect on it. While the flag still stands, onUpdate
    // ignores the release of the Escape press that resumed the game, which would otherwise open
    // the screen again.
    co_await engine::wait::RealSeconds{1.0};
    PlayerPref::IsGamePause = false;
}

void GP_manager::Replay() {
    // Set first, because the pause or ending this is called from has stopped the clock.
    world().clock().setTimeScale(1.0f);
    // Reloading the active scene is the fallback when the scene has no loader or the call is not
    // taken.
    if (!loadMission(PlayerPref::MissionNo))
        if (engine::SceneDirector* scenes = world().sceneDirector()) scenes->load(scenes->activeSceneIndex());
}

// After the last mission there is no next one: the button leads home.
void GP_manager::NextMission() {
    if (PlayerPref::MissionNo >= lastMission) return Home();
    world().clock().setTimeScale(1.0f);
    loadMission(PlayerPref::MissionNo + 1);
}

bool GP_manager::loadMission(int missionNo) {
    // Found by type name, so this code does not depend on the Loading class.
    engine::Component* loading = world().findComponentByType(menu_calls::LoadFromGame.receiver);
    return loading && engine::callOperation(loading, menu_calls::LoadFromGame, missionNo);
}

void GP_manager::Home() {
    world().clock().setTimeScale(1.0f);
    // Saves the time not yet counted before the scene, and this manager with its timer, goes away.
    saveTotalTime();
    // Index 1 is the main menu in sceneBuildList.
    if (engine::SceneDirector* scenes = world().sceneDirector()) scenes->load(1);
}

// Only the time scale changes here and in unsetting; the pause flags keep their values.
void GP_manager::setting() { world().clock().setTimeScale(0.0f); }
void GP_manager::unsetting() { world().clock().setTimeScale(1.0f); }

// Sets the shared flag alone; the time scale is not touched here.
void GP_manager::ToggleSlowMoeffectON() {
    PlayerPref::IsSlowMOEffect = true;
    engine::log("SLOW MO UI TOGGLED TO TRUE");
}

void GP_manager::ToggleSlowMoeffectOFF() {
    PlayerPref::IsSlowMOEffect = false;
    engine::log("SLOW MO UI TOGGLED TO FALSE");
}

// Rewrites the counters from PlayerPref without reading the saved settings, so a change to the
// shared totals shows up once this is called.
void GP_manager::Reset() {
    setText(GPMain.TxtCash, std::to_string(PlayerPref::TotalDoller));
    setText(GPMain.TxtMedal, std::to_string(PlayerPref::TotalMedal));
    setText(GPMain.TxtGarnade, twoDigits(PlayerPref::TotalGrenade));
    setText(GPMain.TxtArmor, twoDigits(PlayerPref::TotalArmor));
}

}  // namespace game
