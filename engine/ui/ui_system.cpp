/*
 * Lays out the canvases, updates their widgets and routes mouse and touch input to them.
 * beginFrame turns queued events into presses, moves, releases and wheel steps; layout then
 * updates the widgets and places them. A hit test walks the canvases from the top down, and
 * handlerFor climbs from the widget hit to the one that takes the action. What a press found is
 * kept in pointers_ until its release, so later moves go to the same widget wherever the pointer
 * is.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/list_layout.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"

namespace engine {

// The mouse's key in pointers_, which it shares with touches keyed by finger.
constexpr long long kMouse = -1;

void registerUiTypes() {
    registerType<RectTransform>("RectTransform");
    registerType<Canvas>("Canvas");
    registerType<Text>("Text");
    registerType<UiImage>("UiImage");
    registerType<Button>("Button");
    registerType<ToggleGroup>("ToggleGroup");
    registerType<Toggle>("Toggle");
    registerType<Slider>("Slider");
    registerType<ProgressBar>("ProgressBar");
    registerType<Dropdown>("Dropdown");
    registerType<ScrollView>("ScrollView");
    registerType<ListLayout>("ListLayout");
}

std::vector<Canvas*> drawnCanvases(const World& world) {
    std::vector<Canvas*> found;
    for (Canvas* c : world.findComponents<Canvas>()) {
        if (!c->isActiveAndEnabled()) continue;
        // A canvas inside another is laid out and drawn as part of it.
        const SceneObject* parent = c->object().parent();
        // The search starts at the parent, so a canvas does not find itself and count as nested.
        if (parent && parent->getComponentInParent<Canvas>()) continue;
        found.push_back(c);
    }
    // A stable sort keeps canvases of equal sortOrder in the order they were found. Hit tests walk
    // this list backwards, so the later of two equals wins.
    std::stable_sort(found.begin(), found.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return found;
}

UiWidget* topmostWidgetAt(const World& world, Vec2 point) {
    const std::vector<Canvas*> all = drawnCanvases(world);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->blocksRaycasts)
            if (UiWidget* w = (*it)->raycast(point)) return w;
    return nullptr;
}

// Canvases tell the world's service when they come on or go off; a system the world does not
// hand out hears nothing, so it searches every time.
void UiSystem::collectCanvases(World& world) {
    const bool told = world.service<UiSystem>() == this;
    if (told && !canvasesDirty_) return;
    canvases_.clear();
    // Kept as references, so a canvas destroyed before the next search reads as null and is
    // skipped.
    for (Canvas* c : drawnCanvases(world)) canvases_.emplace_back(c);
    canvasesDirty_ = false;
}

void UiSystem::layoutCanvases(World& world) {
    for (const Ref<Canvas>& r : canvases_)
        if (Canvas* c = r.get()) c->layout(world.screen().width, world.screen().height);
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : canvases_)
        if (Canvas* c = r.get(); c && !c->isDead()) out.push_back(c);
    return out;
}

void UiSystem::beginFrame(World& world) {
    if (!input_ || input_->events.empty()) return;
    // Hit-test against what is on screen now, including objects made since the last frame.
    collectCanvases(world);
    layoutCanvases(world);
    for (const InputEvent& e : input_->events) {
        if (const auto* b = std::get_if<input::MouseButtonEvent>(&e)) {
            if (b->button != MouseButton::Left) continue;
            // Remembered because wheel steps are aimed at the last known mouse position.
            mousePosition_ = {b->x, b->y};
            if (b->down)
                pressed(kMouse, mousePosition_);
            else
                released(kMouse, mousePosition_, false);
        } else if (const auto* m = std::get_if<input::MouseMoveEvent>(&e)) {
            mousePosition_ = {m->x, m->y};
            moved(kMouse, mousePosition_);
        } else if (const auto* w = std::get_if<input::WheelEvent>(&e)) {
            wheel(w->dy);
        } else if (const auto* focus = std::get_if<input::FocusEvent>(&e); focus && !focus->focused) {
            // A release the window never sees must not leave a control held.
            std::vector<long long> held;
            // The ids are copied first because released erases from pointers_, which would break a
            // loop over the map itself. Passing true ends each press without a click.
            for (const auto& [id, p] : pointers_) held.push_back(id);
            for (long long id : held) released(id, pointers_[id].position, true);
        } else if (const auto* t = std::get_if<input::TouchEvent>(&e)) {
            const Vec2 p{t->x, t->y};
            switch (t->phase) {
                case TouchPhase::Began: pressed(t->finger, p); break;
                case TouchPhase::Moved: moved(t->finger, p); break;
                case TouchPhase::Ended: released(t->finger, p, false); break;
                case TouchPhase::Cancelled: released(t->finger, p, true); break;
            }
        }
    }
}

void UiSystem::layout(World& world) {
    collectCanvases(world);
    const float dt = world.clock().unscaledDeltaTime();
    // Widgets update before the layout, so what they change is placed in this same frame, and
    // afterLayout sees the final rectangles. canvases() is asked again for the second round, since
    // an update may have destroyed one.
    for (const Canvas* c : canvases())
        for (UiWidget* w : c->object().getComponentsInChildren<UiWidget>())
            if (w->enabled()) w->updateWidget(dt);
    layoutCanvases(world);
    for (const Canvas* c : canvases())
        for (UiWidget* w : c->object().getComponentsInChildren<UiWidget>())
            if (w->enabled()) w->afterLayout();
}

void UiSystem::buildOverlays(DrawList2D& list) const {
    for (Canvas* c : canvases()) c->buildOverlay(list);
}

UiSystem::Hit UiSystem::hitAt(Vec2 point) const {
    const std::vector<Canvas*> all = canvases();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Canvas* c = *it;
        if (!c->blocksRaycasts) continue;
        // The canvas goes along with the widget because handlerFor needs its interactable flag and
        // its object, where the climb ends. The first widget found hides everything below it, even
        // if it takes no input.
        if (UiWidget* w = c->raycast(point)) return {w, c};
    }
    return {};
}

UiWidget* UiSystem::raycast(Vec2 point) const { return hitAt(point).widget; }

bool UiSystem::takesPressAt(Vec2 point) const { return handlerFor(hitAt(point), &UiWidget::takesPress) != nullptr; }

// Decided at the press and true until the release, even when the pointer has since left the
// interface.
bool UiSystem::capturesPointer(long long pointer) const {
    const auto it = pointers_.find(pointer);
    return it != pointers_.end() && it->second.onInterface;
}

UiWidget* UiSystem::handlerFor(const Hit& hit, bool (UiWidget::*takes)() const) const {
    if (!hit.widget || !hit.canvas->interactable) return nullptr;
    for (SceneObject* o = &hit.widget->object(); o; o = o->parent()) {
        // The first enabled widget that takes the action settles the search. If it is not
        // interactive the answer is null and the climb stops, so a press on a greyed-out button
        // does not reach a widget around it.
        for (UiWidget* w : o->getComponents<UiWidget>())
            if (w->enabled() && (w->*takes)()) return w->interactive() ? w : nullptr;
        // Tested after the widgets of this object, so those on the canvas's own object still get
        // their chance.
        if (o == &hit.canvas->object()) break;
    }
    return nullptr;
}

PointerEvent UiSystem::event(long long pointer, const Pointer& p, Vec2 delta) const {
    PointerEvent e;
    e.pointer = pointer;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    return e;
}

void UiSystem::pressed(long long pointer, Vec2 position) {
    Pointer p;
    p.position = position;
    p.pressPosition = position;
    // An open list takes the next press: a choice, or a press elsewhere that only closes it.
    bool popupOpen = false;
    for (Canvas* c : canvases())
        for (UiWidget* w : c->openPopups()) {
            popupOpen = true;
            if (w->popupPress(position)) {
                p.onInterface = true;
                // Leaves only the inner loop; the popups of the remaining canvases are still
                // offered the press.
                break;
            }
        }
    if (popupOpen) {
        for (Canvas* c : canvases())
            for (UiWidget* w : c->openPopups()) w->closePopup();
        // The press counts as on the interface even when it fell outside the list. No press or
        // drag widget is recorded, so its release clicks nothing.
        p.onInterface = true;
        pointers_[pointer] = p;
        return;
    }
    const Hit hit = hitAt(position);
    p.onInterface = hit.widget != nullptr;
    p.press = handlerFor(hit, &UiWidget::takesPress);
    // The two may differ: for a button inside a scrolling list, the button takes the press and the
    // list takes the drag.
    p.dragTarget = handlerFor(hit, &UiWidget::takesDrag);
    pointers_[pointer] = p;
    if (UiWidget* w = p.press.get()) w->pointerDown(event(pointer, p));
}

void UiSystem::moved(long long pointer, Vec2 position) {
    const auto it = pointers_.find(pointer);
    // Only pressed pointers have an entry, so moving a mouse with no button held does nothing
    // here.
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    const Vec2 delta = position - p.position;
    p.position = position;
    UiWidget* target = p.dragTarget.get();
    if (!target) return;
    if (!p.dragging) {
        // Small movements are not yet a drag, but p.position keeps following them. The first drag
        // call therefore passes the whole way from the press: with a threshold of 10, a press at
        // 100 and moves to 106, 112 and 115 give drags of 12 and then 3.
        if ((position - p.pressPosition).magnitude() < dragThreshold) return;
        p.dragging = true;
        target->beginDrag(event(pointer, p));
        // A drag taken by something else (the list around a button) is no click.
        if (UiWidget* press = p.press.get(); press && press != target) {
            // The pressed widget is let go now, and pressCancelled keeps released from sending it
            // a second pointerUp or a click.
            press->pointerUp(event(pointer, p));
            p.pressCancelled = true;
        }
        target->drag(event(pointer, p, position - p.pressPosition));
        return;
    }
    target->drag(event(pointer, p, delta));
}

void UiSystem::released(long long pointer, Vec2 position, bool cancelled) {
    const auto it = pointers_.find(pointer);
    if (it == pointers_.end()) return;
    // Copied and erased before any handler runs, so the handlers may change pointers_, and
    // capturesPointer already answers false for this pointer.
    Pointer p = it->second;
    pointers_.erase(it);
    p.position = position;
    UiWidget* press = p.press.get();
    if (press && !p.pressCancelled) {
        // Sent for a cancelled press too, so the widget does not stay held down.
        press->pointerUp(event(pointer, p));
        // A click needs the release over the pressed widget (or over something inside it).
        const Hit hit = hitAt(position);
        // A release over a label inside a button still clicks the button, because the label's
        // object is a child of it.
        const bool over = hit.widget && (&hit.widget->object() == &press->object() ||
                                         hit.widget->object().isChildOf(press->object()));
        if (!cancelled && over && press->interactive() && !press->isDead()) press->pointerClick(event(pointer, p));
    }
    // Sent only if beginDrag was, and also when the pointer was cancelled, so each drag begun gets
    // an end while its widget exists.
    if (UiWidget* target = p.dragTarget.get(); target && p.dragging) target->endDrag(event(pointer, p));
}

void UiSystem::wheel(float steps) {
    // The wheel needs no press: it goes to whatever takes scrolling under the mouse, found by the
    // same climb as for a press.
    UiWidget* target = handlerFor(hitAt(mousePosition_), &UiWidget::takesScroll);
    if (!target) return;
    PointerEvent e;
    e.position = mousePosition_;
    e.wheel = steps;
    target->scroll(e);
}

}  // namespace engine
