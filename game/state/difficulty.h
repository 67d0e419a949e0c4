#pragma once
// The three difficulties and their saved text. Anything unknown plays as easy.
#include <string_view>

#include "engine/core/enum_names.h"

namespace game {

enum class GameplayDifficulty { Easy = 0, Medium = 1, Hard = 2 };

// "Medium" and "Hard" exactly (case matters); any other text, the empty one included, is Easy.
GameplayDifficulty parseDifficulty(std::string_view text);

// The drop-down index: 1 Medium, 2 Hard, anything else Easy.
GameplayDifficulty difficultyFromIndex(int index);

// "Easy", "Medium" or "Hard"; a value outside the enum reads "Easy".
std::string_view difficultyName(GameplayDifficulty difficulty);

}  // namespace game

template <>
struct engine::EnumNames<game::GameplayDifficulty> {
    static constexpr std::pair<std::string_view, game::GameplayDifficulty> values[] = {
        {"Easy", game::GameplayDifficulty::Easy},
        {"Medium", game::GameplayDifficulty::Medium},
        {"Hard", game::GameplayDifficulty::Hard},
    };
};
