#pragma once
// Put on the interface object that stands for the touch controls, under a canvas: while it is
// active the on-screen controls show (if the show setting allows), and hiding it (the intro
// flight, the menus) hides them. They are drawn in its place among the canvas's objects, so
// windows later in the canvas (pause, end of mission) cover them and take the pointer there.
#include "engine/input/touch_controls.h"
#include "engine/ui/ui_widget.h"

namespace engine {

class TouchControlsCanvas final : public UiWidget, public TouchCover {
public:
    void onEnable() override;
    void onDisable() override;

    void draw(DrawList2D& list, const UiDrawContext& ctx) const override;
    // Hit where a control is, so whatever the pointer finds first above it covers it.
    bool hits(Vec2 point) const override;
    bool coversControlsAt(Vec2 point) const override;

    static void describe(TypeBuilder<TouchControlsCanvas>& type) { describeWidget(type); }

private:
    TouchControls* controls() const;
    bool showing_ = false;
};

}  // namespace engine
