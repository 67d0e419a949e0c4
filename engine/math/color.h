#pragma once
// Linear RGBA colours with float channels in [0, 1] (not clamped: blending may step outside).
#include <cstdint>

#include "engine/math/vec.h"

namespace engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    // Pure primaries and greys; a game that needs a particular shade writes its channels out.
    static const Color clear, black, white, gray, red, green, blue, yellow, cyan, magenta;

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Vec4 toVec4() const { return {r, g, b, a}; }

    friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Channel-wise product: tinting.
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, Color c) { return c * s; }
constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }

// t is clamped to [0, 1].
Color lerp(Color from, Color to, float t);
Color lerpUnclamped(Color from, Color to, float t);
bool approximately(Color x, Color y, float tolerance = 1e-5f);

// 8 bits a channel, for pixels and packed vertex colours.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    friend constexpr bool operator==(Color32, Color32) = default;
};

// Channels are clamped to [0, 1] and rounded to the nearest step.
Color32 toColor32(Color color);
constexpr Color toColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

}  // namespace engine
