#pragma once
// The gameplay manager's in-mission aids (armour, sniper zoom, crosshair) that the player calls
// before the manager provides them; the manager's type table takes these same declarations.
#include "engine/core/call_name.h"

namespace game::manager_aid_calls {

inline constexpr engine::CallName StartArmor{"GP_manager", "StartArmor"};
inline constexpr engine::CallName Zoom_in1{"GP_manager", "Zoom_in1"};
inline constexpr engine::CallName Zoom_out{"GP_manager", "Zoom_out"};
inline constexpr engine::CallName CrossHairShow{"GP_manager", "CrossHairShow"};
inline constexpr engine::CallName CrossHairHide{"GP_manager", "CrossHairHide"};
inline constexpr engine::CallName EnableCrossHair{"GP_manager", "EnableCrossHair"};
inline constexpr engine::CallName DisbleCrossHair{"GP_manager", "DisbleCrossHair"};

}  // namespace game::manager_aid_calls
