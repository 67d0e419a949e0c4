/*
 * Opens and closes windows by activating their objects, and animates the opening through the
 * scale. windowIn resets the pop progress and updateWidget carries it to 1, while windowOut skips
 * any animation. While open, a window draws its dimming over the whole canvas and claims hits over
 * the same area. The functions that take a name look the window up in the world and call these
 * same methods.
 */
#include "engine/kits/modal_window.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/tween/easing.h"
#include "engine/ui/ui_image.h"

namespace engine {
namespace {

ModalWindow* windowNamed(World& world, std::string_view name) {
    SceneObject* o = world.find(name);
    // A missing object and an object without a ModalWindow end in the same warning and a null
    // result.
    ModalWindow* w = o ? o->getComponent<ModalWindow>() : nullptr;
    if (!w) logWarning("No window named \"" + std::string(name) + "\"");
    return w;
}

}  // namespace

void ModalWindow::windowIn() {
    object().setActive(true);
    // With no pop duration progress starts at 1, so updateWidget returns before dividing by it.
    popT_ = popDuration > 0 ? 0 : 1;
    if (RectTransform* rt = object().getComponent<RectTransform>()) {
        const float s = ease(Ease::OutBack, popT_);
        rt->scale = {s, s};
    }
}

void ModalWindow::windowOut() {
    // Ends a pop cut short and restores full size, so activating the object directly doesn't show
    // it half grown.
    popT_ = 1;
    if (RectTransform* rt = object().getComponent<RectTransform>()) rt->scale = {1, 1};
    object().setActive(false);
}

bool ModalWindow::isOpen() const { return object().activeInHierarchy() && enabled(); }

bool ModalWindow::hits(Vec2 point) const {
    const Canvas* c = canvas();
    // Without a canvas only the window's own rectangle takes hits.
    return c ? c->screenRect().contains(point) : rect().contains(point);
}

void ModalWindow::draw(DrawList2D& list, const UiDrawContext& ctx) const {
    addFilledRect(list, ctx.canvasRect, {}, dimColor, nullptr);
}

void ModalWindow::updateWidget(float dt) {
    if (popT_ >= 1) return;
    popT_ = std::min(1.0f, popT_ + dt / popDuration);
    const float s = ease(Ease::OutBack, popT_);
    if (RectTransform* rt = object().getComponent<RectTransform>()) rt->scale = {s, s};
}

void ModalWindow::describe(TypeBuilder<ModalWindow>& type) {
    describeWidget(type);
    type.field("dimColor", &ModalWindow::dimColor)
        .field("popDuration", &ModalWindow::popDuration)
        .operation("WindowIn", &ModalWindow::windowIn)
        .operation("WindowOut", &ModalWindow::windowOut);
}

// True means the window was found; if it was already open, its pop starts over.
bool openWindow(World& world, std::string_view name) {
    ModalWindow* w = windowNamed(world, name);
    if (w) w->windowIn();
    return w != nullptr;
}

bool closeWindow(World& world, std::string_view name) {
    ModalWindow* w = windowNamed(world, name);
    if (w) w->windowOut();
    return w != nullptr;
}

void WindowManager::closeAll() {
    for (ModalWindow* w : world().findComponents<ModalWindow>()) w->windowOut();
}

void WindowManager::describe(TypeBuilder<WindowManager>& type) {
    type.operation("OpenWindow", &WindowManager::open)
        .operation("CloseWindow", &WindowManager::close)
        .operation("CloseAllWindows", &WindowManager::closeAll);
}

}  // namespace engine
