#pragma once
// The state every scene shares for the whole run: the menu tells a mission what to play through it,
// and a mission's components share their counters through it. Nothing here is saved by itself.
#include <string>

#include "engine/core/handle.h"

namespace engine {
class ProgressBar;
class SceneObject;
}  // namespace engine

namespace game {

class PlayerPref {
public:
    PlayerPref() = delete;

    inline static int Fov = 1;
    inline static int Health = 500;
    inline static int MaxHealth = 500;
    inline static int TotalEnemy = 10;
    inline static int KillEnemy = 0;
    inline static int BulletLeft = 0;
    inline static int Ammo = 0;
    inline static int LevelNo = 0;
    inline static int TotalDoller = 0;
    inline static int TotalMedal = 0;
    inline static int TotalGrenade = 0;
    inline static int TotalArmor = 0;
    inline static int MissionNo = 1;
    inline static int TotalQuest = 0;
    inline static int primarygun = 0;
    inline static int secondarygun = 3;
    // 9 is the melee weapon.
    inline static int CurrentGunIndex = 0;
    // Minutes.
    inline static int DefuseBombTime = 0;
    inline static int ExtraTask_achivement = 0;
    inline static int TotalExtraTask = 0;
    inline static int Total_Enemy_Instantitale = 0;
    inline static int Range_AutoFire = 500;

    inline static float Sensitivity = 0.0f;

    inline static bool is_apply_chang = true;
    inline static bool IsGameOver = false;
    inline static bool IsGamePause = false;
    inline static bool IsSoundOn = true;
    inline static bool IsZoom = false;
    inline static bool IsPickArmor = false;
    inline static bool IsStartArmor = false;
    inline static bool isMinesTextShow = false;
    inline static bool isExtraItemPick = false;
    inline static bool isSkipCamera = false;
    inline static bool IsSlowMOEffect = true;
    inline static bool IsDarkLevel = false;

    // Weak: they read as null once the widget or object is gone, as each scene load destroys them.
    inline static engine::Ref<engine::ProgressBar> Menu_Loading;
    inline static engine::Ref<engine::SceneObject> CurrentGun;

    // Also the key suffix of the per-weapon kill statistics.
    inline static std::string CurrentWeaponName = "Sniper";
    inline static std::string MissionTask = "Eleminate all Enemies in the first mission";

    // Back to the values above. For a fresh application start and for tests only: the game never
    // resets the whole state, missions reset just their own fields.
    static void resetToStartValues();
};

}  // namespace game
