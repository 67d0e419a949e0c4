#pragma once
// Runs the interface in the frame: pointer input (mouse and touch) at the start, layout after
// the after-frame hooks. Each canvas is an overlay component, so the renderer draws it.
//
//   engine::registerUiTypes();
//   engine::UiSystem ui(&inputFrame);
//   world.addSystem(ui);
#include <map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world_system.h"
#include "engine/platform/input_frame.h"
#include "engine/ui/ui_widget.h"

namespace engine {

class Canvas;

void registerUiTypes();

// The world's top-level canvases that draw, lowest first.
std::vector<Canvas*> drawnCanvases(const World& world);
// The widget the pointer would hit at a point over every canvas as last laid out, top-most first.
UiWidget* topmostWidgetAt(const World& world, Vec2 point);

class UiSystem : public WorldSystem {
public:
    explicit UiSystem(const InputFrame* input = nullptr) : input_(input) {}
    void setInput(const InputFrame* input) { input_ = input; }

    // Screen pixels a pressed pointer must travel before it drags.
    float dragThreshold = 10;

    void beginFrame(World& world) override;
    void layout(World& world) override;
    // Every canvas, lowest first: what the renderer would draw.
    void buildOverlays(DrawList2D& list) const;

    // The widget the pointer would hit at a point, through the canvas gates, top-most first.
    UiWidget* raycast(Vec2 point) const;
    // True when a press at the point would go to a control (a button, toggle, slider …).
    bool takesPressAt(Vec2 point) const;
    // True while a pointer that went down over the interface is held: the game should ignore it.
    bool capturesPointer(long long pointer) const;
    // The canvases drawn, lowest first.
    std::vector<Canvas*> canvases() const;
    // A canvas came on or went off. The world's own interface service keeps its list of
    // canvases between such changes instead of searching every object each frame.
    void canvasesChanged() { canvasesDirty_ = true; }

private:
    struct Pointer {
        Vec2 position;
        Vec2 pressPosition;
        Ref<UiWidget> press;
        Ref<UiWidget> dragTarget;
        bool onInterface = false;
        bool dragging = false;
        bool pressCancelled = false;
    };
    struct Hit {
        UiWidget* widget = nullptr;
        Canvas* canvas = nullptr;
    };

    void collectCanvases(World& world);
    void layoutCanvases(World& world);
    Hit hitAt(Vec2 point) const;
    UiWidget* handlerFor(const Hit& hit, bool (UiWidget::*takes)() const) const;
    void pressed(long long pointer, Vec2 position);
    void moved(long long pointer, Vec2 position);
    void released(long long pointer, Vec2 position, bool cancelled);
    void wheel(float steps);
    PointerEvent event(long long pointer, const Pointer& p, Vec2 delta = {}) const;

    const InputFrame* input_;
    std::vector<Ref<Canvas>> canvases_;
    bool canvasesDirty_ = true;
    std::map<long long, Pointer> pointers_;
    Vec2 mousePosition_;
};

}  // namespace engine
