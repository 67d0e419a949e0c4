#pragma once
// A world with the input system, fed one frame of events at a time.
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/platform/input_frame.h"
#include "game/player/player_bindings.h"

namespace input_test {

using namespace engine;

struct InputWorld {
    World world;
    InputFrame frame;
    InputSystem input{world, frame, game::playerInputBindings()};

    // The controls shown, as on a phone.
    InputWorld() {
        input.touchControls().canvasShown();
        input.touchControls().setShow(TouchControlsShow::Always);
    }

    const InputRig& rig() const { return input.rig(); }
    void step(std::vector<InputEvent> events = {}, double seconds = 1.0 / 60.0) {
        frame.events = std::move(events);
        world.step(seconds);
        frame.clear();
    }
    // The centre of a touch control, in pixels of the current screen.
    Vec2 centerOf(std::string_view control) const {
        const TouchControl* c = input.touchControls().find(control);
        return {c->layout.center.x * static_cast<float>(world.screen().width),
                c->layout.center.y * static_cast<float>(world.screen().height)};
    }
    InputEvent touch(std::int64_t finger, TouchPhase phase, Vec2 at) const {
        return input::TouchEvent{finger, phase, at.x, at.y};
    }
};

inline InputRig gameRig() { return makeInputRig(game::playerInputBindings()); }
inline const std::vector<TouchControlDeclaration>& gameTouchControls() { return game::playerInputBindings().touchControls; }

inline InputEvent key(Key k, bool down) { return input::KeyEvent{k, down}; }
inline InputEvent mouse(MouseButton b, bool down, Vec2 at = {5, 5}) { return input::MouseButtonEvent{b, down, at.x, at.y}; }
inline InputEvent padButton(PadButton b, bool down) { return input::PadButtonEvent{0, b, down}; }
inline InputEvent padAxis(PadAxis a, float v) { return input::PadAxisEvent{0, a, v}; }

}  // namespace input_test
