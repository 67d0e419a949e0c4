/*
 * Checks the vector math against small hand-computed cases, with most of the weight on input that
 * has no usable direction: zero vectors, tiny vectors and coincident points. Such input must give
 * a defined result, never NaN. Results that pass through square roots or trigonometry are mostly
 * compared with a tolerance, in Vec3 cases often through expectNear. The angle and cross product
 * tests also fix the sign conventions that callers depend on.
 */
#include "engine/math/vec.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Compares per component, so a failure names the axis that is off.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Vec3, BasisIsLeftHanded) {
    // Operand order matters: swapping the two vectors negates the cross product.
    EXPECT_EQ(cross(Vec3::right, Vec3::up), Vec3::forward);
    EXPECT_EQ(cross(Vec3::up, Vec3::forward), Vec3::right);
    EXPECT_EQ(cross(Vec3::forward, Vec3::right), Vec3::up);
    EXPECT_EQ(-Vec3::forward, Vec3::back);
    EXPECT_EQ(-Vec3::right, Vec3::left);
    EXPECT_EQ(-Vec3::up, Vec3::down);
}

TEST(Vec3, ArithmeticAndComponents) {
    const Vec3 a{1, 2, 3};
    const Vec3 b{4, -5, 6};
    EXPECT_EQ(a + b, Vec3(5, -3, 9));
    EXPECT_EQ(a - b, Vec3(-3, 7, -3));
    EXPECT_EQ(a * 2.0f, Vec3(2, 4, 6));
    EXPECT_EQ(2.0f * a, Vec3(2, 4, 6));
    EXPECT_EQ(b / 2.0f, Vec3(2, -2.5f, 3));
    // scale keeps the products 4, -10 and 18 apart, whereas dot below adds them up to 12.
    EXPECT_EQ(scale(a, b), Vec3(4, -10, 18));
    EXPECT_EQ(min(a, b), Vec3(1, -5, 3));
    EXPECT_EQ(max(a, b), Vec3(4, 2, 6));
    EXPECT_FLOAT_EQ(dot(a, b), 12.0f);
    EXPECT_FLOAT_EQ(Vec3(3, 4, 12).magnitude(), 13.0f);
    EXPECT_FLOAT_EQ(Vec3(3, 4, 12).sqrMagnitude(), 169.0f);
    EXPECT_FLOAT_EQ(distance(Vec3(1, 1, 1), Vec3(4, 5, 1)), 5.0f);
    Vec3 c = a;
    c += b;
    c *= 2.0f;
    EXPECT_EQ(c, Vec3(10, -6, 18));
    EXPECT_FLOAT_EQ(a[2], 3.0f);
}

TEST(Vec3, NormalizedKeepsZeroAndTinyVectorsAtZero) {
    EXPECT_EQ(Vec3::zero.normalized(), Vec3::zero);
    // The cutoff lies between the lengths 1e-6, which collapses to zero, and 1e-4, which still
    // normalizes.
    EXPECT_EQ(Vec3(1e-6f, 0, 0).normalized(), Vec3::zero);
    expectNear(Vec3(3, 0, 4).normalized(), {0.6f, 0.0f, 0.8f});
    expectNear(Vec3(0, 1e-4f, 0).normalized(), Vec3::up);
}

TEST(Vec3, AngleInDegrees) {
    struct Case { Vec3 from, to; float expected; };
    const Case cases[] = {
        {Vec3::forward, Vec3::right, 90.0f},
        {Vec3::forward, Vec3::back, 180.0f},
        {Vec3::forward, Vec3::forward * 5.0f, 0.0f},
        {Vec3::forward, Vec3(1, 0, 1), 45.0f},
        {Vec3::zero, Vec3::right, 0.0f},   // no direction: 0, not NaN
        {Vec3(1e-9f, 0, 0), Vec3(0, 1e-7f, 0), 0.0f},  // product of lengths below 1e-15
        {Vec3(1e-9f, 0, 0), Vec3::up, 90.0f},          // short, but not degenerate
    };
    for (const Case& c : cases) {
        const float result = angle(c.from, c.to);
        EXPECT_FALSE(std::isnan(result));
        EXPECT_NEAR(result, c.expected, 1e-3f);
    }
    // Nearly parallel vectors can give a cosine a hair above 1.
    const Vec3 v{0.3f, 0.7f, 0.1f};
    // Arccosine is steep near 1: a cosine one float step short of 1 already gives about 0.02
    // degrees, hence the wide tolerance.
    EXPECT_NEAR(angle(v, v * 3.0f), 0.0f, 0.05f);
}

