#pragma once
// The one component that owns a mission: start-up state, difficulty and health, the clock or
// countdown, kills and statistics, completion and failure, pause and leaving (gp_manager.cpp);
// and the aids it offers the player: armour, the sniper zoom, the crosshair (gp_player_aids.cpp).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/missions/gp_holders.h"
#include "game/state/difficulty.h"
#include "game/state/player_pref.h"

namespace game {

class GP_manager : public engine::Component {
public:
    bool is_apply_change = false;
    GameplayDifficulty GP_Difficulty = GameplayDifficulty::Easy;
    GP_MainC GPMain;
    Zoom GPZoom;
    GP_GameComplete GPGameCompleted;
    GP_GamePause GPGamePause;
    GP_GameOver GPGameOver;
    GP_MissionInfo GPMissionInfo;
    engine::Ref<engine::Component> WeaponEffectsComponent;
    float startTime = 0;
    float minutes = 0;
    float seconds = 0;
    float tempt = 0;
    bool pauseRequested = false;
    bool isPaused = false;
    float armortime = 1.0f;
    int bulletLeft = 0;
    std::vector<std::string> hints;

    inline static float timer = 0;
    inline static int ammoFramesAfterKnifeOff = 0;

    // Operations.
    void Health(float health);
    void KillEnemy();
    void CheckMissionCompleteCondition();
    void SaveTotalHeadShoot(const std::string& shottype);
    void GameCompleted();
    void GameOver();
    void Timeover(engine::Vec3 point);
    void TimeControll();
    void Pause();
    void ShowPauseScreen();
    void Resume();
    void Replay();
    void NextMission();
    void Home();
    void setting();
    void unsetting();
    void ToggleSlowMoeffectON();
    void ToggleSlowMoeffectOFF();
    void Reset();
    void saveTotalTime();
    void Savelevelinfo();
    void ratesusandlevelcompletesave() { Savelevelinfo(); }
    void saveTotalEnemiesInMission();
    void SaveTotalEnemiesKillInAllMission();
    void SaveTotalEnemiesKillByWeapon();

    // The player aids.
    void usegarnade();
    void Ammo();
    void ArmorAdsShow();
    void StartArmor();
    void UpdateArmor(float newvalue);
    void armorend();
    void Zoom_in1();
    void Zoom_out();
    void CrossHairShow();
    void CrossHairHide();
    void EnableCrossHair();
    void DisbleCrossHair();
    void CrossHairColer_red();
    void CrossHairColer_white();

    // The mission's timer minutes and extra objectives, as its level carries them.
    void applyMissionInfo(const GP_MissionInfo& info);

    // How the mission stands, for summaries of headless runs.
    enum class Outcome { Running, Completed, Failed };
    Outcome outcome() const { return outcome_; }
    bool ended() const { return outcome_ != Outcome::Running; }

    void onCreate() override;
    void onUpdate() override;
    void onFocus(bool focused) override;

    static void describe(engine::TypeBuilder<GP_manager>& type);

private:
    static void describeAids(engine::TypeBuilder<GP_manager>& type);
    // Moves the current gun to `layer` after `delay` seconds of game time.
    engine::Sequence SetLayerOnAll(int layer, float delay);
    void changeGunLayer(int layer, float delay);

    // The player has died or the time has run out, and the failure ending is still to come.
    bool failing() const { return !ended() && (PlayerPref::IsGameOver || timedOut_); }
    void applyDifficultyToHealth();
    void refreshMusic();
    void updateClock();
    void showClock(float totalSeconds);
    void saveUnlockAtCheck();
    void withdrawUnlock();
    // Through the scene's loader; false when the scene has none.
    bool loadMission(int missionNo);
    engine::Sequence clearPauseAfterResume();

    Outcome outcome_ = Outcome::Running;
    float timeSaved_ = 0;      // mission time already added to "Total Time Played"
    bool timedOut_ = false;    // Timeover has run for this mission
    bool musicStarted_ = false;
    std::optional<int> unlockBeforeCheck_;  // the unlock key before the completion check raised it
};

}  // namespace game
