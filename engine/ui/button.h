#pragma once
// A push button: a press and release over it while interactable runs onClick.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent onClick;

    // What a click does, for code and for bindings.
    void click();

    void pointerClick(const PointerEvent&) override { click(); }

    static void describe(TypeBuilder<Button>& type);
};

}  // namespace engine
