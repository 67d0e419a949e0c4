/*
 * Builds the keys that end in a number or a name, and picks the fixed keys for played missions and
 * unlock counts. The builders append directly to their prefix, so any space between the two
 * belongs to the prefix. A changed prefix would no longer find values already stored under the old
 * key.
 */
#include "game/state/saved_keys.h"

namespace game::keys {
namespace {

std::string withNumber(std::string_view prefix, int number) {
    return std::string(prefix) + std::to_string(number);
}

std::string withName(std::string_view prefix, std::string_view name) {
    std::string key(prefix);
    key += name;
    return key;
}

}  // namespace

std::string totalEnemyInMission(int mission) { return withNumber("Total Enemy In Mission ", mission); }
std::string totalEnemiesKillInMission(int mission) { return withNumber("Total Enemies Kill In Mission", mission); }
std::string totalEnemiesKillsByWeapon(std::string_view weapon) {
    return withName("Total Enemies Kills By Weapon ", weapon);
}
// The area "HeadShot" gives the same key as TotalHeadShot, so both reach one stored count.
std::string totalHitArea(std::string_view area) { return withName("Total ", area); }
std::string isGunBuyed(int gun) { return withNumber("IsGunBuyed", gun); }
std::string upgrade(int gun) { return withNumber("upgrade", gun); }
// "grenade" and "armor" give the same keys as UpgradeGrenade and UpgradeArmor, while a gun number
// gives keys such as "upgrade3".
std::string upgrade(std::string_view itemType) { return withName("upgrade", itemType); }
std::string plusRange(int gun) { return withNumber("PlusRange", gun); }
std::string plusDamage(int gun) { return withNumber("PlusDamage", gun); }
std::string plusAccuracy(int gun) { return withNumber("PlusAccuracy", gun); }
std::string taskCompleted(int quest) { return withNumber("TaskCompleted", quest); }
std::string tempPercentage(int quest) { return withNumber("Temp_percentage =", quest); }

std::optional<std::string_view> playedLevels(int mission) {
    switch (mission) {
        case 2: return TwoPlayedLevels;
        case 3: return ThreePlayedLevels;
        case 4: return FourPlayedLevels;
        case 5: return FivePlayedLevels;
        default: return std::nullopt;
    }
}

std::string_view unlockLevelsKey(game::GameplayDifficulty difficulty) {
    switch (difficulty) {
        case game::GameplayDifficulty::Medium: return TotalUnlockLevelsMedium;
        case game::GameplayDifficulty::Hard: return TotalUnlockLevelsHard;
        case game::GameplayDifficulty::Easy: break;
    }
    return TotalUnlockLevels;
}

std::string_view unlockLevelsKey(std::string_view difficultyText) {
    // Parsing is exact, so "medium" in lower case selects the Easy count.
    return unlockLevelsKey(parseDifficulty(difficultyText));
}

}  // namespace game::keys
