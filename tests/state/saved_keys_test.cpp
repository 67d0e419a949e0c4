/*
 * Pins the exact text of the keys, and the default values, under which settings are stored. The
 * tests compare constants and key-building functions with literals typed out here, so a changed
 * space, letter or capital fails a test instead of leaving an old entry unreachable. Tables cover
 * the fixed keys and those built from a number; further tests cover keys built from a name, the
 * missions that have a played-levels key, and the list of created defaults, which is checked row
 * by row in order. The tests share no state and open no store.
 */
#include "game/state/saved_keys.h"

#include <gtest/gtest.h>

#include <string_view>
#include <variant>

#include "game/state/created_defaults.h"

namespace {

using namespace game;

// The literals are what existing stored files hold; a constant drifting from them loses progress.
TEST(SavedKeys, FixedKeysAreSpelledAsStored) {
    struct Case {
        std::string_view key;
        std::string_view stored;
    };
    // Spellings such as TotalDoller, Secandary and TutotialComplete are part of the stored data.
    // Correcting one in the constant would look up a key that existing files do not have.
    const Case cases[] = {
        {keys::TotalDoller, "TotalDoller"},
        {keys::TotalMedal, "TotalMedal"},
        {keys::TotalGarnade, "TotalGarnade"},
        {keys::TotalArmor, "TotalArmor"},
        {keys::GameplayDifficulty, "GameplayDifficulty"},
        {keys::TotalUnlockLevels, "Total_unlock_levels"},
        {keys::TotalUnlockLevelsMedium, "Total_unlock_levels_M"},
        {keys::TotalUnlockLevelsHard, "Total_unlock_levels_H"},
        {keys::TwoPlayedLevels, "two_played_levels"},
        {keys::ThreePlayedLevels, "three_played_levels"},
        {keys::FourPlayedLevels, "four_played_levels"},
        {keys::FivePlayedLevels, "five_played_levels"},
        {keys::TotalEnemiesKillsInAllMissions, "Total Enemies Kills In All Missions"},
        {keys::TotalHeadShot, "Total HeadShot"},
        {keys::TotalTimePlayed, "Total Time Played"},
        {keys::TotalDistanceShot, "Total Distance Shot"},
        {keys::UpgradeGrenade, "upgradegrenade"},
        {keys::UpgradeArmor, "upgradearmor"},
        {keys::Primary, "Primary"},
        {keys::Secandary, "Secandary"},
        {keys::TutotialComplete, "TutotialComplete"},
        {keys::StorySeen, "StorySeen"},
        {keys::Sound, "sound"},
        {keys::Music, "music"},
        {keys::Autoshoot, "autoshoot"},
        {keys::Lowquality, "lowquality"},
        {keys::Sensivity, "sensivity"},
        {keys::GameType, "Game Type"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.stored);
}

TEST(SavedKeys, NumberedFamiliesUsePlainDecimal) {
    using Family = std::string (*)(int);
    // upgrade is overloaded for numbers and for names; the Family type of the variable selects the
    // int version.
    const Family upgradeOfGun = &keys::upgrade;
    struct Case {
        Family key;
        int number;
        std::string_view stored;
    };
    // Whether a space stands before the number depends on the family: 7 gives "Total Enemy In
    // Mission 7" but "Total Enemies Kill In Mission7". Numbers are not padded, and a negative one
    // keeps its sign, so -10 gives "Temp_percentage =-10".
    const Case cases[] = {
        {keys::totalEnemyInMission, 0, "Total Enemy In Mission 0"},
        {keys::totalEnemyInMission, 7, "Total Enemy In Mission 7"},
        {keys::totalEnemyInMission, 12, "Total Enemy In Mission 12"},
        {keys::totalEnemiesKillInMission, 7, "Total Enemies Kill In Mission7"},
        {keys::totalEnemiesKillInMission, 12, "Total Enemies Kill In Mission12"},
        {keys::isGunBuyed, 0, "IsGunBuyed0"},
        {keys::isGunBuyed, 12, "IsGunBuyed12"},
        {upgradeOfGun, 7, "upgrade7"},
        {keys::plusRange, 7, "PlusRange7"},
        {keys::plusDamage, 0, "PlusDamage0"},
        {keys::plusAccuracy, 12, "PlusAccuracy12"},
        {keys::taskCompleted, 0, "TaskCompleted0"},
        {keys::taskCompleted, 23, "TaskCompleted23"},
        {keys::tempPercentage, 0, "Temp_percentage =0"},
        {keys::tempPercentage, 23, "Temp_percentage =23"},
        {keys::tempPercentage, -10, "Temp_percentage =-10"},
        {keys::totalEnemyInMission, -3, "Total Enemy In Mission -3"},
        {upgradeOfGun, -1, "upgrade-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key(c.number), c.stored) << "number " << c.number;
}

TEST(SavedKeys, NamedFamiliesAppendTheNameAsIs) {
    EXPECT_EQ(keys::totalEnemiesKillsByWeapon("AK47"), "Total Enemies Kills By Weapon AK47");
    EXPECT_EQ(keys::totalEnemiesKillsByWeapon("FNP"), "Total Enemies Kills By Weapon FNP");
    // An empty name is accepted and leaves the bare prefix, including its trailing space.
    EXPECT_EQ(keys::totalEnemiesKillsByWeapon(""), "Total Enemies Kills By Weapon ");
    // This entry can be reached by a fixed key and by a built one, so both must agree: "Total "
    // plus "HeadShot" is TotalHeadShot.
    EXPECT_EQ(keys::totalHitArea("HeadShot"), keys::TotalHeadShot);
    EXPECT_EQ(keys::totalHitArea("BodyHit"), "Total BodyHit");
    EXPECT_EQ(keys::upgrade(std::string_view{"grenade"}), keys::UpgradeGrenade);
    EXPECT_EQ(keys::upgrade(std::string_view{"armor"}), keys::UpgradeArmor);
}

TEST(SavedKeys, PlayedLevelsExistOnlyForMissionsTwoToFive) {
    EXPECT_EQ(keys::playedLevels(2), "two_played_levels");
    EXPECT_EQ(keys::playedLevels(3), "three_played_levels");
    EXPECT_EQ(keys::playedLevels(4), "four_played_levels");
    EXPECT_EQ(keys::playedLevels(5), "five_played_levels");
    // Outside 2 to 5 the result is empty rather than an invented key, so callers must test it
    // before use. The list includes 1 and 6, the nearest missions on either side.
    for (const int mission : {-2, 0, 1, 6, 9, 12}) EXPECT_FALSE(keys::playedLevels(mission)) << mission;
}

TEST(SavedKeys, CreatedDefaultsHoldTheirStoredTypes) {
    using keys::StoredValue;
    struct Expected {
        std::string_view key;
        StoredValue value;
        std::string_view createdWhenMissing;
    };
    // Rows must follow the order of keys::createdDefaults, because the loop pairs them by index.
    // The type of the literal picks the variant's alternative: 1 is an int, 1.0f a float. The last
    // column can name a different key: music, autoshoot, lowquality and sensivity all name sound.
    const Expected expected[] = {
        {"GameplayDifficulty", std::string_view{"Easy"}, "GameplayDifficulty"},
        {"Total_unlock_levels", 1, "Total_unlock_levels"},
        {"Total_unlock_levels_M", 1, "Total_unlock_levels_M"},
        {"Total_unlock_levels_H", 1, "Total_unlock_levels_H"},
        {"upgradegrenade", 1, "upgradegrenade"},
        {"upgradearmor", 1, "upgradegrenade"},
        {"Primary", 0, "Primary"},
        {"Secandary", 1, "Primary"},
        {"StorySeen", 0, "StorySeen"},
        {"sound", 1, "sound"},
        {"music", 1, "sound"},
        {"autoshoot", 1, "sound"},
        {"lowquality", 1, "sound"},
        {"sensivity", 1.0f, "sound"},
    };
    // A size mismatch has to end the test here, since the loop indexes both arrays up to the
    // length of expected.
    ASSERT_EQ(keys::createdDefaults.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const keys::CreatedDefault& created = keys::createdDefaults[i];
        EXPECT_EQ(created.key, expected[i].key);
        // The variant's alternative is the stored type: "sensivity" must be a float, the rest ints.
        EXPECT_EQ(created.value.index(), expected[i].value.index()) << created.key;
        // Variants compare equal when alternative and value both match, so an int 1 does not pass
        // for 1.0f.
        EXPECT_TRUE(created.value == expected[i].value) << created.key;
        EXPECT_EQ(created.createdWhenMissing, expected[i].createdWhenMissing) << created.key;
    }
}

}  // namespace
