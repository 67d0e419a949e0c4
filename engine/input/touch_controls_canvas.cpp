#include "engine/input/touch_controls_canvas.h"

#include "engine/input/input_system.h"

namespace engine {

void TouchControlsCanvas::onEnable() {
    if (InputSystem* input = InputSystem::of(world())) {
        input->touchControls().canvasShown();
        showing_ = true;
    }
}

void TouchControlsCanvas::onDisable() {
    if (!showing_) return;
    showing_ = false;
    if (InputSystem* input = InputSystem::of(world())) input->touchControls().canvasHidden();
}

}  // namespace engine
