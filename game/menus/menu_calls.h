#pragma once
// Names of the menus subsystem that the missions and the player call by name (menus sit above
// them, so they cannot name its types).
#include "engine/core/call_name.h"

namespace game::menu_calls {

inline constexpr engine::CallName LoadFromGame{"Loading", "LoadFromGame"};
inline constexpr engine::CallName FadeAndLoadLevel{"LevelLoadFade", "FadeAndLoadLevel"};

}  // namespace game::menu_calls
