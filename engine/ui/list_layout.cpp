/*
 * Stacks an object's active children in one column by rewriting their anchors and offsets on each
 * update, then optionally writes the resulting height to the object's own transform. Child heights
 * are read and never written.
 */
#include "engine/ui/list_layout.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ListLayout::updateWidget(float) {
    float y = padding;
    bool first = true;
    for (SceneObject* child : object().children()) {
        RectTransform* rt = child->activeSelf() ? child->getComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        // Spacing goes only between children: with padding 10, spacing 5 and heights 20 and 30,
        // they start at 10 and 35, and the fitted height is 75.
        if (!first) y += spacing;
        first = false;
        const float height = rt->sizeDelta.y;
        // Anchored to the parent's top edge and across its width, so y is the child's top and a
        // zero sizeDelta.x means full width.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 0};
        rt->pivot = {0.5f, 0};
        rt->anchoredPosition = {0, y};
        rt->sizeDelta.x = 0;
        y += height;
    }
    if (!fitHeight) return;
    if (RectTransform* own = object().getComponent<RectTransform>()) {
        // A height on its own, so anchors that stretch vertically would fight it.
        own->anchorMax.y = own->anchorMin.y;
        own->sizeDelta.y = y + padding;
    }
}

void ListLayout::describe(TypeBuilder<ListLayout>& type) {
    describeWidget(type);
    type.field("spacing", &ListLayout::spacing).field("padding", &ListLayout::padding).field("fitHeight", &ListLayout::fitHeight);
}

}  // namespace engine