TEST(Vec3, SignedAngleFollowsTheAxis) {
    // The sign agrees with the cross product: forward x right is up, so the turn is positive about
    // up. Reversing either the turn or the axis flips it.
    EXPECT_NEAR(signedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.0f, 1e-4f);
    EXPECT_NEAR(signedAngle(Vec3::forward, Vec3::left, Vec3::up), -90.0f, 1e-4f);
    EXPECT_NEAR(signedAngle(Vec3::forward, Vec3::left, Vec3::down), 90.0f, 1e-4f);
}

TEST(Vec3, MoveTowardsNeverOvershoots) {
    struct Case { Vec3 current, target; float maxDelta; Vec3 expected; };
    // The third case has no distance to divide by, and the fourth has a step equal to the distance
    // 5. In the last, 2.5 of 5 covers half the way.
    const Case cases[] = {
        {Vec3::zero, {10, 0, 0}, 3.0f, {3, 0, 0}},
        {Vec3::zero, {10, 0, 0}, 50.0f, {10, 0, 0}},
        {{1, 1, 1}, {1, 1, 1}, 1.0f, {1, 1, 1}},
        {{0, 0, 0}, {3, 4, 0}, 5.0f, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
    };
    for (const Case& c : cases) expectNear(moveTowards(c.current, c.target, c.maxDelta), c.expected);
}

TEST(Vec3, ProjectionAndReflection) {
    const Vec3 v{1, 2, 3};
    // The length of the target must cancel out: dot 8 over squared length 16 is 0.5, and 0.5 * 4
    // gives 2.
    expectNear(project(v, Vec3::up * 4.0f), {0, 2, 0});
    expectNear(projectOnPlane(v, Vec3::up), {1, 0, 3});
    EXPECT_EQ(project(v, Vec3::zero), Vec3::zero);
    // The part along the normal is -1; subtracting it twice turns y from -1 into 1 and leaves x
    // alone.
    expectNear(reflect({1, -1, 0}, Vec3::up), {1, 1, 0});
    expectNear(clampMagnitude({0, 0, 10}, 2.0f), {0, 0, 2});
    // A vector already under the limit is not stretched to it.
    expectNear(clampMagnitude({0, 0, 1}, 2.0f), {0, 0, 1});
}

TEST(Vec3, LerpClampsButUnclampedExtrapolates) {
    const Vec3 a{0, 0, 0};
    const Vec3 b{10, 20, -10};
    EXPECT_EQ(lerp(a, b, 0.5f), Vec3(5, 10, -5));
    EXPECT_EQ(lerp(a, b, 2.0f), b);
    EXPECT_EQ(lerp(a, b, -1.0f), a);
    EXPECT_EQ(lerpUnclamped(a, b, 2.0f), Vec3(20, 40, -20));
    // The gap of about 1e-6 is a real float difference at 3, so this passes by tolerance and not
    // by identical values.
    EXPECT_TRUE(approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.000001f)));
    EXPECT_FALSE(approximately(Vec3(1, 2, 3), Vec3(1, 2, 3.1f)));
}

TEST(Vec2, AnglesAndNormalizing) {
    EXPECT_NEAR(angle(Vec2::right, Vec2::up), 90.0f, 1e-4f);
    // In 2D there is no axis argument; turning from right to up counts as positive.
    EXPECT_NEAR(signedAngle(Vec2::right, Vec2::up), 90.0f, 1e-4f);
    EXPECT_NEAR(signedAngle(Vec2::up, Vec2::right), -90.0f, 1e-4f);
    EXPECT_EQ(angle(Vec2::zero, Vec2::up), 0.0f);
    EXPECT_EQ(Vec2(1e-7f, 0).normalized(), Vec2::zero);
    EXPECT_NEAR(Vec2(3, 4).normalized().y, 0.8f, 1e-6f);
    EXPECT_EQ(moveTowards(Vec2::zero, Vec2(0, 2), 5.0f), Vec2(0, 2));
    EXPECT_EQ(lerp(Vec2::zero, Vec2(2, 4), 0.5f), Vec2(1, 2));
}

}  // namespace
}  // namespace engine
