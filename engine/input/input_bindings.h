#pragma once
// What a game hands the input system: the names of its rig's buttons and axes, and which key,
// mouse button, pad control and on-screen touch control drives each. The engine owns the
// mechanism and knows none of the names.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input_rig.h"
#include "engine/math/vec.h"
#include "engine/platform/input_event.h"

namespace engine {

struct AxisDeclaration {
    std::string name;
    AxisSettings settings;
};

struct KeyBinding {
    Key key;
    std::string button;
};

struct MouseBinding {
    MouseButton mouseButton;
    std::string button;
};

// Delta axes for relative mouse motion (up positive) and wheel notches; empty: not fed.
struct MouseAxes {
    std::string x, y, wheel;
};

struct PadBinding {
    PadButton padButton;
    std::string button;
};

// Axes fed by a pad's sticks (up positive), triggers and direction pad; empty: not fed.
struct PadAxes {
    std::string leftX, leftY, rightX, rightY, leftTrigger, rightTrigger, dpadX, dpadY;
};

enum class TouchControlKind : std::uint8_t {
    Stick,    // sets its two axes from the finger's offset from the centre, -1 to 1
    LookPad,  // adds the finger's motion to its two (delta) axes
    Button,   // presses its rig buttons while a finger is on it
};

struct TouchLayout {
    Vec2 center;           // fraction of the screen width and height
    float size = 0.1f;     // fraction of the screen height: the diameter, or the pad's side
    float opacity = 0.5f;  // 0 invisible (still works) to 1
};

struct TouchControlDeclaration {
    std::string name;  // also names its saved layout keys
    TouchControlKind kind = TouchControlKind::Button;
    std::vector<std::string> buttons;  // a button's rig buttons
    std::string axisX, axisY;          // a stick's or look pad's rig axes
    TouchLayout layout;                // the default place, size and opacity
    std::string label;                 // drawn on the control, so a player knows what it does
};

struct InputBindings {
    std::vector<std::string> buttons;
    std::vector<AxisDeclaration> axes;
    std::vector<KeyBinding> keys;
    std::vector<MouseBinding> mouseButtons;
    MouseAxes mouse;
    std::vector<PadBinding> padButtons;
    PadAxes pad;
    // In drawing order: later controls are on top and take a touch first.
    std::vector<TouchControlDeclaration> touchControls;
};

// A rig with every button and axis the bindings declare.
InputRig makeInputRig(const InputBindings& bindings);

// The rig's id of a bound name; an empty axis name is unbound, an unknown name is logged.
// kNoInput for both.
ButtonId resolveBoundButton(const InputRig& rig, const std::string& name);
AxisId resolveBoundAxis(const InputRig& rig, const std::string& name);

}  // namespace engine
