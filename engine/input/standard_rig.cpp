#include "engine/input/standard_rig.h"

#include <string>

namespace engine {

const std::vector<std::string_view>& standardButtonNames() {
    static const std::vector<std::string_view> names = {
        "Forward", "Back", "Left", "Right", "Sprint", "Fire", "Fire1", "Zoom", "Reload", "Fire Mode", "Jump",
        "Crouch", "Prone", "Lean Left", "Lean Right", "Toggle Camera", "Throw Grenade", "Melee Attack",
        "Toggle Flashlight", "Holster Weapon", "Drop Weapon", "Bullet Time", "Toggle Deadzone Aiming", "Help",
        "Main Menu", "Pause", "Select Next Weapon", "Select Previous Weapon", "Select Next Grenade", "Use",
        "Select Weapon 1", "Select Weapon 2", "Select Weapon 3",
    };
    return names;
}

InputRig standardInputRig() {
    InputRig rig;
    for (std::string_view name : standardButtonNames()) rig.addButton(std::string(name));

    // Sticks ease in and out a little, so a touch stick or a pad does not jerk the view; the
    // rate is high enough that a full push reaches 1 in a sixth of a second.
    const AxisSettings stick{AxisKind::Absolute, 6.0f, 6.0f, true};
    const AxisSettings direct{AxisKind::Absolute, 0.0f, 0.0f, false};
    const AxisSettings motion{AxisKind::Delta, 0.0f, 0.0f, false};
    using namespace rig_names;
    for (std::string_view name : {kMoveX, kMoveY, kLookX, kLookY}) rig.addAxis(std::string(name), stick);
    for (std::string_view name : {kRightTrigger, kLeftTrigger, kDpadX, kDpadY}) rig.addAxis(std::string(name), direct);
    for (std::string_view name : {kMouseX, kMouseY, kWheel}) rig.addAxis(std::string(name), motion);
    return rig;
}

}  // namespace engine
