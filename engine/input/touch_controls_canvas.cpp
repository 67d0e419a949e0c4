/*
 * Ties the touch controls to a widget's life and place in the interface: enabling and disabling it
 * report a canvas and set the cover test, while drawing and hits are forwarded to the input
 * system's controls.
 */
#include "engine/input/touch_controls_canvas.h"

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

TouchControls* TouchControlsCanvas::controls() const {
    InputSystem* input = InputSystem::of(world());
    return input ? &input->touchControls() : nullptr;
}

void TouchControlsCanvas::onEnable() {
    if (TouchControls* touch = controls()) {
        touch->canvasShown();
        touch->setCover(this);
        showing_ = true;
    }
}

void TouchControlsCanvas::onDisable() {
    // Only an enable that found the controls is undone, so canvasShown and canvasHidden stay
    // paired.
    if (!showing_) return;
    showing_ = false;
    if (TouchControls* touch = controls()) {
        // Another canvas may have become the cover since, and its registration must stay.
        if (touch->cover() == this) touch->setCover(nullptr);
        touch->canvasHidden();
    }
}

void TouchControlsCanvas::draw(DrawList2D& list, const UiDrawContext&) const {
    if (const TouchControls* touch = controls()) touch->draw(list);
}

bool TouchControlsCanvas::hits(Vec2 point) const {
    const TouchControls* touch = controls();
    return touch && touch->hitTest(point) != nullptr;
}

bool TouchControlsCanvas::coversControlsAt(Vec2 point) const {
    const UiWidget* top = topmostWidgetAt(world(), point);
    return top && top != this;
}

}  // namespace engine
