/*
 * Pins down how difficulties are converted to and from text and indexes, and which saved key each
 * one uses for its unlocked levels. The rule throughout is that whatever isn't recognised counts
 * as Easy, so damaged or outdated saved values still give a usable result.
 */
#include "game/state/difficulty.h"

#include <gtest/gtest.h>

#include "game/state/saved_keys.h"

namespace {

using game::GameplayDifficulty;

TEST(Difficulty, OnlyExactNamesSelectMediumOrHard) {
    struct Case {
        std::string_view text;
        GameplayDifficulty expected;
    };
    // Matching is exact: a lower-case letter, a trailing space or an empty text is enough to miss
    // Hard and land on Easy.
    const Case cases[] = {
        {"Easy", GameplayDifficulty::Easy},      {"Medium", GameplayDifficulty::Medium},
        {"Hard", GameplayDifficulty::Hard},      {"hard", GameplayDifficulty::Easy},
        {"", GameplayDifficulty::Easy},          {"Nightmare", GameplayDifficulty::Easy},
        {"Hard ", GameplayDifficulty::Easy},
    };
    for (const Case& c : cases) EXPECT_EQ(game::parseDifficulty(c.text), c.expected) << '"' << c.text << '"';
}

TEST(Difficulty, NamesAndIndexesRoundTrip) {
    for (const auto d : {GameplayDifficulty::Easy, GameplayDifficulty::Medium, GameplayDifficulty::Hard}) {
        EXPECT_EQ(game::parseDifficulty(game::difficultyName(d)), d);
        EXPECT_EQ(game::difficultyFromIndex(static_cast<int>(d)), d);
    }
    // The cast makes a value that none of the names cover. It and the indexes 3 and -1 must fall
    // back to Easy, not clamp to the nearest difficulty.
    EXPECT_EQ(game::difficultyName(static_cast<GameplayDifficulty>(7)), "Easy");
    EXPECT_EQ(game::difficultyFromIndex(3), GameplayDifficulty::Easy);
    EXPECT_EQ(game::difficultyFromIndex(-1), GameplayDifficulty::Easy);
}

TEST(Difficulty, EachDifficultyHasItsOwnUnlockKey) {
    namespace keys = game::keys;
    EXPECT_EQ(keys::unlockLevelsKey(GameplayDifficulty::Easy), "Total_unlock_levels");
    EXPECT_EQ(keys::unlockLevelsKey(GameplayDifficulty::Medium), "Total_unlock_levels_M");
    EXPECT_EQ(keys::unlockLevelsKey(GameplayDifficulty::Hard), "Total_unlock_levels_H");
    EXPECT_EQ(keys::unlockLevelsKey(static_cast<GameplayDifficulty>(7)), "Total_unlock_levels");
    // The text overload must agree with the enum one, fallback included: "hard" gets the key
    // without a suffix, the same as Easy.
    EXPECT_EQ(keys::unlockLevelsKey("Medium"), "Total_unlock_levels_M");
    EXPECT_EQ(keys::unlockLevelsKey("Hard"), "Total_unlock_levels_H");
    EXPECT_EQ(keys::unlockLevelsKey("hard"), "Total_unlock_levels");
    EXPECT_EQ(keys::unlockLevelsKey(""), "Total_unlock_levels");
}

}  // namespace
