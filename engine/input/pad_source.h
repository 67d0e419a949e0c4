#pragma once
// Game pads into the rig: the sticks, the triggers and the direction pad drive the bound axes,
// the face and shoulder buttons press bound rig buttons. Stick y is turned so that up is positive.
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "engine/input/input_bindings.h"
#include "engine/input/input_rig.h"
#include "engine/platform/input_event.h"

namespace engine {

class PadSource {
public:
    // Bindings to names the rig lacks are logged and left out.
    PadSource(InputRig& rig, const InputBindings& bindings);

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
    AxisId leftX_, leftY_, rightX_, rightY_, leftTrigger_, rightTrigger_, dpadX_, dpadY_;
};

}  // namespace engine
