/*
 * Converts difficulty between saved text, index and enum value. Unknown input becomes Easy without
 * any error, and the three names parse back to the values they came from.
 */
#include "game/state/difficulty.h"

namespace game {

GameplayDifficulty parseDifficulty(std::string_view text) {
    if (text == "Hard") return GameplayDifficulty::Hard;
    if (text == "Medium") return GameplayDifficulty::Medium;
    return GameplayDifficulty::Easy;
}

GameplayDifficulty difficultyFromIndex(int index) {
    if (index == 2) return GameplayDifficulty::Hard;
    if (index == 1) return GameplayDifficulty::Medium;
    return GameplayDifficulty::Easy;
}

std::string_view difficultyName(GameplayDifficulty difficulty) {
    switch (difficulty) {
        case GameplayDifficulty::Medium: return "Medium";
        case GameplayDifficulty::Hard: return "Hard";
        // Breaks out so Easy shares the final return with values outside the enum.
        case GameplayDifficulty::Easy: break;
    }
    return "Easy";
}

}  // namespace game
