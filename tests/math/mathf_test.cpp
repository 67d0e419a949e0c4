/*
 * Checks the scalar helpers for clamping, blending, wrapping, angles, rounding and comparison, and
 * the damped motion for both floats and vectors. Simple helpers are compared with worked values,
 * mostly in tables. The damping tests instead simulate many frames, feeding each result and the
 * velocity it updated into the next call, and check rules that must hold on every frame.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace engine {
namespace {

TEST(Mathf, ClampIsDefinedForAnyBounds) {
    EXPECT_EQ(clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(clamp(-5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(clamp(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(clamp(7, 0, 5), 5);
    // Inverted bounds (a look limit set up the wrong way round) still give a bound, never garbage.
    EXPECT_EQ(clamp(0.5f, 1.0f, 0.0f), 1.0f);
}

TEST(Mathf, LerpFamily) {
    EXPECT_EQ(lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(lerp(10.0f, 20.0f, 3.0f), 20.0f);
    EXPECT_EQ(lerpUnclamped(10.0f, 20.0f, 3.0f), 40.0f);
    EXPECT_EQ(inverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
    EXPECT_EQ(inverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    // Equal bounds leave a zero-length range; the result is 0 rather than a division by zero.
    EXPECT_EQ(inverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    EXPECT_EQ(smoothStep(0.0f, 10.0f, 0.0f), 0.0f);
    EXPECT_EQ(smoothStep(0.0f, 10.0f, 1.0f), 10.0f);
    EXPECT_EQ(smoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The curve is 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_NEAR(smoothStep(0.0f, 10.0f, 0.25f), 1.5625f, 1e-5f);
    EXPECT_EQ(smoothStep(0.0f, 10.0f, 2.0f), 10.0f);
}

TEST(Mathf, RepeatAndPingPong) {
    struct Case { float value, length, repeated, bounced; };
    // repeat restarts at the length, while pingPong turns back: 370 over 360 gives 10 for one and
    // 360 - 10 = 350 for the other. At exactly the length, repeat is already 0 and pingPong is at
    // its peak.
    const Case cases[] = {
        {370.0f, 360.0f, 10.0f, 350.0f},
        {-1.0f, 360.0f, 359.0f, 1.0f},
        {3.0f, 2.0f, 1.0f, 1.0f},
        {5.0f, 2.0f, 1.0f, 1.0f},
        {4.0f, 2.0f, 0.0f, 0.0f},
        {2.0f, 2.0f, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(repeat(c.value, c.length), c.repeated, 1e-4f) << c.value << " " << c.length;
        EXPECT_NEAR(pingPong(c.value, c.length), c.bounced, 1e-4f) << c.value << " " << c.length;
    }
    // A tiny negative value would round up to exactly the length; it must wrap to 0 instead.
    EXPECT_EQ(repeat(-1e-9f, 360.0f), 0.0f);
    // A zero length has no range to wrap into, so the result is 0 instead of NaN.
    EXPECT_EQ(repeat(5.0f, 0.0f), 0.0f);
}

TEST(Mathf, DeltaAngleTakesTheShortWayInHalfOpenRange) {
    struct Case { float current, target, expected; };
    // The result lies above -180 and up to 180 inclusive. A half turn therefore comes out as +180
    // whichever way it is written, and 181 becomes -179.
    const Case cases[] = {
        {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f}, {0.0f, 180.0f, 180.0f},
        {0.0f, -180.0f, 180.0f}, {0.0f, 540.0f, 180.0f}, {0.0f, 181.0f, -179.0f},
        {720.0f, 10.0f, 10.0f},  {-10.0f, 10.0f, 20.0f}, {90.0f, 90.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(deltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
}

TEST(Mathf, MoveTowardsNeverOvershoots) {
    EXPECT_EQ(moveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(moveTowards(0.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_EQ(moveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(moveTowards(9.5f, 10.0f, 1.0f), 10.0f);
    // Many small steps land on the target exactly and stay there.
    float value = 0.0f;
    // After 33 steps the value is about 0.99, and a full step more would give 1.02. The last step
    // must be cut to the target, and the remaining calls must not move it.
    for (int i = 0; i < 100; ++i) value = moveTowards(value, 1.0f, 0.03f);
    EXPECT_EQ(value, 1.0f);
}

TEST(Mathf, AngleHelpersWrapAroundZero) {
    EXPECT_NEAR(moveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f, 1e-4f);
    // The gap is 20 degrees and the step allows 30, so the target itself is returned, as 10 and
    // not 370.
    EXPECT_EQ(moveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
    EXPECT_NEAR(moveTowardsAngle(10.0f, 350.0f, 5.0f), 5.0f, 1e-4f);
    // Halfway from 350 to 10 by the short way is 360, so the result is wrapped before it is
    // compared with 0.
    EXPECT_NEAR(repeat(lerpAngle(350.0f, 10.0f, 0.5f), 360.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(lerpAngle(0.0f, 90.0f, 0.5f), 45.0f, 1e-4f);
    EXPECT_NEAR(lerpAngle(0.0f, 90.0f, 5.0f), 90.0f, 1e-4f);
}

TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    struct Case { float start, target, smoothTime; };
    const Case cases[] = {{0.0f, 10.0f, 0.3f}, {10.0f, -5.0f, 0.1f}, {0.0f, 1.0f, 0.01f}, {3.0f, 3.5f, 1.0f}};
    const float dt = 1.0f / 60.0f;
    for (const Case& c : cases) {
        float value = c.start;
        // Each case starts with its own zero velocity, because smoothDamp carries its motion from
        // frame to frame in this variable.
        float velocity = 0.0f;
        // Multiplying by this sign lets the same two assertions serve rising and falling cases.
        const float direction = c.target > c.start ? 1.0f : -1.0f;
        float previous = value;
        for (int frame = 0; frame < 600; ++frame) {
            value = smoothDamp(value, c.target, velocity, c.smoothTime, kNoSpeedLimit, dt);
            ASSERT_GE((value - previous) * direction, 0.0f) << "turned back at frame " << frame;
            ASSERT_LE((value - c.target) * direction, 0.0f) << "overshot at frame " << frame;
            previous = value;
        }
        EXPECT_NEAR(value, c.target, 1e-3f);
    }
}

TEST(Mathf, SmoothDampReachesAboutTheGoalInSmoothTime) {
    float value = 0.0f;
    float velocity = 0.0f;
    // Sixty frames make one second, four times the smooth time of 0.25.
    for (int frame = 0; frame < 60; ++frame) value = smoothDamp(value, 1.0f, velocity, 0.25f, kNoSpeedLimit, 1.0f / 60.0f);
    EXPECT_GT(value, 0.95f);
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float value = 0.0f;
    float velocity = 0.0f;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 120; ++frame) {
        const float before = value;
        value = smoothDamp(value, 100.0f, velocity, 0.2f, 2.0f, dt);
        // At 2 units a second a frame may cover 2 / 60, about 0.033; the factor 1.01 allows for
        // rounding.
        ASSERT_LE(value - before, 2.0f * dt * 1.01f) << "frame " << frame;
    }
    // Two seconds at the limit cover at most 4 units, so passing 3 shows that the limit does not
    // hold the value back too far.
    EXPECT_GT(value, 3.0f);  // it does move, at close to the limit
}

TEST(Mathf, SmoothDampWithNoElapsedTimeChangesNothing) {
    // Frame time is 0 while the game is paused.
    float velocity = 0.0f;
    // Working out a velocity by dividing by the elapsed time would give 0 / 0 here, and a NaN
    // velocity would spoil every later frame. Both value and velocity must come back as they were.
    EXPECT_EQ(smoothDamp(5.0f, 5.0f, velocity, 0.3f, kNoSpeedLimit, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = 2.0f;
    EXPECT_EQ(smoothDamp(1.0f, 5.0f, velocity, 0.3f, kNoSpeedLimit, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 2.0f);

    Vec3 vectorVelocity{1, 0, 0};
    EXPECT_EQ(smoothDamp(Vec3::one, Vec3::one, vectorVelocity, 0.3f, kNoSpeedLimit, 0.0f), Vec3::one);
    EXPECT_FALSE(std::isnan(vectorVelocity.x));
}

TEST(Mathf, SmoothDampVectorConvergesWithoutOvershoot) {
    const Vec3 target{3, -4, 12};
    Vec3 position = Vec3::zero;
    Vec3 velocity = Vec3::zero;
    float previousGap = distance(position, target);
    for (int frame = 0; frame < 600; ++frame) {
        position = smoothDamp(position, target, velocity, 0.2f, kNoSpeedLimit, 1.0f / 60.0f);
        const float gap = distance(position, target);
        // The distance may not grow from one frame to the next; the small slack absorbs float
        // rounding close to the target.
        ASSERT_LE(gap, previousGap + 1e-6f) << "frame " << frame;
        // Still on the start's side of the target: never passed it.
        ASSERT_GE(dot(position - target, Vec3::zero - target), -1e-4f) << "frame " << frame;
        previousGap = gap;
    }
    EXPECT_NEAR(distance(position, target), 0.0f, 1e-3f);
    // Moving along a straight line, it stays on the line (no sideways drift).
    EXPECT_NEAR(angle(position, target), 0.0f, 0.05f);
}

TEST(Mathf, RoundHalfToEven) {
    struct Case { float value, expected; };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The last two rows would
    // fail if rounding were done by adding 0.5 and taking the floor: in float, 0.49999997 would
    // reach 1, and 8388609 would become 8388610.
    const Case cases[] = {
        {0.5f, 0.0f},  {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},   {-0.5f, 0.0f}, {-1.5f, -2.0f},
        {-2.5f, -2.0f}, {2.4f, 2.0f},  {2.6f, 3.0f},   {-2.6f, -3.0f}, {7.0f, 7.0f},  {0.49999997f, 0.0f},
        {8388609.0f, 8388609.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundHalfToEven(c.value), c.expected) << c.value;
        EXPECT_EQ(roundToIntHalfToEven(c.value), static_cast<int>(c.expected)) << c.value;
    }
    // Converting NaN or an out-of-range float to int is undefined in C++, so these inputs need set
    // results: 0 for NaN and the nearest int limit for the others.
    EXPECT_EQ(roundToIntHalfToEven(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(roundToIntHalfToEven(1e20f), INT_MAX);
    EXPECT_EQ(roundToIntHalfToEven(-1e20f), INT_MIN);
}

TEST(Mathf, Approximately) {
    EXPECT_TRUE(approximately(0.1f + 0.2f, 0.3f));
    // The tolerance grows with the values: near one million, neighbouring floats are 0.0625 apart,
    // so these two are one step from each other. Close to zero it is tiny, and 1e-10 already
    // counts as different.
    EXPECT_TRUE(approximately(1000000.0f, 1000000.06f));
    EXPECT_FALSE(approximately(1.0f, 1.001f));
    EXPECT_FALSE(approximately(0.0f, 1e-10f));
    EXPECT_TRUE(approximately(0.0f, 0.0f));
}

}  // namespace
}  // namespace engine
