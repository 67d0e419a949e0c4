/*
 * Puts every field of the shared state back to its start value. The values repeat the initialisers
 * in the class, so a field added or changed there must be changed here too, or a reset will differ
 * from a fresh start.
 */
#include "game/state/player_pref.h"

namespace game {

void PlayerPref::resetToStartValues() {
    Fov = 1;
    Health = 500;
    MaxHealth = 500;
    TotalEnemy = 10;
    KillEnemy = 0;
    BulletLeft = 0;
    Ammo = 0;
    LevelNo = 0;
    TotalDoller = 0;
    TotalMedal = 0;
    TotalGrenade = 0;
    TotalArmor = 0;
    MissionNo = 1;
    TotalQuest = 0;
    primarygun = 0;
    secondarygun = 3;
    CurrentGunIndex = 0;
    DefuseBombTime = 0;
    ExtraTask_achivement = 0;
    TotalExtraTask = 0;
    Total_Enemy_Instantitale = 0;
    Range_AutoFire = 500;

    Sensitivity = 0.0f;

    is_apply_chang = true;
    IsGameOver = false;
    IsGamePause = false;
    IsSoundOn = true;
    IsZoom = false;
    IsPickArmor = false;
    IsStartArmor = false;
    isMinesTextShow = false;
    isExtraItemPick = false;
    isSkipCamera = false;
    IsSlowMOEffect = true;
    IsDarkLevel = false;

    Menu_Loading = nullptr;
    CurrentGun = nullptr;

    CurrentWeaponName = "Sniper";
    // The first mission's task as kMissions spells it, agreeing with MissionNo 1 above.
    MissionTask = "Eleminate all Enemies in the first mission";
}

}  // namespace game
