#pragma once
// The frame-time read-out in the top left corner: milliseconds a frame and frames a second,
// smoothed, in a built-in segment font. Hidden until toggled (F3 in a window).
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/overlay_2d.h"

namespace engine {

class FrameTimeCounter final : public Overlay2D {
public:
    void record(double frameSeconds);
    void toggle() { visible_ = !visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool visible() const { return visible_; }
    double smoothedSeconds() const { return smoothed_; }
    // What it shows, e.g. "16.7 60".
    std::string text() const;

    void buildOverlay(DrawList2D& list) override;
    int overlayOrder() const override { return 100000; }

    // Digits, '.', '-' and spaces as segment quads; returns the width drawn.
    static float drawSegmentText(DrawList2D& list, std::string_view text, Vec2 topLeft, float height, Color color);

private:
    double smoothed_ = 0.0;
    bool visible_ = false;
};

}  // namespace engine
