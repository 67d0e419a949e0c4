/*
 * Feeds made-up keyboard, mouse, pad and touch events into a game input world and checks the named
 * buttons and axes that its rig reports. Two tables cover the plain one-source mappings: a row
 * builds its events from a fresh world, the world takes them in as one frame through step(), and
 * the rig is then read by name. The later tests cover what a single row can't show, such as two
 * sources on one button, lost focus, a finger that leaves its control and names that are not set
 * up. Button edges and mouse motion belong to a single frame, so the number of step() calls before
 * a check is part of the test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "input_fixture.h"

namespace input_test {
namespace {

// One source and the button names it must drive together; the left mouse button, for instance,
// gives both Fire and Fire1. The events are built by functions because a touch position comes from
// centerOf() on the world under test, and that world doesn't exist yet when the table is filled.
struct ButtonCase {
    const char* label;
    std::function<std::vector<InputEvent>(const InputWorld&)> press;
    std::function<std::vector<InputEvent>(const InputWorld&)> release;
    std::vector<std::string_view> buttons;
};

std::vector<InputEvent> keyEvents(Key k, bool down) { return {key(k, down)}; }

TEST(RigMapping, EverySourcePressesItsButtonWithEdgesOverFrames) {
    // Began and Ended both use finger 7, so the release ends the same touch that the press
    // started. The lambda keeps a string_view, which works because the names passed in are string
    // literals.
    const auto touchAt = [](std::string_view control, TouchPhase phase) {
        return [control, phase](const InputWorld& w) { return std::vector<InputEvent>{w.touch(7, phase, w.centerOf(control))}; };
    };
    // The key is captured by value because the two functions are called long after this helper has
    // returned.
    const auto keyCase = [](const char* label, Key k, std::string_view button) {
        return ButtonCase{label, [k](const InputWorld&) { return keyEvents(k, true); },
                          [k](const InputWorld&) { return keyEvents(k, false); }, {button}};
    };
    const auto padCase = [](const char* label, PadButton b, std::string_view button) {
        return ButtonCase{label, [b](const InputWorld&) { return std::vector<InputEvent>{padButton(b, true)}; },
                          [b](const InputWorld&) { return std::vector<InputEvent>{padButton(b, false)}; }, {button}};
    };
    // Several sources may name the same button, as W and the up arrow do for Forward; they can't
    // disturb each other because each row runs in its own world. The last row presses the same
    // left mouse button that drives Fire, but on the Jump control, so it expects Jump, and the
    // check at the end of the loop expects Fire not to be held.
    const std::vector<ButtonCase> cases = {
        keyCase("W", Key::W, "Forward"),
        keyCase("arrow up", Key::Up, "Forward"),
        keyCase("A", Key::A, "Left"),
        keyCase("S", Key::S, "Back"),
        keyCase("D", Key::D, "Right"),
        keyCase("R", Key::R, "Reload"),
        keyCase("Space", Key::Space, "Jump"),
        keyCase("C", Key::C, "Crouch"),
        keyCase("Z", Key::Z, "Prone"),
        keyCase("Shift", Key::LeftShift, "Sprint"),
        keyCase("E", Key::E, "Use"),
        keyCase("G", Key::G, "Throw Grenade"),
        keyCase("1", Key::Num1, "Select Weapon 1"),
        keyCase("3", Key::Num3, "Select Weapon 3"),
        keyCase("Q", Key::Q, "Select Next Weapon"),
        keyCase("F", Key::F, "Toggle Flashlight"),
        keyCase("Escape", Key::Escape, "Pause"),
        {"left mouse button", [](const InputWorld&) { return std::vector<InputEvent>{mouse(MouseButton::Left, true)}; },
         [](const InputWorld&) { return std::vector<InputEvent>{mouse(MouseButton::Left, false)}; }, {"Fire", "Fire1"}},
        {"right mouse button", [](const InputWorld&) { return std::vector<InputEvent>{mouse(MouseButton::Right, true)}; },
         [](const InputWorld&) { return std::vector<InputEvent>{mouse(MouseButton::Right, false)}; }, {"Zoom"}},
        padCase("pad A", PadButton::A, "Jump"),
        padCase("pad X", PadButton::X, "Reload"),
        padCase("pad Start", PadButton::Start, "Pause"),
        {"touch Fire", touchAt("Fire", TouchPhase::Began), touchAt("Fire", TouchPhase::Ended), {"Fire", "Fire1"}},
        {"touch Zoom", touchAt("Zoom", TouchPhase::Began), touchAt("Zoom", TouchPhase::Ended), {"Zoom"}},
        {"touch Grenade", touchAt("Grenade", TouchPhase::Began), touchAt("Grenade", TouchPhase::Ended), {"Throw Grenade"}},
        {"touch Reload", touchAt("Reload", TouchPhase::Began), touchAt("Reload", TouchPhase::Ended), {"Reload"}},
        {"touch Pause", touchAt("Pause", TouchPhase::Began), touchAt("Pause", TouchPhase::Ended), {"Pause"}},
        {"mouse click on the Jump control",
         [](const InputWorld& w) { return std::vector<InputEvent>{mouse(MouseButton::Left, true, w.centerOf("Jump"))}; },
         [](const InputWorld& w) { return std::vector<InputEvent>{mouse(MouseButton::Left, false, w.centerOf("Jump"))}; },
         {"Jump"}},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new world for each row keeps held buttons and edges from leaking into the next one.
        InputWorld w;
        w.step(c.press(w));
        for (std::string_view b : c.buttons) {
            EXPECT_TRUE(w.rig().getButton(b)) << b;
            EXPECT_TRUE(w.rig().getButtonDown(b)) << b;
            EXPECT_FALSE(w.rig().getButtonUp(b)) << b;
        }
        // A frame without events: the button stays held because nothing released it, while the
        // down edge has to be gone after its one frame.
        w.step();
        for (std::string_view b : c.buttons) {
            EXPECT_TRUE(w.rig().getButton(b)) << b;
            EXPECT_FALSE(w.rig().getButtonDown(b)) << b;
        }
        // The release frame reports the up edge and already reads as not held, so code that polls
        // getButton() stops in the same frame that getButtonUp() fires.
        w.step(c.release(w));
        for (std::string_view b : c.buttons) {
            EXPECT_FALSE(w.rig().getButton(b)) << b;
            EXPECT_FALSE(w.rig().getButtonDown(b)) << b;
            EXPECT_TRUE(w.rig().getButtonUp(b)) << b;
        }
        // One more empty frame shows that the up edge, like the down edge, lasts a single frame.
        w.step();
        for (std::string_view b : c.buttons) EXPECT_FALSE(w.rig().getButtonUp(b)) << b;
        // Nothing else went down along the way.
        for (std::string_view other : {"Fire", "Jump", "Pause", "Forward"})
            if (std::find(c.buttons.begin(), c.buttons.end(), other) == c.buttons.end()) {
                // Read in the frame after the release, so this finds a sampled name that is still
                // held at the end of the row. Names the row drives itself are skipped, since they
                // have been checked above.
                EXPECT_FALSE(w.rig().getButton(other)) << other;
            }
    }
}

// Events fed in one frame and the value one axis must then have. The raw value is compared, so the
// expected numbers don't depend on smoothing or on the length of a frame.
struct AxisCase {
    const char* label;
    std::function<std::vector<InputEvent>(const InputWorld&)> events;
    std::string_view axis;
    float raw;
};

TEST(RigMapping, SourcesDriveNamedAxes) {
    // At 0.1 axis units per pixel this drag must read as 7.2, the same scale the mouse rows use,
    // where 10 pixels give 1.0.
    const float lookPadDrag = 72.0f;  // pixels: a tenth of the 720-pixel screen
    // Signs follow "up is positive": moving the mouse down 10 pixels gives -1.0, and a pad stick
    // at LeftY -1 gives +1.0. The two dead zone rows fit a zone of 0.1 with the rest stretched
    // linearly to the full range: 0.08 reads as 0, and 0.55 becomes (0.55 - 0.1) / 0.9 = 0.5.
    // Without the stretch, the stick would jump from 0 to 0.1 at the edge of the zone.
    const std::vector<AxisCase> cases = {
        {"mouse right", [](const InputWorld&) { return std::vector<InputEvent>{input::MouseMoveEvent{0, 0, 10, 0}}; },
         "Mouse X", 1.0f},
        {"mouse down is negative", [](const InputWorld&) { return std::vector<InputEvent>{input::MouseMoveEvent{0, 0, 0, 10}}; },
         "Mouse Y", -1.0f},
        {"motion adds up in a frame",
         [](const InputWorld&) {
             // 4 + 6 = 10 pixels, which reads as 1.0. Keeping only the last event of the frame
             // would give 0.6.
             return std::vector<InputEvent>{input::MouseMoveEvent{0, 0, 4, 0}, input::MouseMoveEvent{0, 0, 6, 0}};
         },
         "Mouse X", 1.0f},
        {"wheel notch", [](const InputWorld&) { return std::vector<InputEvent>{input::WheelEvent{1}}; },
         "Mouse Scroll Wheel", 0.1f},
        {"pad left stick x", [](const InputWorld&) { return std::vector<InputEvent>{padAxis(PadAxis::LeftX, 1)}; },
         "Joystick Move X", 1.0f},
        {"pad stick pushed up", [](const InputWorld&) { return std::vector<InputEvent>{padAxis(PadAxis::LeftY, -1)}; },
         "Joystick Move Y", 1.0f},
        {"pad stick inside the dead zone", [](const InputWorld&) { return std::vector<InputEvent>{padAxis(PadAxis::LeftX, 0.08f)}; },
         "Joystick Move X", 0.0f},
        {"pad stick rescaled past the dead zone",
         [](const InputWorld&) { return std::vector<InputEvent>{padAxis(PadAxis::RightX, 0.55f)}; }, "Joystick Look X", 0.5f},
        {"pad right trigger", [](const InputWorld&) { return std::vector<InputEvent>{padAxis(PadAxis::RightTrigger, 1)}; },
         "Xbox R Trigger", 1.0f},
        {"pad left trigger", [](const InputWorld&) { return std::vector<InputEvent>{padAxis(PadAxis::LeftTrigger, 1)}; },
         "Xbox L Trigger", 1.0f},
        {"d-pad right", [](const InputWorld&) { return std::vector<InputEvent>{padButton(PadButton::DpadRight, true)}; },
         "Xbox Dpad X", 1.0f},
        {"d-pad down", [](const InputWorld&) { return std::vector<InputEvent>{padButton(PadButton::DpadDown, true)}; },
         "Xbox Dpad Y", -1.0f},
        {"touch stick pushed to the rim on the right",
         [](const InputWorld& w) {
             // The radius is 129.6 pixels and the finger goes 1.5 times as far, 194.4 pixels, so
             // the expected 1.0 also shows that the value is capped at the rim.
             const float radius = 0.36f * 720 / 2;
             return std::vector<InputEvent>{w.touch(3, TouchPhase::Began, w.centerOf("Move")),
                                            w.touch(3, TouchPhase::Moved, w.centerOf("Move") + Vec2{radius * 1.5f, 0})};
         },
         "Joystick Move X", 1.0f},
        {"touch stick half way up",
         [](const InputWorld& w) {
             // The finger lands 64.8 pixels above the centre and never moves, yet the axis must
             // read 0.5. The stick is therefore measured from the centre of the control and not
             // from where the finger first touched.
             const float radius = 0.36f * 720 / 2;
             return std::vector<InputEvent>{w.touch(3, TouchPhase::Began, w.centerOf("Move") - Vec2{0, radius * 0.5f})};
         },
         "Joystick Move Y", 0.5f},
        {"look pad drag",
         [lookPadDrag](const InputWorld& w) {
             // Starts 100 pixels left of the centre and ends 28 pixels left of it, yet the axis
             // reads +7.2. The look pad reports how far the finger moved, not where it is, and
             // landing off centre adds nothing.
             const Vec2 start = w.centerOf("Look") + Vec2{-100, 0};
             return std::vector<InputEvent>{w.touch(4, TouchPhase::Began, start),
                                            w.touch(4, TouchPhase::Moved, start + Vec2{lookPadDrag, 0})};
         },
         "Mouse X", 7.2f},
    };
    for (const AxisCase& c : cases) {
        SCOPED_TRACE(c.label);
        InputWorld w;
        w.step(c.events(w));
        EXPECT_NEAR(w.rig().getAxisRaw(c.axis), c.raw, 1e-4f);
    }
}

// Mouse motion is an amount per frame and falls back to exactly 0 in a frame without events. A pad
// stick sends an event when it changes, so its last value has to stand until another one comes.
TEST(RigMapping, DeltaAxesLastOneFrameAndSticksHold) {
    InputWorld w;
    w.step({input::MouseMoveEvent{0, 0, 10, 0}, padAxis(PadAxis::LeftX, 1)});
    w.step();
    EXPECT_EQ(w.rig().getAxisRaw("Mouse X"), 0.0f);
    EXPECT_EQ(w.rig().getAxisRaw("Joystick Move X"), 1.0f);
}

// Forward is bound to both W and the up arrow. Letting go of W must give neither a release nor an
// up edge while the arrow is still down; the edge comes only with the last holder. A plain on/off
// flag would drop the button at the first release.
TEST(RigMapping, TwoHoldersKeepAButtonHeldUntilBothLetGo) {
    InputWorld w;
    w.step({key(Key::W, true), key(Key::Up, true)});
    w.step({key(Key::W, false)});
    EXPECT_TRUE(w.rig().getButton("Forward"));
    EXPECT_FALSE(w.rig().getButtonUp("Forward"));
    w.step({key(Key::Up, false)});
    EXPECT_TRUE(w.rig().getButtonUp("Forward"));
}

// A quick tap can begin and end between two frames. Comparing the held state at the end of each
// frame would see "not held" twice and lose the tap, so the edges have to come from the events
// themselves.
TEST(RigMapping, PressAndReleaseInOneFrameReportsBothEdges) {
    InputWorld w;
    w.step({key(Key::Space, true), key(Key::Space, false)});
    EXPECT_TRUE(w.rig().getButtonDown("Jump"));
    EXPECT_TRUE(w.rig().getButtonUp("Jump"));
    EXPECT_FALSE(w.rig().getButton("Jump"));
}

// The second true in the KeyEvent marks it as a repeat, which must not give a new down edge for a
// key that is already held.
TEST(RigMapping, KeyRepeatAndDoubleReleaseChangeNothing) {
    InputWorld w;
    w.step({key(Key::R, true)});
    w.step({input::KeyEvent{Key::R, true, true}});
    EXPECT_FALSE(w.rig().getButtonDown("Reload"));
    // The second release has no matching press. If holders were counted down to -1 here, the next
    // press would only bring the count back to 0 and Reload would not go down.
    w.step({key(Key::R, false), key(Key::R, false)});
    EXPECT_TRUE(w.rig().getButtonUp("Reload"));
    w.step({key(Key::R, true)});
    EXPECT_TRUE(w.rig().getButtonDown("Reload"));
}

// Once focus is gone the matching releases may never arrive, so the focus event itself has to let
// go of a key, a mouse button and a finger. They end with a normal up edge, so code waiting for
// getButtonUp() still hears of it.
TEST(RigMapping, LosingFocusLetsGoOfKeysMouseAndFingers) {
    InputWorld w;
    w.step({key(Key::LeftShift, true), mouse(MouseButton::Right, true), w.touch(1, TouchPhase::Began, w.centerOf("Fire"))});
    w.step({input::FocusEvent{false}});
    for (std::string_view b : {"Sprint", "Zoom", "Fire"}) {
        EXPECT_FALSE(w.rig().getButton(b)) << b;
        EXPECT_TRUE(w.rig().getButtonUp(b)) << b;
    }
    // The key coming back up later is harmless, and it can go down again.
    w.step({key(Key::LeftShift, false)});
    w.step({key(Key::LeftShift, true)});
    EXPECT_TRUE(w.rig().getButtonDown("Sprint"));
}

// Asks for the key itself and not for the Pause button it also drives. Key edges follow the same
// one-frame pattern as button edges.
TEST(RigMapping, BackKeyIsReadableAsAKey) {
    InputWorld w;
    w.step({key(Key::Escape, true)});
    EXPECT_TRUE(w.rig().getKeyDown(Key::Escape));
    w.step({key(Key::Escape, false)});
    EXPECT_TRUE(w.rig().getKeyUp(Key::Escape));
    EXPECT_FALSE(w.rig().getKey(Key::Escape));
}

// A left press that lands on a touch control belongs to that control until it is released, so the
// Fire binding must see neither the press nor the release.
TEST(RigMapping, MouseOnAControlWorksItAndNotTheMouseBindings) {
    InputWorld w;
    const Vec2 lookStart = w.centerOf("Look") + Vec2{-100, 0};
    w.step({mouse(MouseButton::Left, true, lookStart)});
    EXPECT_FALSE(w.rig().getButton("Fire"));
    // Dragging the look pad with the mouse counts once, as the pad.
    w.step({input::MouseMoveEvent{lookStart.x + 72, lookStart.y, 72, 0}});
    // The 72 pixels could reach this axis twice, as mouse motion and as a drag on the pad. Either
    // one alone gives 7.2; both together would give 14.4.
    EXPECT_NEAR(w.rig().getAxisRaw("Mouse X"), 7.2f, 1e-4f);
    w.step({mouse(MouseButton::Left, false, lookStart)});
    EXPECT_FALSE(w.rig().getButtonUp("Fire"));
    // Away from every control the click fires.
    w.step({mouse(MouseButton::Left, true, {5, 5})});
    EXPECT_TRUE(w.rig().getButtonDown("Fire"));
}

TEST(RigMapping, HiddenTouchControlsTakeNoFingers) {
    InputWorld w;
    w.input.touchControls().setShow(TouchControlsShow::Never);
    w.step({w.touch(1, TouchPhase::Began, w.centerOf("Fire"))});
    EXPECT_FALSE(w.rig().getButton("Fire"));
    // A finger released by hiding leaves nothing held.
    w.input.touchControls().setShow(TouchControlsShow::Always);
    // The controls have to be shown again first, or this finger would not take hold of Jump and
    // the check below would prove nothing.
    w.step({w.touch(2, TouchPhase::Began, w.centerOf("Jump"))});
    // Called between frames and with no Ended event for finger 2, so hiding the canvas has to
    // release the button by itself.
    w.input.touchControls().canvasHidden();
    w.step();
    EXPECT_FALSE(w.rig().getButton("Jump"));
}

// A finger is tied to a control when it lands, and its later positions go to that control wherever
// they are. Fire would otherwise go off whenever a thumb slid across it while steering.
TEST(RigMapping, FingerStaysWithItsControlAndStickRecentresOnLift) {
    InputWorld w;
    const Vec2 move = w.centerOf("Move");
    w.step({w.touch(5, TouchPhase::Began, move)});
    // Sliding off the stick still steers it; over the Fire button it does not fire.
    w.step({w.touch(5, TouchPhase::Moved, w.centerOf("Fire"))});
    EXPECT_FALSE(w.rig().getButton("Fire"));
    EXPECT_NEAR(w.rig().getAxisRaw("Joystick Move X"), 1.0f, 1e-3f);
    w.step({w.touch(5, TouchPhase::Ended, w.centerOf("Fire"))});
    EXPECT_EQ(w.rig().getAxisRaw("Joystick Move X"), 0.0f);
}

// The capture starts after the world is built, so it holds only what these reads log. Four reads
// of two unknown names give two messages: the warning is kept per name, and getButton() and
// getButtonDown() share it, as do getAxis() and getAxisRaw(). A misspelt name polled each frame
// therefore can't flood the log.
TEST(RigMapping, UnknownNamesReadAsNothingAndAreLoggedOnce) {
    InputWorld w;
    LogCapture log;
    EXPECT_FALSE(w.rig().getButton("Fier"));
    EXPECT_FALSE(w.rig().getButtonDown("Fier"));
    EXPECT_EQ(w.rig().getAxis("Mouse Z"), 0.0f);
    EXPECT_EQ(w.rig().getAxisRaw("Mouse Z"), 0.0f);
    EXPECT_EQ(log.count("Input button \"Fier\" is not set up in the input rig"), 1u);
    EXPECT_EQ(log.count("Input axis \"Mouse Z\" is not set up in the input rig"), 1u);
    EXPECT_EQ(log.entries().size(), 2u);
}

// A name missing from the rig does not stop the game: it reads as false or zero and is logged
// once. This list turns such a gap into a failing test, so a renamed binding has to be changed
// here too.
TEST(RigMapping, StandardRigCarriesEveryNameTheGameReads) {
    const InputRig rig = gameRig();
    for (const char* name :
         {"Left", "Right", "Forward", "Back", "Sprint", "Fire", "Fire1", "Zoom", "Reload", "Fire Mode", "Jump", "Crouch",
          "Prone", "Lean Left", "Lean Right", "Toggle Camera", "Throw Grenade", "Melee Attack", "Toggle Flashlight",
          "Holster Weapon", "Drop Weapon", "Bullet Time", "Toggle Deadzone Aiming", "Help", "Main Menu", "Pause",
          "Select Next Weapon", "Select Previous Weapon", "Select Next Grenade"})
        EXPECT_TRUE(rig.hasButton(name)) << name;
    for (const char* name : {"Joystick Move X", "Joystick Move Y", "Joystick Look X", "Joystick Look Y", "Mouse X",
                             "Mouse Y", "Mouse Scroll Wheel", "Xbox R Trigger", "Xbox L Trigger", "Xbox Dpad X",
                             "Xbox Dpad Y"})
        EXPECT_TRUE(rig.hasAxis(name)) << name;
}

// rigOf() gives a usable rig even when of() returns null, so game code can read input without
// checking for a system. Building an InputSystem on the world is enough to make rigOf() return
// that system's own rig.
TEST(RigMapping, WorldWithoutInputSystemReadsAnIdleRig) {
    World world;
    EXPECT_EQ(InputSystem::of(world), nullptr);
    EXPECT_FALSE(InputSystem::rigOf(world).getButton("Fire"));
    InputFrame frame;
    InputSystem input(world, frame, game::playerInputBindings());
    EXPECT_EQ(&InputSystem::rigOf(world), &input.rig());
}

}  // namespace
}  // namespace input_test
