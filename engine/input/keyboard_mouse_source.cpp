/*
 * Turns key, mouse button, motion and wheel events into rig input. Binding names are resolved to
 * ids once, at construction, and several bindings may share one key or button. The held bitsets
 * let only real changes through, so each press sent to the rig is followed by one release before
 * the next press.
 */
#include "engine/input/keyboard_mouse_source.h"

namespace engine {

KeyboardMouseSource::KeyboardMouseSource(InputRig& rig, const InputBindings& bindings)
    : rig_(rig),
      mouseX_(resolveBoundAxis(rig, bindings.mouse.x)),
      mouseY_(resolveBoundAxis(rig, bindings.mouse.y)),
      wheel_(resolveBoundAxis(rig, bindings.mouse.wheel)) {
    for (const KeyBinding& b : bindings.keys)
        if (const ButtonId id = resolveBoundButton(rig, b.button); id != kNoInput) keyBindings_.emplace_back(b.key, id);
    for (const MouseBinding& b : bindings.mouseButtons)
        if (const ButtonId id = resolveBoundButton(rig, b.button); id != kNoInput) mouseBindings_.emplace_back(b.mouseButton, id);
}

void KeyboardMouseSource::onKey(const input::KeyEvent& event) {
    const auto k = static_cast<std::size_t>(event.key);
    // The range check guards the bitset, whose test() throws for an index past its end.
    if (event.key == Key::Other || event.repeat || k >= kKeys) return;
    // A second down, or an up without a down, changes nothing and stops here.
    if (keysHeld_.test(k) == event.down) return;
    keysHeld_.set(k, event.down);
    rig_.setKey(event.key, event.down);
    for (const auto& [key, button] : keyBindings_)
        if (key == event.key) event.down ? rig_.press(button) : rig_.release(button);
}

void KeyboardMouseSource::onMouseButton(const input::MouseButtonEvent& event) {
    const auto b = static_cast<std::size_t>(event.button);
    if (b >= kMouseButtons || mouseHeld_.test(b) == event.down) return;
    mouseHeld_.set(b, event.down);
    for (const auto& [mouseButton, button] : mouseBindings_)
        if (mouseButton == event.button) event.down ? rig_.press(button) : rig_.release(button);
}

void KeyboardMouseSource::onMouseMove(const input::MouseMoveEvent& event) {
    // At the default sensitivity of 0.1, 25 pixels to the right add 2.5.
    rig_.addAxisDelta(mouseX_, event.dx * mouseSensitivity);
    // Screen y grows downward; looking up is positive.
    rig_.addAxisDelta(mouseY_, -event.dy * mouseSensitivity);
}

void KeyboardMouseSource::onWheel(const input::WheelEvent& event) { rig_.addAxisDelta(wheel_, event.dy * wheelSensitivity); }

// Goes through the normal handlers, so bound buttons are released and the held bits cleared; a
// real release arriving later is then ignored.
void KeyboardMouseSource::releaseAll() {
    for (std::size_t k = 0; k < kKeys; ++k)
        if (keysHeld_.test(k)) onKey({static_cast<Key>(k), false});
    for (std::size_t b = 0; b < kMouseButtons; ++b)
        if (mouseHeld_.test(b)) onMouseButton({static_cast<MouseButton>(b), false, 0, 0});
}

}  // namespace engine
