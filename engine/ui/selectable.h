/*
 * Base for pressable controls. Pointer events only record pressed_; updateWidget later turns that
 * and interactable into a tint. Since pressed_ is private, a derived class that overrides
 * pointerDown, pointerUp or onDisable must call the version here to keep it right.
 */
#pragma once
// What every control shares: an interactable flag, and the tint it gives the pictures and
// texts on its own object (normal, pressed, switched off).
#include "engine/ui/ui_widget.h"

namespace engine {

class Selectable : public UiWidget {
public:
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void setInteractable(bool on) { interactable = on; }
    bool isPressed() const { return pressed_; }

    bool takesPress() const override { return true; }
    bool interactive() const override { return interactable; }
    void pointerDown(const PointerEvent&) override { pressed_ = true; }
    void pointerUp(const PointerEvent&) override { pressed_ = false; }
    void updateWidget(float unscaledDeltaTime) override;

    // T must derive from Selectable. A pointer to an inherited member has the type of the base's
    // member, so the casts turn it into a member of T for the builder.
    template <class T>
    static void describeSelectable(TypeBuilder<T>& type) {
        describeWidget(type);
        type.field("interactable", static_cast<bool T::*>(&Selectable::interactable))
            .field("normalColor", static_cast<Color T::*>(&Selectable::normalColor))
            .field("pressedColor", static_cast<Color T::*>(&Selectable::pressedColor))
            .field("disabledColor", static_cast<Color T::*>(&Selectable::disabledColor));
        type.operation("SetInteractable", static_cast<void (T::*)(bool)>(&Selectable::setInteractable));
    }

protected:
    // A control disabled in mid-press would otherwise still count as pressed when it is enabled
    // again.
    void onDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
