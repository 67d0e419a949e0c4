#pragma once
// Keyboard and mouse into the rig: bound keys and mouse buttons press rig buttons, relative
// mouse motion and the wheel drive the bound delta axes (mouse up is positive).
#include <bitset>
#include <utility>
#include <vector>

#include "engine/input/input_bindings.h"
#include "engine/input/input_rig.h"
#include "engine/platform/input_event.h"

namespace engine {

class KeyboardMouseSource {
public:
    // Bindings to names the rig lacks are logged and left out.
    KeyboardMouseSource(InputRig& rig, const InputBindings& bindings);

    // Rig units per pixel of motion and per wheel notch.
    float mouseSensitivity = 0.1f;
    float wheelSensitivity = 0.1f;

    void onKey(const input::KeyEvent& event);
    void onMouseButton(const input::MouseButtonEvent& event);
    void onMouseMove(const input::MouseMoveEvent& event);
    void onWheel(const input::WheelEvent& event);
    // Lets go of every key and button (focus lost).
    void releaseAll();

    static constexpr std::size_t kMouseButtons = 3;

private:
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::F11) + 1;
    InputRig& rig_;
    std::vector<std::pair<Key, ButtonId>> keyBindings_;
    std::vector<std::pair<MouseButton, ButtonId>> mouseBindings_;
    std::bitset<kKeys> keysHeld_;
    std::bitset<kMouseButtons> mouseHeld_;
    AxisId mouseX_, mouseY_, wheel_;
};

}  // namespace engine
