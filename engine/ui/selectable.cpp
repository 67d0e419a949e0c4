/*
 * Chooses one tint from the control's state, with disabled ahead of pressed, and writes it to the
 * other widgets on the same object.
 */
#include "engine/ui/selectable.h"

#include "engine/core/scene_object.h"

namespace engine {

void Selectable::updateWidget(float) {
    const Color tint = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
    for (UiWidget* w : object().getComponents<UiWidget>())
        if (w != this) w->stateTint = tint;
}

}  // namespace engine
