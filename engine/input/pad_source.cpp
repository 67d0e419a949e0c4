/*
 * Keeps the last known state of each pad and combines them into one set of rig axes. Button and
 * axis events first update the stored state, then refreshAxes recomputes every bound pad axis from
 * all pads. Bound buttons are pressed and released directly, pad by pad, without that merging.
 */
#include "engine/input/pad_source.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

PadSource::PadSource(InputRig& rig, const InputBindings& bindings)
    : rig_(rig),
      leftX_(resolveBoundAxis(rig, bindings.pad.leftX)),
      leftY_(resolveBoundAxis(rig, bindings.pad.leftY)),
      rightX_(resolveBoundAxis(rig, bindings.pad.rightX)),
      rightY_(resolveBoundAxis(rig, bindings.pad.rightY)),
      leftTrigger_(resolveBoundAxis(rig, bindings.pad.leftTrigger)),
      rightTrigger_(resolveBoundAxis(rig, bindings.pad.rightTrigger)),
      dpadX_(resolveBoundAxis(rig, bindings.pad.dpadX)),
      dpadY_(resolveBoundAxis(rig, bindings.pad.dpadY)) {
    for (const PadBinding& b : bindings.padButtons)
        if (const ButtonId id = resolveBoundButton(rig, b.button); id != kNoInput) bindings_.emplace_back(b.padButton, id);
}

void PadSource::onButton(const input::PadButtonEvent& event) {
    if (static_cast<std::size_t>(event.button) >= kButtons) return;
    // The first event from a pad creates its entry, with nothing held and all axes at 0.
    Pad& pad = pads_[event.pad];
    bool& held = pad.held[static_cast<std::size_t>(event.button)];
    if (held == event.down) return;
    held = event.down;
    for (const auto& [padButton, button] : bindings_)
        if (padButton == event.button) event.down ? rig_.press(button) : rig_.release(button);
    // The direction pad arrives as buttons but also drives axes, so a button change needs a
    // refresh too.
    refreshAxes();
}

void PadSource::onAxis(const input::PadAxisEvent& event) {
    // NaN and infinity are dropped here, so they never enter the stored state or the comparisons
    // between pads.
    if (!std::isfinite(event.value) || static_cast<std::size_t>(event.axis) >= kAxes) return;
    pads_[event.pad].axes[static_cast<std::size_t>(event.axis)] = clamp(event.value, -1.0f, 1.0f);
    refreshAxes();
}

namespace {

// Scales by length, so the direction is kept. With a dead zone of 0.1, (0.55, 0) becomes (0.5, 0),
// as 0.45 / 0.9 = 0.5. A corner push of (1, 1) is cut to length 1. The tiny limit avoids dividing
// by zero when the dead zone is 0.
Vec2 radialDeadZone(Vec2 v, float deadZone) {
    const float length = v.magnitude();
    if (length <= deadZone || length <= 1e-6f) return {};
    const float scaled = std::min(1.0f, (length - deadZone) / (1.0f - deadZone));
    return v * (scaled / length);
}

// With a dead zone of 0.05, 0.525 gives 0.5 and 1 gives 1; negative values read 0.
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
        // A stick is taken whole from the pad pushing it furthest, never x from one pad and y from
        // another. On a tie the lower pad id wins, as the map is ordered.
        if (m.sqrMagnitude() > move.sqrMagnitude()) move = m;
        if (l.sqrMagnitude() > look.sqrMagnitude()) look = l;
        keepStrongest(left, linearDeadZone(axis(PadAxis::LeftTrigger), triggerDeadZone));
        keepStrongest(right, linearDeadZone(axis(PadAxis::RightTrigger), triggerDeadZone));
        // Opposite directions held together cancel to 0.
        keepStrongest(dx, (held(PadButton::DpadRight) ? 1.0f : 0.0f) - (held(PadButton::DpadLeft) ? 1.0f : 0.0f));
        keepStrongest(dy, (held(PadButton::DpadUp) ? 1.0f : 0.0f) - (held(PadButton::DpadDown) ? 1.0f : 0.0f));
    }
    // Written even when 0, which is how a stick let go returns its axis to rest.
    rig_.setAxis(leftX_, InputSource::Pad, move.x);
    rig_.setAxis(leftY_, InputSource::Pad, move.y);
    rig_.setAxis(rightX_, InputSource::Pad, look.x);
    rig_.setAxis(rightY_, InputSource::Pad, look.y);
    rig_.setAxis(leftTrigger_, InputSource::Pad, left);
    rig_.setAxis(rightTrigger_, InputSource::Pad, right);
    rig_.setAxis(dpadX_, InputSource::Pad, dx);
    rig_.setAxis(dpadY_, InputSource::Pad, dy);
}

}  // namespace engine
