#pragma once
// The rig the game plays with: every button and axis name its input mapping reads.
#include <string_view>
#include <vector>

#include "engine/input/input_rig.h"

namespace engine {

namespace rig_names {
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
}  // namespace rig_names

// Every button name, in a stable order.
const std::vector<std::string_view>& standardButtonNames();
InputRig standardInputRig();

}  // namespace engine
