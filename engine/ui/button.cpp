/*
 * Runs onClick for a click from the pointer or from code, but only while the button is
 * interactable, active and enabled.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::click() {
    if (interactable && isActiveAndEnabled()) onClick.invoke();
}

void Button::describe(TypeBuilder<Button>& type) {
    describeSelectable(type);
    type.field("onClick", &Button::onClick).operation("Click", &Button::click);
}

}  // namespace engine
