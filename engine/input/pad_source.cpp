#include "engine/input/pad_source.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/standard_rig.h"
#include "engine/math/mathf.h"

namespace engine {

const std::vector<PadBinding>& defaultPadBindings() {
    static const std::vector<PadBinding> bindings = {
        {PadButton::A, "Jump"},
        {PadButton::B, "Crouch"},
        {PadButton::X, "Reload"},
        {PadButton::Y, "Select Next Weapon"},
        {PadButton::LeftShoulder, "Throw Grenade"},
        {PadButton::RightShoulder, "Use"},
        {PadButton::LeftStick, "Sprint"},
        {PadButton::RightStick, "Melee Attack"},
        {PadButton::Start, "Pause"},
        {PadButton::Back, "Toggle Flashlight"},
    };
    return bindings;
}

PadSource::PadSource(InputRig& rig, const std::vector<PadBinding>& bindings)
    : rig_(rig),
      moveX_(rig.axisId(rig_names::kMoveX)),
      moveY_(rig.axisId(rig_names::kMoveY)),
      lookX_(rig.axisId(rig_names::kLookX)),
      lookY_(rig.axisId(rig_names::kLookY)),
      leftTrigger_(rig.axisId(rig_names::kLeftTrigger)),
      rightTrigger_(rig.axisId(rig_names::kRightTrigger)),
      dpadX_(rig.axisId(rig_names::kDpadX)),
      dpadY_(rig.axisId(rig_names::kDpadY)) {
    for (const PadBinding& b : bindings) {
        const ButtonId id = rig.buttonId(b.button);
        if (id == kNoInput) logWarning("Pad binding to \"" + std::string(b.button) + "\": no such button in the rig");
        bindings_.emplace_back(b.padButton, id);
    }
}

void PadSource::onButton(const input::PadButtonEvent& event) {
    if (static_cast<std::size_t>(event.button) >= kButtons) return;
    Pad& pad = pads_[event.pad];
    bool& held = pad.held[static_cast<std::size_t>(event.button)];
    if (held == event.down) return;
    held = event.down;
    for (const auto& [padButton, button] : bindings_)
        if (padButton == event.button) event.down ? rig_.press(button) : rig_.release(button);
    refreshAxes();
}

void PadSource::onAxis(const input::PadAxisEvent& event) {
    if (!std::isfinite(event.value) || static_cast<std::size_t>(event.axis) >= kAxes) return;
    pads_[event.pad].axes[static_cast<std::size_t>(event.axis)] = clamp(event.value, -1.0f, 1.0f);
    refreshAxes();
}

namespace {

Vec2 radialDeadZone(Vec2 v, float deadZone) {
    const float length = v.magnitude();
    if (length <= deadZone || length <= 1e-6f) return {};
    const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return v * (scaled / length);
}

float linearDeadZone(float v, float deadZone) { return v <= deadZone ? 0.0f : (v - deadZone) / (1.0f - deadZone); }

// Of all pads, the value furthest from rest.
void keepStrongest(float& best, float candidate) {
    if (std::fabs(candidate) > std::fabs(best)) best = candidate;
}

}  // namespace

void PadSource::refreshAxes() {
    Vec2 move, look;
    float left = 0, right = 0, dx = 0, dy = 0;
    for (const auto& [id, pad] : pads_) {
        const auto axis = [&pad](PadAxis a) { return pad.axes[static_cast<std::size_t>(a)]; };
        const auto held = [&pad](PadButton b) { return pad.held[static_cast<std::size_t>(b)]; };
        const Vec2 m = radialDeadZone({axis(PadAxis::LeftX), -axis(PadAxis::LeftY)}, stickDeadZone);
        const Vec2 l = radialDeadZone({axis(PadAxis::RightX), -axis(PadAxis::RightY)}, stickDeadZone);
        if (m.sqrMagnitude() > move.sqrMagnitude()) move = m;
        if (l.sqrMagnitude() > look.sqrMagnitude()) look = l;
        keepStrongest(left, linearDeadZone(axis(PadAxis::LeftTrigger), triggerDeadZone));
        keepStrongest(right, linearDeadZone(axis(PadAxis::RightTrigger), triggerDeadZone));
        keepStrongest(dx, (held(PadButton::DpadRight) ? 1.0f : 0.0f) - (held(PadButton::DpadLeft) ? 1.0f : 0.0f));
        keepStrongest(dy, (held(PadButton::DpadUp) ? 1.0f : 0.0f) - (held(PadButton::DpadDown) ? 1.0f : 0.0f));
    }
    rig_.setAxis(moveX_, InputSource::Pad, move.x);
    rig_.setAxis(moveY_, InputSource::Pad, move.y);
    rig_.setAxis(lookX_, InputSource::Pad, look.x);
    rig_.setAxis(lookY_, InputSource::Pad, look.y);
    rig_.setAxis(leftTrigger_, InputSource::Pad, left);
    rig_.setAxis(rightTrigger_, InputSource::Pad, right);
    rig_.setAxis(dpadX_, InputSource::Pad, dx);
    rig_.setAxis(dpadY_, InputSource::Pad, dy);
}

}  // namespace engine
