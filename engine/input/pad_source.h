#pragma once
// Game pads into the rig: the left stick moves ("Joystick Move X/Y"), the right stick looks
// ("Joystick Look X/Y"), the triggers and the direction pad have axes of their own, the face and
// shoulder buttons press rig buttons. Stick y is turned so that up is positive.
#include <array>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/input_rig.h"
#include "engine/platform/input_event.h"

namespace engine {

struct PadBinding {
    PadButton padButton;
    std::string_view button;
};

// A jump, B crouch, X reload, Y next weapon, left shoulder grenade, right shoulder use,
// left stick click sprint, right stick click melee, Start pause, Back flashlight.
const std::vector<PadBinding>& defaultPadBindings();

class PadSource {
public:
    explicit PadSource(InputRig& rig, const std::vector<PadBinding>& bindings = defaultPadBindings());

    // Radial for sticks: shorter pushes read 0, longer ones are rescaled to start from 0.
    float stickDeadZone = 0.1f;
    float triggerDeadZone = 0.05f;

    void onButton(const input::PadButtonEvent& event);
    void onAxis(const input::PadAxisEvent& event);

private:
    static constexpr std::size_t kButtons = static_cast<std::size_t>(PadButton::DpadRight) + 1;
    static constexpr std::size_t kAxes = static_cast<std::size_t>(PadAxis::RightTrigger) + 1;
    struct Pad {
        std::array<bool, kButtons> held{};
        std::array<float, kAxes> axes{};
    };
    void refreshAxes();

    InputRig& rig_;
    std::vector<std::pair<PadButton, ButtonId>> bindings_;
    std::map<int, Pad> pads_;
    AxisId moveX_, moveY_, lookX_, lookY_, leftTrigger_, rightTrigger_, dpadX_, dpadY_;
};

}  // namespace engine
