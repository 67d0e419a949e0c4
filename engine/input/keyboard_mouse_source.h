#pragma once
// Keyboard and mouse into the rig: bound keys and mouse buttons press rig buttons, relative
// mouse motion drives "Mouse X" and "Mouse Y" (up is positive), the wheel "Mouse Scroll Wheel".
#include <bitset>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/input_rig.h"
#include "engine/platform/input_event.h"

namespace engine {

struct KeyBinding {
    Key key;
    std::string_view button;
};
struct MouseBinding {
    MouseButton mouseButton;
    std::string_view button;
};

// W A S D (and the arrows) move, R reload, Space jump, C crouch, Z prone, Shift sprint, E use,
// G grenade, 1 2 3 weapon slots, Q next weapon, F flashlight, Escape pause, and a few more.
const std::vector<KeyBinding>& defaultKeyBindings();
const std::vector<MouseBinding>& defaultMouseBindings();

class KeyboardMouseSource {
public:
    explicit KeyboardMouseSource(InputRig& rig, const std::vector<KeyBinding>& keys = defaultKeyBindings(),
                                 const std::vector<MouseBinding>& mouse = defaultMouseBindings());

    // Rig units per pixel of motion and per wheel notch.
    float mouseSensitivity = 0.1f;
    float wheelSensitivity = 0.1f;

    void onKey(const input::KeyEvent& event);
    void onMouseButton(const input::MouseButtonEvent& event);
    void onMouseMove(const input::MouseMoveEvent& event);
    void onWheel(const input::WheelEvent& event);
    // Lets go of every key and button (focus lost).
    void releaseAll();

private:
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::F11) + 1;
    static constexpr std::size_t kMouseButtons = 3;
    InputRig& rig_;
    std::vector<std::pair<Key, ButtonId>> keyBindings_;
    std::vector<std::pair<MouseButton, ButtonId>> mouseBindings_;
    std::bitset<kKeys> keysHeld_;
    std::bitset<kMouseButtons> mouseHeld_;
    AxisId mouseX_, mouseY_, wheel_;
};

}  // namespace engine
