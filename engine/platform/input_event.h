#pragma once
// Input as the engine sees it, whatever delivered it (window system, game pad, script).
// Positions are in screen pixels, origin at the top left.
#include <cstdint>
#include <variant>

namespace engine {

// The keys the game binds; others arrive as Key::Other.
enum class Key : std::uint8_t {
    Other, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Enter, Escape, Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Up, Down, Left, Right, F1, F2, F3, F11,
};

enum class MouseButton : std::uint8_t { Left, Right, Middle };

// Buttons and axes of a standard game pad.
enum class PadButton : std::uint8_t {
    A, B, X, Y, Back, Start, LeftStick, RightStick, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight,
};
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

enum class TouchPhase : std::uint8_t { Began, Moved, Ended, Cancelled };

namespace input {
struct KeyEvent { Key key; bool down; bool repeat = false; };
struct MouseButtonEvent { MouseButton button; bool down; float x, y; };
// dx, dy are relative motion, also delivered in relative (mouse-look) mode.
struct MouseMoveEvent { float x, y, dx, dy; };
struct WheelEvent { float dy; };
struct TouchEvent { std::int64_t finger; TouchPhase phase; float x, y; };
struct PadButtonEvent { int pad; PadButton button; bool down; };
// -1 to 1 for sticks (Y down is positive, as pads report it), 0 to 1 for triggers.
struct PadAxisEvent { int pad; PadAxis axis; float value; };
struct FocusEvent { bool focused; };
struct ResizeEvent { int width, height; };
struct QuitEvent {};
}  // namespace input

using InputEvent = std::variant<input::KeyEvent, input::MouseButtonEvent, input::MouseMoveEvent, input::WheelEvent,
                                input::TouchEvent, input::PadButtonEvent, input::PadAxisEvent, input::FocusEvent,
                                input::ResizeEvent, input::QuitEvent>;

}  // namespace engine
