#pragma once
// Effects over the whole picture.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/render/overlay_2d.h"

namespace engine {

// Colour-correction curves over the 3D view, switched on by enabling the component (the
// game-over look). Each curve maps input to output level (0 to 1) through points sorted by
// input, straight between them; an empty curve changes nothing. Saturation 1 keeps colours,
// 0 makes them grey.
class ColorCorrectionCurves : public Component {
public:
    std::vector<Vec2> redCurve;
    std::vector<Vec2> greenCurve;
    std::vector<Vec2> blueCurve;
    float saturation = 1.0f;

    static void describe(TypeBuilder<ColorCorrectionCurves>& type);

    // The corrected colour, as the drawing back end applies it.
    Color apply(Color in) const;
    // 256 entries per channel, input level i / 255 to output byte.
    std::array<std::uint8_t, 256 * 3> lookupTable() const;
    static float evaluate(const std::vector<Vec2>& curve, float x);
};

// A full-screen colour laid over everything (fades, pain flashes): colour with alpha.
class ScreenOverlay : public Component, public Overlay2D {
public:
    Color color = Color::clear;
    int order = 1000;  // over the interface unless told otherwise

    static void describe(TypeBuilder<ScreenOverlay>& type);

    void buildOverlay(DrawList2D& list) override;
    int overlayOrder() const override { return order; }
};

}  // namespace engine
