/*
 * Switches toggles and keeps a group to one that is on. Setters and clicks all pass through apply,
 * which stores the state, shows it, lets the group switch the others off and only then runs the
 * toggle's own event. The old toggle's "off" event therefore comes before the newcomer's "on"
 * event. Toggles join their group when enabled and leave when disabled, so the group counts
 * enabled ones only.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {

void Toggle::setIsOn(bool on) { apply(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { apply(on, false); }

void Toggle::apply(bool on, bool notify) {
    if (on == isOn) return;
    ToggleGroup* g = group.get();
    // A group that must keep one on refuses to switch off its last one (code may still force it).
    if (!on && notify && g && !g->allowSwitchOff) {
        // Needs `notify`, so a click or setIsOn(false) is refused here while
        // setIsOnWithoutNotify(false) goes through.
        const auto onNow = g->activeToggles();
        if (onNow.size() == 1 && onNow.front() == this) return;
    }
    isOn = on;
    showState();
    if (isOn && g) g->turnedOn(*this);
    if (notify) onValueChanged.invoke(isOn);
}

void Toggle::setGroup(ToggleGroup* newGroup) {
    // Leaves the old group first. A toggle that is not active is not added now; onEnable does it
    // later.
    if (ToggleGroup* old = group.get()) old->remove(*this);
    group = newGroup;
    if (newGroup && isActiveAndEnabled()) newGroup->add(*this);
}

void Toggle::pointerClick(const PointerEvent&) {
    if (interactable) setIsOn(!isOn);
}

void Toggle::showState() {
    if (SceneObject* c = checkmark.get(); c && c->activeSelf() != isOn) c->setActive(isOn);
    if (SceneObject* o = offGraphic.get(); o && o->activeSelf() == isOn) o->setActive(!isOn);
}

void Toggle::updateWidget(float dt) {
    Selectable::updateWidget(dt);
    // Repeated each update because ToggleGroup::add writes isOn directly, without apply.
    showState();
}

void Toggle::onEnable() {
    if (ToggleGroup* g = group.get()) g->add(*this);
}

void Toggle::onDisable() {
    Selectable::onDisable();
    if (ToggleGroup* g = group.get()) g->remove(*this);
}

void Toggle::describe(TypeBuilder<Toggle>& type) {
    describeSelectable(type);
    type.field("isOn", &Toggle::isOn)
        .field("group", &Toggle::group)
        .field("checkmark", &Toggle::checkmark)
        .field("offGraphic", &Toggle::offGraphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .operation("SetIsOn", &Toggle::setIsOn);
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& r : toggles_)
        if (Toggle* t = r.get(); t && t->isOn) out.push_back(t);
    return out;
}

void ToggleGroup::setAllTogglesOff() {
    const bool keep = allowSwitchOff;
    // Without this, apply would refuse to switch off the last one. The handlers run while it is
    // raised.
    allowSwitchOff = true;
    for (Toggle* t : activeToggles()) t->setIsOn(false);
    allowSwitchOff = keep;
}

// Adding twice is harmless. The loser of a tie is switched off without an event.
void ToggleGroup::add(Toggle& toggle) {
    if (std::none_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return r.get() == &toggle; }))
        toggles_.emplace_back(&toggle);
    // A second toggle that joins switched on gives way to the one already on.
    if (toggle.isOn && activeToggles().size() > 1) toggle.isOn = false;
}

void ToggleGroup::remove(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.get() == &toggle; });
}

void ToggleGroup::turnedOn(Toggle& toggle) {
    // A newcomer that is disabled is not in toggles_, so the old toggle would look like the
    // group's last one and refuse to go off if the flag were not raised.
    for (Toggle* t : activeToggles())
        if (t != &toggle) {
            const bool keep = allowSwitchOff;
            allowSwitchOff = true;  // the newcomer takes over; the old one goes off with its event
            t->setIsOn(false);
            allowSwitchOff = keep;
        }
}

void ToggleGroup::describe(TypeBuilder<ToggleGroup>& type) {
    type.field("allowSwitchOff", &ToggleGroup::allowSwitchOff).operation("SetAllTogglesOff", &ToggleGroup::setAllTogglesOff);
}

}  // namespace engine
