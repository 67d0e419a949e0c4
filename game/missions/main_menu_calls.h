#pragma once
// The in-game menu on the camera rig, which the player opens by name before the missions
// subsystem provides it; its type table will take these same declarations.
#include <string_view>

#include "engine/core/call_name.h"

namespace game::main_menu_calls {

inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr engine::FieldName useMainMenu{"MainMenu", "useMainMenu"};

}  // namespace game::main_menu_calls
