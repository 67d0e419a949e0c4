/*
 * Checks colour blending, tolerant comparison and conversion between float channels and bytes,
 * including factors and channels outside 0 to 1.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(Color, LerpClampsTheFactor) {
    EXPECT_EQ(lerp(Color::black, Color::white, 0.5f), Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(lerp(Color::black, Color::white, 4.0f), Color::white);
    EXPECT_EQ(lerp(Color::clear, Color::red, 0.5f), Color(0.5f, 0.0f, 0.0f, 0.5f));
    // Each colour channel becomes 0 + 2 * 0.5 = 1; alpha is 1 at both ends and stays there.
    EXPECT_EQ(lerpUnclamped(Color::black, Color(0.5f, 0.5f, 0.5f, 1.0f), 2.0f), Color(1, 1, 1, 1));
    EXPECT_EQ(Color::red.withAlpha(0.25f), Color(1, 0, 0, 0.25f));
    EXPECT_EQ(Color(0.5f, 1, 1, 1) * Color(0.5f, 0.5f, 1, 1), Color(0.25f, 0.5f, 1, 1));
}

TEST(Color, ApproximatelyToleratesRoundingOnly) {
    EXPECT_TRUE(approximately(Color(1, 0.92156863f, 0.015686275f, 1), Color(1, 235 / 255.0f, 4 / 255.0f, 1)));
    EXPECT_FALSE(approximately(Color::red, Color(1, 0.01f, 0, 1)));
}

TEST(Color, ToBytesRoundsAndClamps) {
    EXPECT_EQ(toColor32(Color(1, 0, 0.5f, 1)), (Color32{255, 0, 128, 255}));
    // NaN needs its own handling, since converting it straight to an integer is undefined in C++.
    EXPECT_EQ(toColor32(Color(2, -1, std::numeric_limits<float>::quiet_NaN(), 0)), (Color32{255, 0, 0, 0}));
    const Color32 bytes{12, 34, 56, 78};
    EXPECT_EQ(toColor32(toColor(bytes)), bytes);
}

}  // namespace
}  // namespace engine
