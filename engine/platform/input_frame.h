#pragma once
// The input events of the current frame. The platform (window, game pads) or a script fills
// it before the world steps; systems read it in their beginFrame; it is cleared after the frame.
#include <vector>

#include "engine/platform/input_event.h"

namespace engine {

struct InputFrame {
    std::vector<InputEvent> events;
    void clear() { events.clear(); }
};

}  // namespace engine
