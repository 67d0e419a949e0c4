/*
 * Blends, compares and packs float colours. Blending and comparing treat alpha like the other
 * channels, and packing sends each channel through one shared helper.
 */
#include "engine/math/color.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

std::uint8_t toByte(float channel) {
    // Written so a NaN channel clamps to 0 rather than reaching the cast.
    const float scaled = channel > 0.0f ? clamp01(channel) * 255.0f : 0.0f;
    // lround takes halves away from zero: a channel of 0.5 scales to 127.5 and packs as 128.
    return static_cast<std::uint8_t>(std::lround(scaled));
}

}  // namespace

Color lerp(Color from, Color to, float t) { return lerpUnclamped(from, to, clamp01(t)); }

Color lerpUnclamped(Color from, Color to, float t) { return from + (to - from) * t; }

bool approximately(Color x, Color y, float tolerance) {
    return std::fabs(x.r - y.r) <= tolerance && std::fabs(x.g - y.g) <= tolerance &&
           std::fabs(x.b - y.b) <= tolerance && std::fabs(x.a - y.a) <= tolerance;
}

Color32 toColor32(Color color) { return {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)}; }

}  // namespace engine
