/*
 * Pairs a component type's name with the name of one of its fields or operations, as compile-time
 * constants, so that code using them needs no header of the component named. The compiler checks
 * only the constants, not the text inside them, so renaming a member means changing its string
 * here too.
 */
#pragma once
// Names the level set-up and the intro reach the player by (a subsystem above), and their own
// operations that scenes, buttons and delayed calls name.
#include "engine/core/call_name.h"

namespace game::intro_calls {

inline constexpr engine::FieldName IsCanMove{"InputControl", "IsCanMove"};
inline constexpr engine::FieldName IsFlyCamActive{"InputControl", "IsFlyCamActive"};
inline constexpr engine::FieldName walkSpeed{"krelRigidBodyWalker", "walkSpeed"};
inline constexpr engine::FieldName sprintSpeed{"krelRigidBodyWalker", "sprintSpeed"};
// Only the constant carries the "look" prefix; the quoted member name stays bare.
inline constexpr engine::FieldName lookMinimumX{"SmoothMouseLook", "minimumX"};
inline constexpr engine::FieldName lookMaximumX{"SmoothMouseLook", "maximumX"};

inline constexpr engine::CallName skipFlyCamera{"LevelZombieInfo", "skipFlyCamera"};
inline constexpr engine::CallName SetEnvironment{"LevelZombieInfo", "SetEnvironment"};
inline constexpr engine::CallName StartTyping{"Typewriter", "StartTyping"};
// A CallName like its neighbours, so it names an operation, not a stored duration.
inline constexpr engine::CallName delayf{"Typewriter", "delayf"};
inline constexpr engine::CallName moveCAmera{"FlythroughCameraController", "moveCAmera"};
inline constexpr engine::CallName delay{"FlythroughCameraController", "delay"};
inline constexpr engine::CallName SkipF{"Skip", "SkipF"};
inline constexpr engine::CallName TargetTaskTextShow{"GP_animation", "TargetTaskTextShow"};
inline constexpr engine::CallName TargetTaskTextHide{"GP_animation", "TargetTaskTextHide"};
inline constexpr engine::CallName ExtraTaskCompleteShow{"GP_animation", "ExtraTaskCompleteShow"};

}  // namespace game::intro_calls
