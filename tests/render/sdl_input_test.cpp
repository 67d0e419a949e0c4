// SDL events become engine input events: a table of cases.
#include "engine/render/gl/sdl_input.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// Starts from a zeroed event, so fields that a case doesn't set are 0. The type goes in through
// the union's common first member, which the key part shares.
SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// One table row. The event comes from a function, so it is built while its own test runs. The
// check receives the optional itself, which lets a row demand that an event is dropped as well as
// inspect one.
struct EventCase {
    const char* name;
    std::function<SDL_Event()> make;
    std::function<void(const std::optional<InputEvent>&)> check;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of EventCase. Without
// it, a failure would print the raw bytes of the row instead of its name.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

class SdlEvents : public ::testing::TestWithParam<EventCase> {};

// Runs once per row: builds the event, converts it, and passes the result to the row's own check.
// The final argument, 1, is the pad number that the PadButton row expects back.
TEST_P(SdlEvents, Convert) {
    const EventCase& c = GetParam();
    // A high-density window: pixels are twice the window units; the drawable is 800 x 600 pixels.
    c.check(sdl::toInputEvent(c.make(), 2.0f, 800.0f, 600.0f, 1));
}

// Gives the event as the wanted kind. For an empty or different event it records a failure and
// returns a default-made object, so the check can carry on without reading a value that isn't
// there. Otherwise the reference points into the argument and lasts only as long as that does.
template <class T>
const T& as(const std::optional<InputEvent>& e) {
    static const T none{};
    if (!e || !std::holds_alternative<T>(*e)) {
        ADD_FAILURE() << "wrong kind of event";
        return none;
    }
    return std::get<T>(*e);
}

// Each name becomes part of a test name, so it must be unique and made of letters, digits or
// underscores.
const EventCase eventCases[] = {
    {"LetterKeyDown", [] { return key(SDL_KEYDOWN, SDL_SCANCODE_W); },
     [](const auto& e) {
         EXPECT_EQ(as<input::KeyEvent>(e).key, Key::W);
         EXPECT_TRUE(as<input::KeyEvent>(e).down);
     }},
    {"DigitKeyUp", [] { return key(SDL_KEYUP, SDL_SCANCODE_3); },
     [](const auto& e) {
         EXPECT_EQ(as<input::KeyEvent>(e).key, Key::Num3);
         EXPECT_FALSE(as<input::KeyEvent>(e).down);
     }},
    {"ZeroKey", [] { return key(SDL_KEYDOWN, SDL_SCANCODE_0); },
     [](const auto& e) { EXPECT_EQ(as<input::KeyEvent>(e).key, Key::Num0); }},
    {"RepeatIsMarked", [] { return key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1); },
     [](const auto& e) { EXPECT_TRUE(as<input::KeyEvent>(e).repeat); }},
    {"PhoneBackKeyIsEscape", [] { return key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK); },
     [](const auto& e) { EXPECT_EQ(as<input::KeyEvent>(e).key, Key::Escape); }},
    {"UnboundKeyIsOther", [] { return key(SDL_KEYDOWN, SDL_SCANCODE_F7); },
     [](const auto& e) { EXPECT_EQ(as<input::KeyEvent>(e).key, Key::Other); }},
    {"MouseMotionInPixels",
     [] {
         SDL_Event e{};
         e.type = SDL_MOUSEMOTION;
         e.motion.x = 10;
         e.motion.y = 20;
         e.motion.xrel = -3;
         e.motion.yrel = 4;
         return e;
     },
     [](const auto& e) {
         // The pixel ratio of 2 applies to the position and the movement alike: 10 becomes 20 and
         // -3 becomes -6.
         const auto& m = as<input::MouseMoveEvent>(e);
         EXPECT_EQ(m.x, 20.0f);
         EXPECT_EQ(m.y, 40.0f);
         EXPECT_EQ(m.dx, -6.0f);
         EXPECT_EQ(m.dy, 8.0f);
     }},
    {"RightButton",
     [] {
         SDL_Event e{};
         e.type = SDL_MOUSEBUTTONDOWN;
         e.button.button = SDL_BUTTON_RIGHT;
         e.button.x = 5;
         e.button.y = 6;
         return e;
     },
     [](const auto& e) {
         EXPECT_EQ(as<input::MouseButtonEvent>(e).button, MouseButton::Right);
         EXPECT_EQ(as<input::MouseButtonEvent>(e).x, 10.0f);
     }},
    {"MouseMadeFromATouchIsDropped",
     [] {
         SDL_Event e{};
         e.type = SDL_MOUSEBUTTONDOWN;
         e.button.button = SDL_BUTTON_LEFT;
         // SDL marks mouse events it makes from touches with this id. The finger event arrives as
         // well, so keeping both would count one tap twice.
         e.button.which = SDL_TOUCH_MOUSEID;
         return e;
     },
     [](const auto& e) { EXPECT_FALSE(e.has_value()); }},
    {"FlippedWheel",
     [] {
         SDL_Event e{};
         e.type = SDL_MOUSEWHEEL;
         e.wheel.preciseY = 1.5f;
         // A flipped wheel reports its movement with the sign reversed, so 1.5 must come out as
         // -1.5, fraction included.
         e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
         return e;
     },
     [](const auto& e) { EXPECT_EQ(as<input::WheelEvent>(e).dy, -1.5f); }},
    {"TouchInPixels",
     [] {
         SDL_Event e{};
         e.type = SDL_FINGERUP;
         e.tfinger.fingerId = 42;
         // SDL gives finger positions as fractions of the window, so they are multiplied by the
         // drawable size and not by the pixel ratio: 0.25 * 800 = 200 and 0.5 * 600 = 300.
         e.tfinger.x = 0.25f;
         e.tfinger.y = 0.5f;
         return e;
     },
     [](const auto& e) {
         const auto& t = as<input::TouchEvent>(e);
         EXPECT_EQ(t.finger, 42);
         EXPECT_EQ(t.phase, TouchPhase::Ended);
         EXPECT_EQ(t.x, 200.0f);
         EXPECT_EQ(t.y, 300.0f);
     }},
    {"TouchMadeFromTheMouseIsDropped",
     [] {
         SDL_Event e{};
         e.type = SDL_FINGERDOWN;
         // The mirror of the mouse case: a touch that SDL made from the mouse is dropped, as the
         // mouse event already covers it.
         e.tfinger.touchId = SDL_MOUSE_TOUCHID;
         return e;
     },
     [](const auto& e) { EXPECT_FALSE(e.has_value()); }},
    {"PadButton",
     [] {
         SDL_Event e{};
         e.type = SDL_CONTROLLERBUTTONDOWN;
         e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
         return e;
     },
     [](const auto& e) {
         EXPECT_EQ(as<input::PadButtonEvent>(e).button, PadButton::DpadLeft);
         EXPECT_EQ(as<input::PadButtonEvent>(e).pad, 1);
     }},
    {"StickFullDown",
     [] {
         SDL_Event e{};
         e.type = SDL_CONTROLLERAXISMOTION;
         e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
         // The 16-bit range reaches one step further below zero than above it (32767), yet the
         // result must be exactly -1, not slightly beyond.
         e.caxis.value = -32768;
         return e;
     },
     [](const auto& e) { EXPECT_EQ(as<input::PadAxisEvent>(e).value, -1.0f); }},
    {"TriggerHalf",
     [] {
         SDL_Event e{};
         e.type = SDL_CONTROLLERAXISMOTION;
         e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
         // About half of 32767; the tolerance in the check allows for a divisor of either 32767 or
         // 32768.
         e.caxis.value = 16384;
         return e;
     },
     [](const auto& e) {
         EXPECT_EQ(as<input::PadAxisEvent>(e).axis, PadAxis::RightTrigger);
         EXPECT_NEAR(as<input::PadAxisEvent>(e).value, 0.5f, 1e-3f);
     }},
    {"Quit",
     [] {
         SDL_Event e{};
         // Quit carries nothing to compare, so its check only asks for the kind and ignores the
         // returned object.
         e.type = SDL_QUIT;
         return e;
     },
     [](const auto& e) { as<input::QuitEvent>(e); }},
};

INSTANTIATE_TEST_SUITE_P(Each, SdlEvents, ::testing::ValuesIn(eventCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
