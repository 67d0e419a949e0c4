/*
 * Turns SDL events into engine input events one at a time, keeping no state between calls.
 * toInputEvent picks the kind of event and asks the lookup functions for the engine's key, pad
 * button or axis. Unmapped pad input and unhandled events give nullopt, while an unmapped key
 * still arrives as Key::Other. Mouse and touch events that SDL makes up from each other are
 * dropped, so one gesture is not reported twice.
 */
#include "engine/render/gl/sdl_input.h"

#include <algorithm>

namespace engine::sdl {

// Scancodes name the physical key, not the letter printed on it, so bindings stay in place when
// the keyboard layout changes.
Key keyFromScancode(SDL_Scancode code) {
    // Relies on Key::A to Key::Z being consecutive and in order, as SDL's are: SDL_SCANCODE_C is
    // two past A and gives Key::A + 2.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    // Key::Num1 to Key::Num9 must be consecutive too. SDL puts 0 after 9, so it has its own case
    // below.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    switch (code) {
        case SDL_SCANCODE_0: return Key::Num0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        // Both enter keys share one Key, so letting go of either sends a release for Key::Enter
        // even if the other is still down.
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the phone's back key
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_F1: return Key::F1;
        case SDL_SCANCODE_F2: return Key::F2;
        case SDL_SCANCODE_F3: return Key::F3;
        case SDL_SCANCODE_F11: return Key::F11;
        // Unmapped keys all look alike from here on; a receiver cannot tell one from another.
        default: return Key::Other;
    }
}

// Buttons without an engine counterpart, such as the guide button, give nullopt and so produce no
// event.
std::optional<PadButton> padButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return std::nullopt;
    }
}

// SDL reports triggers as axes alongside the sticks; toInputEvent tells them apart by the value
// returned here.
std::optional<PadAxis> padAxis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::RightTrigger;
        default: return std::nullopt;
    }
}

// Mouse input uses only `pixelScale`, touch only the window size. At a scale of 2, a mouse at x =
// 100 is reported at 200.
std::optional<InputEvent> toInputEvent(const SDL_Event& e, float pixelScale, float windowWidth, float windowHeight,
                                       int pad) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL sends further key-down events while a key is held; the last field marks them, so
            // a receiver can pick out the first press.
            return input::KeyEvent{keyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN, e.key.repeat != 0};
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;  // the finger events carry it
            return input::MouseMoveEvent{static_cast<float>(e.motion.x) * pixelScale,
                                         static_cast<float>(e.motion.y) * pixelScale,
                                         static_cast<float>(e.motion.xrel) * pixelScale,
                                         static_cast<float>(e.motion.yrel) * pixelScale};
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // As with motion, a tap would otherwise arrive both as a touch and as a click.
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            MouseButton button;
            // Other buttons, such as the side ones, produce no event.
            if (e.button.button == SDL_BUTTON_LEFT)
                button = MouseButton::Left;
            else if (e.button.button == SDL_BUTTON_RIGHT)
                button = MouseButton::Right;
            else if (e.button.button == SDL_BUTTON_MIDDLE)
                button = MouseButton::Middle;
            else
                return std::nullopt;
            return input::MouseButtonEvent{button, e.type == SDL_MOUSEBUTTONDOWN,
                                           static_cast<float>(e.button.x) * pixelScale,
                                           static_cast<float>(e.button.y) * pixelScale};
        }
        case SDL_MOUSEWHEEL: {
            // The precise value keeps fractions of a notch from smooth wheels and touchpads. SDL
            // negates the amount when the direction is flipped, so it is negated back: -1.5
            // flipped becomes 1.5.
            const float dy = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            return input::WheelEvent{dy};
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A mouse click is no finger: it must not bring the touch controls up.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            // The finger id ties the phases of one touch together. SDL gives positions as
            // fractions of the window: 0.25 across a width of 1920 is pixel 480.
            return input::TouchEvent{static_cast<std::int64_t>(e.tfinger.fingerId), phase, e.tfinger.x * windowWidth,
                                     e.tfinger.y * windowHeight};
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The event carries the slot the caller passed in; SDL's own device id in the event is
            // not read.
            if (auto b = padButton(e.cbutton.button))
                return input::PadButtonEvent{pad, *b, e.type == SDL_CONTROLLERBUTTONDOWN};
            return std::nullopt;
        case SDL_CONTROLLERAXISMOTION:
            if (auto a = padAxis(e.caxis.axis)) {
                // SDL's range runs from -32768 to 32767, so full negative divides to slightly
                // below -1 and the clamp brings it back.
                const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
                const bool trigger = *a == PadAxis::LeftTrigger || *a == PadAxis::RightTrigger;
                // A trigger rests at 0 and has no negative side, so anything below zero is
                // reported as 0.
                return input::PadAxisEvent{pad, *a, trigger ? std::max(v, 0.0f) : v};
            }
            return std::nullopt;
        case SDL_QUIT:
            return input::QuitEvent{};
        default:
            return std::nullopt;
    }
}

}  // namespace engine::sdl
