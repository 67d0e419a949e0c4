#pragma once
// Every key of the saved-settings store. Stored files rely on these spellings, misspellings and
// spaces included: never "fix" one.
#include <optional>
#include <string>
#include <string_view>

#include "game/state/difficulty.h"

namespace game::keys {

// Balances and items (int).
inline constexpr std::string_view TotalDoller = "TotalDoller";
inline constexpr std::string_view TotalMedal = "TotalMedal";
inline constexpr std::string_view TotalGarnade = "TotalGarnade";
inline constexpr std::string_view TotalArmor = "TotalArmor";

// Difficulty (string) and the missions unlocked on each difficulty (int).
inline constexpr std::string_view GameplayDifficulty = "GameplayDifficulty";
inline constexpr std::string_view TotalUnlockLevels = "Total_unlock_levels";
inline constexpr std::string_view TotalUnlockLevelsMedium = "Total_unlock_levels_M";
inline constexpr std::string_view TotalUnlockLevelsHard = "Total_unlock_levels_H";

// Set to 11 when missions 2 to 5 are completed; nothing reads them.
inline constexpr std::string_view TwoPlayedLevels = "two_played_levels";
inline constexpr std::string_view ThreePlayedLevels = "three_played_levels";
inline constexpr std::string_view FourPlayedLevels = "four_played_levels";
inline constexpr std::string_view FivePlayedLevels = "five_played_levels";

// Lifetime statistics. "Total Time Played" is a float in seconds; the others are ints.
inline constexpr std::string_view TotalEnemiesKillsInAllMissions = "Total Enemies Kills In All Missions";
inline constexpr std::string_view TotalHeadShot = "Total HeadShot";
inline constexpr std::string_view TotalTimePlayed = "Total Time Played";
inline constexpr std::string_view TotalDistanceShot = "Total Distance Shot";

// Shop (int).
inline constexpr std::string_view UpgradeGrenade = "upgradegrenade";
inline constexpr std::string_view UpgradeArmor = "upgradearmor";
inline constexpr std::string_view Primary = "Primary";
inline constexpr std::string_view Secandary = "Secandary";

// Menu progress (int).
inline constexpr std::string_view TutotialComplete = "TutotialComplete";
inline constexpr std::string_view StorySeen = "StorySeen";

// Settings: ints holding 1 or 0, and "sensivity" a float.
inline constexpr std::string_view Sound = "sound";
inline constexpr std::string_view Music = "music";
inline constexpr std::string_view Autoshoot = "autoshoot";
inline constexpr std::string_view Lowquality = "lowquality";
inline constexpr std::string_view Sensivity = "sensivity";

// Which group of characters the in-game menu enables (int); nothing writes it.
inline constexpr std::string_view GameType = "Game Type";

// Keys with a number or a name appended. Numbers are plain decimal: no padding, '-' only when
// negative.
std::string totalEnemyInMission(int mission);        // "Total Enemy In Mission 3"
std::string totalEnemiesKillInMission(int mission);  // "Total Enemies Kill In Mission3"
std::string totalEnemiesKillsByWeapon(std::string_view weapon);
std::string totalHitArea(std::string_view area);     // "Total HeadShot"
std::string isGunBuyed(int gun);
std::string upgrade(int gun);
std::string upgrade(std::string_view itemType);      // "grenade" or "armor"
std::string plusRange(int gun);
std::string plusDamage(int gun);
std::string plusAccuracy(int gun);
std::string taskCompleted(int quest);
std::string tempPercentage(int quest);               // "Temp_percentage =23"

// The played flag of missions 2 to 5; other missions have none.
std::optional<std::string_view> playedLevels(int mission);

// The unlock count of a difficulty; unknown values count as easy.
std::string_view unlockLevelsKey(game::GameplayDifficulty difficulty);
std::string_view unlockLevelsKey(std::string_view difficultyText);

}  // namespace game::keys
