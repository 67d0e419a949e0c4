/*
 * Finds a button by its text and clicks it through pointer events. The search narrows the world's
 * buttons down to one the pointer would reach and yields its centre; ClickingFinger::click takes
 * such a point, and addEvents then plays the click out over two calls.
 */
#include "app/autopilot/screen_buttons.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/kits/modal_window.h"
#include "engine/platform/input_frame.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace autopilot {

namespace {

// Leading blanks are skipped while the result is still empty and trailing ones popped, so inner
// spaces survive: "  New Game " becomes "new game".
std::string lowered(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)) || !out.empty()) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back()))) out.pop_back();
    return out;
}

// `wanted` must already be lowered, as only `text` is lowered here.
bool reads(std::string_view text, const std::string& wanted, ButtonMatch match) {
    const std::string t = lowered(text);
    return match == ButtonMatch::Exactly ? t == wanted : t.find(wanted) != std::string::npos;
}

bool saysOrIsCalled(const engine::Button& button, const std::string& wanted, ButtonMatch match) {
    if (reads(button.object().name(), wanted, match)) return true;
    for (const engine::Text* label : button.object().getComponentsInChildren<engine::Text>())
        if (reads(label->text, wanted, match)) return true;
    return false;
}

// The object itself counts, then each parent up to the root.
bool insideOpenWindow(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->parent())
        if (o->getComponent<engine::ModalWindow>()) return true;
    return false;
}

bool isWithin(const engine::SceneObject* object, const engine::SceneObject& root) {
    for (; object; object = object->parent())
        if (object == &root) return true;
    return false;
}

}  // namespace

std::optional<engine::Vec2> findScreenButton(const engine::World& world, std::string_view label, ButtonMatch match,
                                             bool inWindow) {
    const std::string wanted = lowered(label);
    // The first button that passes every check wins, in the order the world lists them.
    for (const engine::Button* button : world.findComponents<engine::Button>()) {
        if (!button->enabled() || !button->interactable || !button->canvas()) continue;
        if (inWindow && !insideOpenWindow(button->object())) continue;
        if (!saysOrIsCalled(*button, wanted, match)) continue;
        const engine::Rect& rect = button->rect();
        if (rect.width <= 0 || rect.height <= 0) continue;
        const engine::Vec2 centre = rect.center();
        // Only what the pointer would reach there: a button under a window is out of reach.
        const engine::UiWidget* top = engine::topmostWidgetAt(world, centre);
        // The topmost widget may be the button's own label, so a child of the button counts as the
        // button.
        if (top && isWithin(&top->object(), button->object())) return centre;
    }
    return std::nullopt;
}

void ClickingFinger::click(engine::Vec2 at) {
    // A click asked for while one is under way is dropped, so press and release share one point.
    if (busy()) return;
    at_ = at;
    stage_ = Stage::Press;
}

void ClickingFinger::addEvents(engine::InputFrame& frame) {
    switch (stage_) {
        case Stage::Idle: return;
        // One stage per call: the release waits for the next call, so it never shares a call with
        // its press.
        case Stage::Press:
            frame.events.push_back(engine::input::MouseButtonEvent{engine::MouseButton::Left, true, at_.x, at_.y});
            stage_ = Stage::Release;
            return;
        case Stage::Release:
            frame.events.push_back(engine::input::MouseButtonEvent{engine::MouseButton::Left, false, at_.x, at_.y});
            stage_ = Stage::Idle;
            return;
    }
}

}  // namespace autopilot
