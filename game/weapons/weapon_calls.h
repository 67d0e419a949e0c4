#pragma once
// Names of the weapons subsystem that other subsystems call before it is built (and after:
// its type tables will take these same declarations).
#include "engine/core/call_name.h"

namespace game::weapon_calls {

inline constexpr engine::CallName ExplosionEffect{"WeaponEffects", "ExplosionEffect"};

}  // namespace game::weapon_calls
