/*
 * Scrolls by changing the content's anchoredPosition. Dragging, the wheel and gliding all go
 * through moveBy in reference pixels and then keepInside, which measures in screen pixels and
 * pulls the content back to the viewport. During a drag, drag() gathers movement in dragMoved_,
 * updateWidget turns it into velocity_, and after the release that velocity drives the glide.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool ScrollView::contentRect(Rect& out) const {
    const RectTransform* c = content.get();
    if (!c || !canvas()) return false;
    const SceneObject* parent = c->object().parent();
    const Rect* parentRect = parent ? canvas()->rectOf(*parent) : nullptr;
    // Computed from the transform's present values, so a moveBy made just before is already
    // included. The viewport's own rectangle stands in when the canvas gives none for the parent.
    out = placeRect(*c, parentRect ? *parentRect : rect(), unit());
    return true;
}

Vec2 ScrollView::normalizedPosition() const {
    Rect c;
    if (!contentRect(c)) return {};
    const Rect& v = rect();
    const float rangeX = c.width - v.width, rangeY = c.height - v.height;
    // The content's start moves to negative offsets as it scrolls: 500 high in a view of 200 at y
    // 0, a content y of -150 gives 150 / 300 = 0.5.
    return {rangeX > 0 ? clamp01((v.x - c.x) / rangeX) : 0.0f, rangeY > 0 ? clamp01((v.y - c.y) / rangeY) : 0.0f};
}

void ScrollView::setNormalizedPosition(Vec2 position) {
    Rect c;
    if (!contentRect(c)) return;
    const Rect& v = rect();
    const float wantX = v.x - clamp01(position.x) * std::max(0.0f, c.width - v.width);
    const float wantY = v.y - clamp01(position.y) * std::max(0.0f, c.height - v.height);
    // The wanted place is in screen pixels and moveBy takes reference pixels, hence the division.
    // An axis that is switched off stays put.
    moveBy({(wantX - c.x) / unit().x, (wantY - c.y) / unit().y});
    velocity_ = {};
    keepInside();
}

void ScrollView::moveBy(Vec2 d) {
    RectTransform* c = content.get();
    if (!c) return;
    if (horizontal) c->anchoredPosition.x += d.x;
    if (vertical) c->anchoredPosition.y += d.y;
}

void ScrollView::keepInside() {
    Rect c;
    RectTransform* rt = content.get();
    if (!contentRect(c) || !rt) return;
    const Rect& v = rect();
    // Returns the shift needed on one axis. For a view from 0 to 200 and content of 500: start 20
    // gives -20, start -350 ends at 150 and gives 50, and start -100 gives 0.
    auto correction = [](float start, float size, float viewStart, float viewSize) {
        if (size <= viewSize || start > viewStart) return viewStart - start;  // short content sits at the start
        if (start + size < viewStart + viewSize) return viewStart + viewSize - (start + size);
        return 0.0f;
    };
    const float dx = correction(c.x, c.width, v.x, v.width);
    const float dy = correction(c.y, c.height, v.y, v.height);
    if (horizontal && dx != 0) {
        rt->anchoredPosition.x += dx / unit().x;
        // Ends the glide on this axis, which would otherwise keep pushing against the edge.
        velocity_.x = 0;
    }
    if (vertical && dy != 0) {
        rt->anchoredPosition.y += dy / unit().y;
        velocity_.y = 0;
    }
}

void ScrollView::beginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = {};
    dragMoved_ = {};
}

void ScrollView::drag(const PointerEvent& e) {
    const Vec2 moved{e.delta.x / unit().x, e.delta.y / unit().y};
    moveBy(moved);
    dragMoved_ += moved;
    keepInside();
}

void ScrollView::endDrag(const PointerEvent&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollView::scroll(const PointerEvent& e) {
    const float step = e.wheel * scrollSensitivity;
    // The wheel moves the vertical axis when it is enabled, and the horizontal one only when it is
    // not.
    moveBy(vertical ? Vec2{0, step} : Vec2{step, 0});
    velocity_ = {};
    keepInside();
}

void ScrollView::updateWidget(float dt) {
    if (dragging_) {
        // The glide speed follows the last frames of the drag, so a flick carries on and a pause stops it.
        if (dt > 0) {
            // Each frame moves the speed halfway to the latest one: 10 pixels in 0.02 s is 500 per
            // second, so from rest it becomes 250, then 375 if the pace holds. Frames without
            // movement halve it.
            const Vec2 now{dragMoved_.x / dt, dragMoved_.y / dt};
            velocity_ = {lerp(velocity_.x, now.x, 0.5f), lerp(velocity_.y, now.y, 0.5f)};
        }
        dragMoved_ = {};
    } else if (inertia && velocity_.sqrMagnitude() > 0) {
        moveBy({velocity_.x * dt, velocity_.y * dt});
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of
        // 1000 is about 135 after one second however many frames that took. Below one reference
        // pixel per second it stops.
        velocity_ *= std::pow(clamp01(decelerationRate), dt);
        if (velocity_.sqrMagnitude() < 1.0f) velocity_ = {};
    }
    // Also runs when nothing moved, so a change in the size of content or viewport is corrected on
    // the next update.
    keepInside();
}

void ScrollView::describe(TypeBuilder<ScrollView>& type) {
    describeWidget(type);
    type.field("content", &ScrollView::content)
        .field("horizontal", &ScrollView::horizontal)
        .field("vertical", &ScrollView::vertical)
        .field("scrollSensitivity", &ScrollView::scrollSensitivity)
        .field("inertia", &ScrollView::inertia)
        .field("decelerationRate", &ScrollView::decelerationRate);
}

}  // namespace engine
