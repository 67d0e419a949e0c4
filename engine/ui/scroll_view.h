#pragma once
// A viewport onto content larger than itself: dragging moves the content with the pointer,
// the wheel steps it, and a released drag glides to a stop. The content never leaves the
// viewport's edges, and what lies outside the viewport is clipped and cannot be hit.
#include "engine/core/handle.h"
#include "engine/ui/ui_widget.h"

namespace engine {

class RectTransform;

class ScrollView : public UiWidget {
public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 40;  // reference pixels per wheel step
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the glide speed left after a second

    // 0 at the start (top, left) to 1 at the end; 0 when the content fits.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 position);
    Vec2 velocity() const { return velocity_; }

    bool clipsChildren() const override { return true; }
    bool takesDrag() const override { return true; }
    bool takesScroll() const override { return true; }
    void beginDrag(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    void endDrag(const PointerEvent& e) override;
    void scroll(const PointerEvent& e) override;
    void updateWidget(float unscaledDeltaTime) override;

    static void describe(TypeBuilder<ScrollView>& type);

private:
    // The content's rectangle now, and how far it may travel (screen pixels) on each axis.
    bool contentRect(Rect& out) const;
    void moveBy(Vec2 referencePixels);
    void keepInside();
    bool dragging_ = false;
    Vec2 dragMoved_;  // reference pixels since the last frame
    Vec2 velocity_;   // reference pixels per second
};

}  // namespace engine
