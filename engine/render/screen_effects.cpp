/*
 * Computes the colour correction of the 3D view and draws the full-screen tint. Both apply and
 * lookupTable read the curves through evaluate, one for a single colour and the other for a byte
 * table. The overlay is separate: it adds one quad in screen pixels to a 2D draw list.
 */
#include "engine/render/screen_effects.h"

#include <algorithm>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

void ColorCorrectionCurves::describe(TypeBuilder<ColorCorrectionCurves>& type) {
    type.field("redCurve", &ColorCorrectionCurves::redCurve)
        .field("greenCurve", &ColorCorrectionCurves::greenCurve)
        .field("blueCurve", &ColorCorrectionCurves::blueCurve)
        .field("saturation", &ColorCorrectionCurves::saturation);
}

float ColorCorrectionCurves::evaluate(const std::vector<Vec2>& curve, float x) {
    if (curve.empty()) return x;
    // Inputs before the first point take its level, so the loop can start at 1 and look back one
    // point.
    if (x <= curve.front().x) return curve.front().y;
    for (std::size_t i = 1; i < curve.size(); ++i)
        if (x <= curve[i].x) {
            const Vec2 a = curve[i - 1];
            const Vec2 b = curve[i];
            // Earlier tests failed, so x lies beyond a. Between (0, 0) and (0.5, 1), 0.25 gives
            // 0.5.
            return b.x > a.x ? lerp(a.y, b.y, (x - a.x) / (b.x - a.x)) : b.y;
        }
    return curve.back().y;
}

Color ColorCorrectionCurves::apply(Color in) const {
    Color c{evaluate(redCurve, clamp01(in.r)), evaluate(greenCurve, clamp01(in.g)), evaluate(blueCurve, clamp01(in.b)),
            in.a};
    // The weights add up to 1, so a grey colour keeps its level. Grey is taken after the curves,
    // so saturation works on corrected colours.
    const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    const float s = std::max(saturation, 0.0f);
    // Saturation above 1 pushes channels away from grey, hence the unclamped lerp with the clamp
    // after it.
    return {clamp01(lerpUnclamped(grey, c.r, s)), clamp01(lerpUnclamped(grey, c.g, s)),
            clamp01(lerpUnclamped(grey, c.b, s)), c.a};
}

// Channels lie one after another, so green level 10 is entry 266. Saturation is left out, as it
// mixes channels and cannot be a per-channel table.
std::array<std::uint8_t, 256 * 3> ColorCorrectionCurves::lookupTable() const {
    std::array<std::uint8_t, 256 * 3> table{};
    const std::vector<Vec2>* curves[3] = {&redCurve, &greenCurve, &blueCurve};
    for (int channel = 0; channel < 3; ++channel)
        for (int i = 0; i < 256; ++i) {
            const float out = clamp01(evaluate(*curves[channel], static_cast<float>(i) / 255.0f));
            // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128.
            table[static_cast<std::size_t>(channel * 256 + i)] = static_cast<std::uint8_t>(out * 255.0f + 0.5f);
        }
    return table;
}

void ScreenOverlay::describe(TypeBuilder<ScreenOverlay>& type) {
    type.field("color", &ScreenOverlay::color).field("order", &ScreenOverlay::order);
}

void ScreenOverlay::buildOverlay(DrawList2D& list) {
    if (color.a <= 0.0f) return;
    const Screen& s = world().screen();
    list.addQuad({0, 0}, {static_cast<float>(s.width), static_cast<float>(s.height)}, color);
}

}  // namespace engine
