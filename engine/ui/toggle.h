#pragma once
// An on/off switch, alone or in a group where at most one is on. onValueChanged receives the
// new state, and runs only on a change, whether from a click or from code.
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    bool isOn = true;
    Ref<ToggleGroup> group;
    Ref<SceneObject> checkmark;   // shown while on
    Ref<SceneObject> offGraphic;  // shown while off
    UiEvent onValueChanged;

    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void setGroup(ToggleGroup* group);

    void pointerClick(const PointerEvent&) override;
    void updateWidget(float unscaledDeltaTime) override;

    static void describe(TypeBuilder<Toggle>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class ToggleGroup;
    void apply(bool on, bool notify);
    void showState();
};

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The toggles of the group that are on and enabled.
    std::vector<Toggle*> activeToggles() const;
    bool anyTogglesOn() const { return !activeToggles().empty(); }
    void setAllTogglesOff();

    static void describe(TypeBuilder<ToggleGroup>& type);

private:
    friend class Toggle;
    void add(Toggle& toggle);
    void remove(Toggle& toggle);
    void turnedOn(Toggle& toggle);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
