#pragma once
// The gameplay manager's in-mission aids (armour, sniper zoom, crosshair) and the in-game menu,
// which the player calls before the missions subsystem provides them; their type tables take these
// same declarations.
#include <string_view>

#include "engine/core/call_name.h"

namespace game::manager_aid_calls {

inline constexpr engine::CallName StartArmor{"GP_manager", "StartArmor"};
inline constexpr engine::CallName Zoom_in1{"GP_manager", "Zoom_in1"};
inline constexpr engine::CallName Zoom_out{"GP_manager", "Zoom_out"};
inline constexpr engine::CallName CrossHairShow{"GP_manager", "CrossHairShow"};
inline constexpr engine::CallName CrossHairHide{"GP_manager", "CrossHairHide"};
inline constexpr engine::CallName EnableCrossHair{"GP_manager", "EnableCrossHair"};
inline constexpr engine::CallName DisbleCrossHair{"GP_manager", "DisbleCrossHair"};

// The in-game menu on the camera rig.
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr engine::FieldName useMainMenu{"MainMenu", "useMainMenu"};

}  // namespace game::manager_aid_calls
