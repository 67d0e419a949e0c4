#pragma once
// The game's input actions: the names of the rig's buttons and axes that the input mapping
// reads, and the keys, mouse, pad and on-screen touch controls that drive them. The runtime
// hands these to the engine's input system.
#include <string_view>

#include "engine/input/input_bindings.h"

namespace game {

namespace input_names {
// Buttons.
inline constexpr std::string_view kForward = "Forward";
inline constexpr std::string_view kBack = "Back";
inline constexpr std::string_view kLeft = "Left";
inline constexpr std::string_view kRight = "Right";
inline constexpr std::string_view kSprint = "Sprint";
inline constexpr std::string_view kFire = "Fire";
inline constexpr std::string_view kFire1 = "Fire1";
inline constexpr std::string_view kZoom = "Zoom";
inline constexpr std::string_view kReload = "Reload";
inline constexpr std::string_view kFireMode = "Fire Mode";
inline constexpr std::string_view kJump = "Jump";
inline constexpr std::string_view kCrouch = "Crouch";
inline constexpr std::string_view kProne = "Prone";
inline constexpr std::string_view kLeanLeft = "Lean Left";
inline constexpr std::string_view kLeanRight = "Lean Right";
inline constexpr std::string_view kToggleCamera = "Toggle Camera";
inline constexpr std::string_view kThrowGrenade = "Throw Grenade";
inline constexpr std::string_view kMeleeAttack = "Melee Attack";
inline constexpr std::string_view kToggleFlashlight = "Toggle Flashlight";
inline constexpr std::string_view kHolsterWeapon = "Holster Weapon";
inline constexpr std::string_view kDropWeapon = "Drop Weapon";
inline constexpr std::string_view kBulletTime = "Bullet Time";
inline constexpr std::string_view kToggleDeadzoneAiming = "Toggle Deadzone Aiming";
inline constexpr std::string_view kHelp = "Help";
inline constexpr std::string_view kMainMenu = "Main Menu";
inline constexpr std::string_view kPause = "Pause";
inline constexpr std::string_view kSelectNextWeapon = "Select Next Weapon";
inline constexpr std::string_view kSelectPreviousWeapon = "Select Previous Weapon";
inline constexpr std::string_view kSelectNextGrenade = "Select Next Grenade";
inline constexpr std::string_view kUse = "Use";
inline constexpr std::string_view kSelectWeapon1 = "Select Weapon 1";
inline constexpr std::string_view kSelectWeapon2 = "Select Weapon 2";
inline constexpr std::string_view kSelectWeapon3 = "Select Weapon 3";
// Axes.
inline constexpr std::string_view kMoveX = "Joystick Move X";
inline constexpr std::string_view kMoveY = "Joystick Move Y";
inline constexpr std::string_view kLookX = "Joystick Look X";
inline constexpr std::string_view kLookY = "Joystick Look Y";
inline constexpr std::string_view kMouseX = "Mouse X";
inline constexpr std::string_view kMouseY = "Mouse Y";
inline constexpr std::string_view kWheel = "Mouse Scroll Wheel";
inline constexpr std::string_view kRightTrigger = "Xbox R Trigger";
inline constexpr std::string_view kLeftTrigger = "Xbox L Trigger";
inline constexpr std::string_view kDpadX = "Xbox Dpad X";
inline constexpr std::string_view kDpadY = "Xbox Dpad Y";
}  // namespace input_names

// Keyboard: W A S D (and the arrows) move, R reload, Space jump, C crouch, Z prone, Shift
// sprint, E use, G grenade, 1 2 3 weapon slots, Q next weapon, F flashlight, Escape pause and a
// few more; mouse: left fire, right zoom. Pad: A jump, B crouch, X reload, Y next weapon, left
// shoulder grenade, right shoulder use, stick clicks sprint and melee, Start pause, Back
// flashlight. Touch: a move stick, a look pad and labelled buttons.
const engine::InputBindings& playerInputBindings();

}  // namespace game
