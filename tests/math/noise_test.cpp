/*
 * Checks the two-dimensional noise by sampling it widely: its range, its value at whole
 * coordinates, its smoothness, its period and its response to extreme input. Expected values are
 * exact only on the lattice and for non-finite input; elsewhere the tests use bounds or compare
 * samples with each other.
 */
#include "engine/math/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(PerlinNoise, StaysInUnitRangeAndUsesMostOfIt) {
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 400; ++j) {
            // The uneven steps land at varied places inside the cells, and the offsets cover
            // negative coordinates as well as positive ones.
            const float value = perlinNoise(i * 0.173f - 30.0f, j * 0.117f - 20.0f);
            ASSERT_GE(value, 0.0f);
            ASSERT_LE(value, 1.0f);
            lowest = std::fmin(lowest, value);
            highest = std::fmax(highest, value);
        }
    }
    EXPECT_LT(lowest, 0.15f);
    EXPECT_GT(highest, 0.85f);
}

TEST(PerlinNoise, IsHalfOnTheLatticeAndVariesBetween) {
    EXPECT_EQ(perlinNoise(0.0f, 0.0f), 0.5f);
    EXPECT_EQ(perlinNoise(3.0f, -7.0f), 0.5f);
    bool varies = false;
    for (int i = 1; i < 50 && !varies; ++i) varies = std::fabs(perlinNoise(0.0f, i * 0.37f) - 0.5f) > 0.05f;
    EXPECT_TRUE(varies) << "the noise along x = 0 (how the sway samples it) should not be flat";
}

TEST(PerlinNoise, IsContinuousIncludingAcrossCellEdges) {
    const float step = 1e-3f;
    for (int i = -300; i < 300; ++i) {
        // Points straddling a cell edge, and points inside cells.
        for (const float x : {i + 0.0f - step / 2, i * 0.51f}) {
            const float y = i * 0.29f;
            // A step of 0.001 may change the value by less than 0.01. The next line swaps the
            // arguments to check the other axis.
            EXPECT_LT(std::fabs(perlinNoise(x + step, y) - perlinNoise(x, y)), 0.01f) << x << ", " << y;
            EXPECT_LT(std::fabs(perlinNoise(y, x + step) - perlinNoise(y, x)), 0.01f) << y << ", " << x;
        }
    }
}

TEST(PerlinNoise, RepeatsEvery256AndSurvivesOddInput) {
    // Adding 256 costs the float some low digits of 1.3, so the match is near rather than exact.
    EXPECT_NEAR(perlinNoise(1.3f + 256.0f, 2.7f), perlinNoise(1.3f, 2.7f), 1e-4f);
    EXPECT_NEAR(perlinNoise(-1.3f, 2.7f - 512.0f), perlinNoise(-1.3f, 2.7f), 1e-4f);
    EXPECT_EQ(perlinNoise(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.5f);
    EXPECT_EQ(perlinNoise(1.0f, std::numeric_limits<float>::infinity()), 0.5f);
    // This is beyond the range of a 32-bit int, so the cell index cannot come from a plain cast to
    // int.
    const float far = perlinNoise(3e9f, -3e9f);
    EXPECT_GE(far, 0.0f);
    EXPECT_LE(far, 1.0f);
}

}  // namespace
}  // namespace engine
