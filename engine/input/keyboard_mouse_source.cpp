#include "engine/input/keyboard_mouse_source.h"

#include <string>

#include "engine/core/log.h"
#include "engine/input/standard_rig.h"

namespace engine {

const std::vector<KeyBinding>& defaultKeyBindings() {
    static const std::vector<KeyBinding> bindings = {
        {Key::W, "Forward"},
        {Key::Up, "Forward"},
        {Key::S, "Back"},
        {Key::Down, "Back"},
        {Key::A, "Left"},
        {Key::Left, "Left"},
        {Key::D, "Right"},
        {Key::Right, "Right"},
        {Key::R, "Reload"},
        {Key::Space, "Jump"},
        {Key::C, "Crouch"},
        {Key::Z, "Prone"},
        {Key::LeftShift, "Sprint"},
        {Key::RightShift, "Sprint"},
        {Key::E, "Use"},
        {Key::G, "Throw Grenade"},
        {Key::Num1, "Select Weapon 1"},
        {Key::Num2, "Select Weapon 2"},
        {Key::Num3, "Select Weapon 3"},
        {Key::Q, "Select Next Weapon"},
        {Key::F, "Toggle Flashlight"},
        {Key::Escape, "Pause"},
        {Key::B, "Fire Mode"},
        {Key::V, "Melee Attack"},
        {Key::H, "Holster Weapon"},
        {Key::T, "Drop Weapon"},
        {Key::X, "Bullet Time"},
        {Key::Tab, "Toggle Camera"},
        {Key::F1, "Help"},
    };
    return bindings;
}

const std::vector<MouseBinding>& defaultMouseBindings() {
    static const std::vector<MouseBinding> bindings = {
        {MouseButton::Left, "Fire"},
        {MouseButton::Left, "Fire1"},
        {MouseButton::Right, "Zoom"},
    };
    return bindings;
}

namespace {

ButtonId resolve(const InputRig& rig, std::string_view name) {
    const ButtonId id = rig.buttonId(name);
    if (id == kNoInput) logWarning("Input binding to \"" + std::string(name) + "\": no such button in the rig");
    return id;
}

}  // namespace

KeyboardMouseSource::KeyboardMouseSource(InputRig& rig, const std::vector<KeyBinding>& keys,
                                         const std::vector<MouseBinding>& mouse)
    : rig_(rig),
      mouseX_(rig.axisId(rig_names::kMouseX)),
      mouseY_(rig.axisId(rig_names::kMouseY)),
      wheel_(rig.axisId(rig_names::kWheel)) {
    for (const KeyBinding& b : keys) keyBindings_.emplace_back(b.key, resolve(rig, b.button));
    for (const MouseBinding& b : mouse) mouseBindings_.emplace_back(b.mouseButton, resolve(rig, b.button));
}

void KeyboardMouseSource::onKey(const input::KeyEvent& event) {
    const auto k = static_cast<std::size_t>(event.key);
    if (event.key == Key::Other || event.repeat || k >= kKeys) return;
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
    rig_.addAxisDelta(mouseX_, event.dx * mouseSensitivity);
    // Screen y grows downward; looking up is positive.
    rig_.addAxisDelta(mouseY_, -event.dy * mouseSensitivity);
}

void KeyboardMouseSource::onWheel(const input::WheelEvent& event) { rig_.addAxisDelta(wheel_, event.dy * wheelSensitivity); }

void KeyboardMouseSource::releaseAll() {
    for (std::size_t k = 0; k < kKeys; ++k)
        if (keysHeld_.test(k)) onKey({static_cast<Key>(k), false});
    for (std::size_t b = 0; b < kMouseButtons; ++b)
        if (mouseHeld_.test(b)) onMouseButton({static_cast<MouseButton>(b), false, 0, 0});
}

}  // namespace engine
