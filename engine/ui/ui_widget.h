#pragma once
// The base of every interface widget: its place from the last layout, whether the pointer can
// hit it, how it draws, and the pointer events it may take.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/color.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class DrawList2D;

struct PointerEvent {
    long long pointer = -1;  // -1 the mouse, else the finger
    Vec2 position;
    Vec2 delta;             // since the last event of this pointer
    Vec2 pressPosition;
    float wheel = 0;        // scroll events: wheel steps, positive away from the user
};

// What a widget knows while it draws: its rectangle and the screen pixels per reference pixel.
struct UiDrawContext {
    Rect rect;
    Vec2 unit{1, 1};
    Rect canvasRect;
};

class UiWidget : public Component {
public:
    bool raycastTarget = true;
    // Set each frame by the widget that controls this one (a button's pressed look); not saved.
    Color stateTint{1, 1, 1, 1};

    // From the last layout, in screen pixels.
    const Rect& rect() const { return rect_; }
    Vec2 unit() const { return unit_; }
    Canvas* canvas() const { return canvas_.get(); }

    // Before layout, every frame, in unscaled time (interface runs while the game is paused).
    virtual void updateWidget(float /*unscaledDeltaTime*/) {}
    // After layout, every frame, once the rectangles are final.
    virtual void afterLayout() {}
    virtual void draw(DrawList2D& /*list*/, const UiDrawContext& /*ctx*/) const {}
    // Widgets of one object draw in component order, lower layers first (a backdrop is -1).
    virtual int drawLayer() const { return 0; }
    // Whether a point hits it; most widgets are hit inside their rectangle.
    virtual bool hits(Vec2 point) const { return rect_.contains(point); }
    // Clips and hit-tests its descendants to its own rectangle (a scroll view).
    virtual bool clipsChildren() const { return false; }

    // Pointer events. A press goes to the nearest widget at or above the hit that takes presses;
    // drags and the wheel likewise to the nearest that takes them.
    virtual bool takesPress() const { return false; }
    virtual bool takesDrag() const { return false; }
    virtual bool takesScroll() const { return false; }
    // A widget that takes presses but is switched off swallows them.
    virtual bool interactive() const { return true; }
    virtual void pointerDown(const PointerEvent&) {}
    virtual void pointerUp(const PointerEvent&) {}
    virtual void pointerClick(const PointerEvent&) {}
    virtual void beginDrag(const PointerEvent&) {}
    virtual void drag(const PointerEvent&) {}
    virtual void endDrag(const PointerEvent&) {}
    virtual void scroll(const PointerEvent&) {}

    // A list opened over everything else on its canvas (a drop-down's choices).
    virtual bool hasPopup() const { return false; }
    virtual void drawPopup(DrawList2D& /*list*/) const {}
    // A press while the popup is open; false when the point is outside it.
    virtual bool popupPress(Vec2 /*position*/) { return false; }
    virtual void closePopup() {}

    // The fields every widget shares, for each widget type's describe().
    template <class T>
    static void describeWidget(TypeBuilder<T>& type) {
        type.field("raycastTarget", static_cast<bool T::*>(&UiWidget::raycastTarget));
    }

private:
    friend class Canvas;
    Rect rect_;
    Vec2 unit_{1, 1};
    Ref<Canvas> canvas_;
};

inline Color tinted(Color c, Color tint) { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

}  // namespace engine
