/*
 * Turns anchors, pivot, offset and size into a screen rectangle. The anchors scale with the
 * parent, while offset and size are multiplied by unit to go from reference to screen pixels.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/type_registry.h"

namespace engine {

// Pivot and scale are kept. At scale 1 the pivot has no effect here, because the size equals the
// parent's.
void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::describe(TypeBuilder<RectTransform>& type) {
    type.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("scale", &RectTransform::scale);
}

Rect placeRect(const RectTransform& rt, const Rect& parent, Vec2 unit) {
    const float ax0 = parent.x + rt.anchorMin.x * parent.width;
    const float ax1 = parent.x + rt.anchorMax.x * parent.width;
    const float ay0 = parent.y + rt.anchorMin.y * parent.height;
    const float ay1 = parent.y + rt.anchorMax.y * parent.height;
    const float w = ((ax1 - ax0) + rt.sizeDelta.x * unit.x) * rt.scale.x;
    const float h = ((ay1 - ay0) + rt.sizeDelta.y * unit.y) * rt.scale.y;
    // The pivot point does not depend on scale, so scaling grows the rectangle around it. With a
    // parent 200 wide at x 0, anchors and pivot 0.5, sizeDelta.x 100 and unit 1.5, w is 150, px is
    // 100 and the left edge is 25.
    const float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x * unit.x;
    const float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y * unit.y;
    return {px - w * rt.pivot.x, py - h * rt.pivot.y, w, h};
}

}  // namespace engine
