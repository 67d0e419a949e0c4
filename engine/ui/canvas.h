#pragma once
// The root of an interface: lays its objects out from a reference resolution scaled to the
// screen, draws them as an overlay, and gates the pointer. Objects are drawn parent first,
// children in order, so later siblings are on top; the pointer hits the top-most first.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/overlay_2d.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_widget.h"

namespace engine {

class SceneObject;

class Canvas : public Component, public Overlay2D {
public:
    Vec2 referenceResolution{1280, 720};
    // 0 scales with the width, 1 with the height, between them a blend (in log space).
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;
    // The input gate: without blocksRaycasts the pointer passes through this canvas to those
    // below; without interactable it is stopped here but nothing reacts.
    bool blocksRaycasts = true;
    bool interactable = true;

    void setRaycasting(bool on) { blocksRaycasts = on; }

    // Screen pixels per reference pixel for a screen size.
    float scaleFor(float screenWidth, float screenHeight) const;
    float scaleFactor() const { return scale_; }
    const Rect& screenRect() const { return screenRect_; }

    // Places every active object under this canvas for the screen size.
    void layout(int screenWidth, int screenHeight);
    // The widget drawn on top at a point that takes the pointer, respecting clips.
    UiWidget* raycast(Vec2 point) const;
    bool laidOut() const { return laidOut_; }
    // The rectangle an object got in the last layout; null if it was not placed (inactive).
    const Rect* rectOf(const SceneObject& object) const;
    // Widgets with an open popup, last on top.
    std::vector<UiWidget*> openPopups() const;

    void buildOverlay(DrawList2D& list) override;
    int overlayOrder() const override { return sortOrder; }

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Canvas>& type);

private:
    struct Node {
        Ref<SceneObject> object;
        Rect rect;
        std::optional<Rect> clip;
        std::size_t firstWidget, widgetCount;
    };
    void place(SceneObject& object, const Rect& parent, Vec2 unit, const std::optional<Rect>& clip);
    void addWidgets(SceneObject& object, const Rect& rect, Vec2 unit, bool& clips);
    UiWidget* widget(std::size_t index) const;

    std::vector<Node> nodes_;
    // Weak, because the renderer may ask for the overlay after destroyed objects have left.
    std::vector<Ref<UiWidget>> widgets_;
    Rect screenRect_;
    float scale_ = 1;
    bool laidOut_ = false;
};

}  // namespace engine
