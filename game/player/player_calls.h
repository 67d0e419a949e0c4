#pragma once
// Names by which code outside the player subsystem calls into it, and the names of its own Parts
// not built yet that its built components call. The player's type tables use these same
// declarations.
#include <string_view>

#include "engine/core/call_name.h"

namespace game::player_calls {

inline constexpr engine::CallName LateHealthUpdatefrom_GPM{"krelplayer", "LateHealthUpdatefrom_GPM"};
inline constexpr engine::CallName ApplyDamage{"krelplayer", "ApplyDamage"};

inline constexpr engine::FieldName minimumY{"SmoothMouseLook", "minimumY"};
inline constexpr engine::FieldName maximumY{"SmoothMouseLook", "maximumY"};

// Called by name on the player's object.
inline constexpr engine::CallName Die{"krelplayer", "Die"};
inline constexpr engine::CallName HealPlayer{"krelplayer", "HealPlayer"};
inline constexpr engine::CallName UpdateHitTime{"krelplayer", "UpdateHitTime"};
inline constexpr engine::CallName ActivateBulletTime{"krelplayer", "ActivateBulletTime"};
inline constexpr engine::CallName OnHeadshotregistry{"krelplayer", "OnHeadshotregistry"};
inline constexpr engine::CallName RestartMap{"krelplayer", "RestartMap"};
inline constexpr engine::CallName gameover{"krelplayer", "gameover"};
inline constexpr engine::CallName pickup{"InputControl", "pickup"};
inline constexpr engine::CallName setrotation{"SmoothMouseLook", "setrotation"};
inline constexpr engine::CallName LookAt{"SmoothMouseLook", "LookAt"};
inline constexpr engine::CallName LeanApplyDamage{"LeanColliderDamage", "ApplyDamage"};

// Messages sent up from a collider the use ray picked.
inline constexpr std::string_view PickUpItemMessage = "PickUpItem";
inline constexpr std::string_view ActivateObjectMessage = "ActivateObject";

// Parts of the player not built yet: the visible body, the world volumes and heads-up texts, the
// footsteps and the world recentring.
inline constexpr std::string_view Footsteps = "Footsteps";
inline constexpr std::string_view VisibleBody = "VisibleBody";
inline constexpr std::string_view HealthText = "HealthText";
inline constexpr std::string_view WorldRecenter = "WorldRecenter";
inline constexpr std::string_view MovingPlatform = "MovingPlatform";
inline constexpr std::string_view MovingElevator = "MovingElevator";
inline constexpr engine::CallName FootstepSfx{"Footsteps", "FootstepSfx"};
inline constexpr engine::FieldName onTerrain{"Footsteps", "onTerrain"};
inline constexpr engine::FieldName camModeSwitchedTime{"VisibleBody", "camModeSwitchedTime"};
inline constexpr engine::FieldName healthGui{"HealthText", "healthGui"};
inline constexpr engine::FieldName worldRecenterTime{"WorldRecenter", "worldRecenterTime"};

}  // namespace game::player_calls
