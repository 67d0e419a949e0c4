#pragma once
// Names of the missions subsystem that are called by name: the manager's own endings, which it
// schedules after a delay, the armour countdown's steps, which its tween calls, and the text
// animation and objectives components, not built yet.
#include "engine/core/call_name.h"

namespace game::mission_calls {

inline constexpr engine::CallName GameCompleted{"GP_manager", "GameCompleted"};
inline constexpr engine::CallName TimeControll{"GP_manager", "TimeControll"};
inline constexpr engine::CallName GameOver{"GP_manager", "GameOver"};
inline constexpr engine::CallName UpdateArmor{"GP_manager", "UpdateArmor"};
inline constexpr engine::CallName armorend{"GP_manager", "armorend"};

inline constexpr engine::CallName ExtraTaskCompleteHide{"GP_animation", "ExtraTaskCompleteHide"};
inline constexpr engine::CallName checkClearArea{"Target", "checkClearArea"};

}  // namespace game::mission_calls
