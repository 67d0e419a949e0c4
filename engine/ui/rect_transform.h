#pragma once
// Where an interface object sits inside its parent's rectangle. Anchors and pivot are
// fractions of the parent (0,0 top left, 1,1 bottom right); position and size are in the
// canvas's reference pixels and scale with the screen. An object without one fills its parent.
#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/ui/rect.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};  // pivot offset from its anchor point
    Vec2 sizeDelta{100, 100};     // size beyond the anchors' span
    Vec2 scale{1, 1};             // about the pivot, children included

    // Stretches to the parent's edges with no margin.
    void stretch();

    static void describe(TypeBuilder<RectTransform>& type);
};

// The rectangle in screen pixels for a parent rectangle; unit is screen pixels per reference
// pixel along each axis (the canvas scale times the scales above it).
Rect placeRect(const RectTransform& rt, const Rect& parent, Vec2 unit);

}  // namespace engine
