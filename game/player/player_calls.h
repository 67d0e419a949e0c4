#pragma once
// Names by which code outside the player subsystem calls into it. The player's type tables use
// these same declarations.
#include "engine/core/call_name.h"

namespace game::player_calls {

inline constexpr engine::CallName LateHealthUpdatefrom_GPM{"krelplayer", "LateHealthUpdatefrom_GPM"};
inline constexpr engine::CallName ApplyDamage{"krelplayer", "ApplyDamage"};

inline constexpr engine::FieldName minimumY{"SmoothMouseLook", "minimumY"};
inline constexpr engine::FieldName maximumY{"SmoothMouseLook", "maximumY"};

}  // namespace game::player_calls
