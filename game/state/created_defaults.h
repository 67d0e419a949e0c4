#pragma once
// Keys the menus write with a start value when they find them missing, in one place.
// Written whenever `createdWhenMissing` is absent, so one missing key can create a whole group
// (a missing "sound" rewrites all five settings). Not listed: "upgrade" + i, created 1 for each
// owned gun, and "IsGunBuyed0" and "TutotialComplete", which every menu start sets to 1.
#include <array>
#include <optional>
#include <string_view>
#include <variant>

#include "game/state/saved_keys.h"

namespace game::keys {

// The alternative held is the key's stored type.
using StoredValue = std::variant<int, float, std::string_view>;

struct CreatedDefault {
    std::string_view key;
    StoredValue value;
    std::string_view createdWhenMissing;
};

inline constexpr std::array createdDefaults{
    CreatedDefault{GameplayDifficulty, StoredValue{std::string_view{"Easy"}}, GameplayDifficulty},
    CreatedDefault{TotalUnlockLevels, StoredValue{1}, TotalUnlockLevels},
    CreatedDefault{TotalUnlockLevelsMedium, StoredValue{1}, TotalUnlockLevelsMedium},
    CreatedDefault{TotalUnlockLevelsHard, StoredValue{1}, TotalUnlockLevelsHard},
    CreatedDefault{UpgradeGrenade, StoredValue{1}, UpgradeGrenade},
    CreatedDefault{UpgradeArmor, StoredValue{1}, UpgradeGrenade},
    CreatedDefault{Primary, StoredValue{0}, Primary},
    CreatedDefault{Secandary, StoredValue{1}, Primary},
    CreatedDefault{StorySeen, StoredValue{0}, StorySeen},
    CreatedDefault{Sound, StoredValue{1}, Sound},
    CreatedDefault{Music, StoredValue{1}, Sound},
    CreatedDefault{Autoshoot, StoredValue{1}, Sound},
    CreatedDefault{Lowquality, StoredValue{1}, Sound},
    CreatedDefault{Sensivity, StoredValue{1.0f}, Sound},
};

// The int a menu writes for `key` when it finds it missing; nothing for keys it does not create.
constexpr std::optional<int> createdIntDefault(std::string_view key) {
    for (const CreatedDefault& created : createdDefaults)
        if (created.key == key && std::holds_alternative<int>(created.value)) return std::get<int>(created.value);
    return std::nullopt;
}

}  // namespace game::keys
