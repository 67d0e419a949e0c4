/*
 * Checks quaternion rotations: conversion to and from Euler angles, building from directions,
 * blending, stepping and the basic algebra. Results are judged mainly by what they do, either by
 * rotating a known vector or by measuring the angle to an expected rotation, because one rotation
 * can be written in several ways. Exact equality is kept for results that must be returned
 * unchanged, such as the identity for degenerate input or the target once it is reached.
 */
#include "engine/math/quat.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares by the angle between the rotations and not by components, since q and -q have opposite
// components but turn things the same way. The components are printed on failure.
void expectSameRotation(Quat actual, Quat expected, float toleranceDegrees = 0.01f) {
    EXPECT_LE(angle(actual, expected), toleranceDegrees)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

TEST(Quat, EulerConventions) {
    struct Case { Vec3 euler; Vec3 input; Vec3 expected; const char* meaning; };
    // Each row turns one axis and names the direction it must end on, which fixes both the signs
    // and the order. With pitch 90 and yaw 90, forward first goes down and yaw then leaves it
    // there; in the other order it would end at the right.
    const Case cases[] = {
        {{0, 90, 0}, Vec3::forward, Vec3::right, "positive yaw turns right"},
        {{0, -90, 0}, Vec3::forward, Vec3::left, "negative yaw turns left"},
        {{90, 0, 0}, Vec3::forward, Vec3::down, "positive pitch looks down"},
        {{-90, 0, 0}, Vec3::forward, Vec3::up, "negative pitch looks up"},
        {{0, 0, 90}, Vec3::right, Vec3::up, "positive roll lifts the right side"},
        {{0, 180, 0}, Vec3::forward, Vec3::back, "half turn"},
        // Order: pitch before yaw (yaw cannot move a straight-down view)...
        {{90, 90, 0}, Vec3::forward, Vec3::down, "pitch is applied before yaw"},
        // ...and roll before pitch.
        {{90, 0, 90}, Vec3::right, Vec3::forward, "roll is applied before pitch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meaning);
        expectNear(Quat::euler(c.euler) * c.input, c.expected);
    }
}

TEST(Quat, EulerIsYawTimesPitchTimesRoll) {
    // In a product the rightmost factor acts first, so this is roll, then pitch, then yaw.
    const Quat composed = Quat::angleAxis(40, Vec3::up) * Quat::angleAxis(30, Vec3::right) *
                          Quat::angleAxis(50, Vec3::forward);
    expectSameRotation(Quat::euler(30, 40, 50), composed, 1e-3f);
}

TEST(Quat, EulerAnglesReadBackInZeroTo360) {
    struct Case { Vec3 written; Vec3 read; };
    // Reading back wraps each angle into 0 to 360, so -10 returns as 350 and 720 as 0. Rows at 90
    // degrees of pitch use no roll, because there roll cannot be told apart from yaw.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{45, 270, 0}, {45, 270, 0}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{0, 720, 0}, {0, 0, 0}},
        {{-90, 45, 0}, {270, 45, 0}},  // straight up
        {{90, 30, 0}, {90, 30, 0}},    // straight down
        {{89.9f, 30, 10}, {89.9f, 30, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.written.x << ", " << c.written.y << ", " << c.written.z);
        const Vec3 read = Quat::euler(c.written).eulerAngles();
        EXPECT_NEAR(read.x, c.read.x, 0.01f);
        EXPECT_NEAR(read.y, c.read.y, 0.01f);
        EXPECT_NEAR(read.z, c.read.z, 0.01f);
    }
}

TEST(Quat, EulerRoundTripOverTheWholeGridIncludingThePoles) {
    // Every 45 degrees and the poles' neighbourhood: reading back and rebuilding gives the same rotation.
    const float pitches[] = {-180, -135, -90.01f, -90, -89.99f, -45, 0, 45, 89.99f, 90, 90.01f, 135, 180, 270};
    const float others[] = {-180, -135, -90, -45, 0, 30, 45, 90, 135, 180, 359};
    for (const float pitch : pitches) {
        for (const float yaw : others) {
            for (const float roll : others) {
                const Quat original = Quat::euler(pitch, yaw, roll);
                // The angles read back may differ from those written, for example when the pitch
                // is beyond 90 degrees. The rebuilt rotation is therefore compared, not the three
                // numbers.
                const Vec3 read = original.eulerAngles();
                SCOPED_TRACE(testing::Message() << pitch << ", " << yaw << ", " << roll << " -> " << read.x << ", "
                                                << read.y << ", " << read.z);
                for (const float component : {read.x, read.y, read.z}) {
                    ASSERT_GE(component, 0.0f);
                    // 360 itself is excluded, so an angle that rounds up to a full turn must come
                    // back as 0.
                    ASSERT_LT(component, 360.0f);
                }
                expectSameRotation(Quat::euler(read), original, 0.05f);
            }
        }
    }
}

TEST(Quat, AtThePoleRollFoldsIntoYaw) {
    // Looking straight down, yaw and roll turn about the same vertical axis in opposite senses.
    // The roll is reported as 0 and the yaw takes up both: 30 - 20 = 10.
    const Vec3 read = Quat::euler(90, 30, 20).eulerAngles();
    EXPECT_NEAR(read.x, 90.0f, 0.01f);
    EXPECT_NEAR(read.z, 0.0f, 0.01f);
    expectSameRotation(Quat::euler(read), Quat::euler(90, 30, 20), 0.05f);
}

TEST(Quat, LookRotation) {
    expectSameRotation(Quat::lookRotation(Vec3::forward), Quat::identity);
    expectNear(Quat::lookRotation(Vec3::right) * Vec3::forward, Vec3::right);
    // Forward alone leaves the roll open; this checks that the default up direction settles it.
    expectNear(Quat::lookRotation(Vec3::right) * Vec3::up, Vec3::up);
    expectNear(Quat::lookRotation(Vec3::back) * Vec3::forward, Vec3::back);
    expectNear(Quat::lookRotation({1, 0, 1}).eulerAngles(), {0, 45, 0}, 1e-3f);
    // Looking down a slope keeps the view's up in the vertical plane through forward.
    const Quat downSlope = Quat::lookRotation({0, -1, 1});
    // The direction drops one unit for each unit forward, which is a pitch of 45 degrees.
    expectNear(downSlope.eulerAngles(), {45, 0, 0}, 1e-3f);
    // A custom up: the object's up follows it.
    const Quat rolled = Quat::lookRotation(Vec3::forward, Vec3::right);
    expectNear(rolled * Vec3::up, Vec3::right);
    expectNear(rolled * Vec3::forward, Vec3::forward);
    // Unnormalised input is fine.
    expectNear(Quat::lookRotation({0, 0, 25}) * Vec3::forward, Vec3::forward);
}

TEST(Quat, LookRotationDegenerateInputsStayFinite) {
    // A zero direction gives nothing to look along, so the identity is returned.
    EXPECT_EQ(Quat::lookRotation(Vec3::zero), Quat::identity);
    // Forward and up are parallel, so their cross product is zero and gives no sideways axis. The
    // roll is then arbitrary, and only the forward direction is checked.
    const Quat up = Quat::lookRotation(Vec3::up, Vec3::up);
    expectNear(up * Vec3::forward, Vec3::up);
    const Quat down = Quat::lookRotation(Vec3::down);
    expectNear(down * Vec3::forward, Vec3::down);
    EXPECT_FALSE(std::isnan(down.w));
}

TEST(Quat, FromToRotation) {
    expectNear(Quat::fromToRotation(Vec3::forward, Vec3::right) * Vec3::forward, Vec3::right);
    // The inputs have lengths 3 and 2, so only their directions may count.
    expectNear(Quat::fromToRotation({0, 0, 3}, {0, 2, 0}) * Vec3::forward, Vec3::up);
    // For opposite vectors the cross product is zero and any perpendicular axis would do, so the
    // test checks where forward lands and not which way it turned.
    expectNear(Quat::fromToRotation(Vec3::forward, Vec3::back) * Vec3::forward, Vec3::back);
    EXPECT_EQ(Quat::fromToRotation(Vec3::zero, Vec3::up), Quat::identity);
}

TEST(Quat, SlerpEndpointsMidpointAndClamping) {
    const Quat a = Quat::identity;
    const Quat b = Quat::euler(0, 90, 0);
    expectSameRotation(slerp(a, b, 0.0f), a);
    expectSameRotation(slerp(a, b, 1.0f), b);
    expectSameRotation(slerp(a, b, 0.5f), Quat::euler(0, 45, 0));
    expectSameRotation(slerp(a, b, 0.25f), Quat::euler(0, 22.5f, 0));
    expectSameRotation(slerp(a, b, 3.0f), b);
    // Without clamping, a factor of 2 carries the 90 degree turn on to 180.
    expectSameRotation(slerpUnclamped(a, b, 2.0f), Quat::euler(0, 180, 0));
    // q and -q are one rotation: the blend still takes the short way.
    const Quat negated{-b.x, -b.y, -b.z, -b.w};
    // Blending the raw components towards the negated form would go the long way round; the sign
    // has to be matched first.
    expectSameRotation(slerp(a, negated, 0.5f), Quat::euler(0, 45, 0));
    // Across 0/360.
    expectSameRotation(slerp(Quat::euler(0, 350, 0), Quat::euler(0, 10, 0), 0.5f), Quat::identity);
    // Result stays unit length.
    const Quat mid = slerp(Quat::euler(10, 20, 30), Quat::euler(-40, 100, 5), 0.3f);
    // The dot product of a quaternion with itself is its squared length.
    EXPECT_NEAR(dot(mid, mid), 1.0f, 1e-5f);
}

TEST(Quat, LerpIsNormalisedAndShortWay) {
    const Quat b = Quat::euler(0, 90, 0);
    const Quat negated{-b.x, -b.y, -b.z, -b.w};
    const Quat mid = lerp(Quat::identity, negated, 0.5f);
    // The plain average of these two, once their signs match, has a length of about 0.92, so the
    // result has to be scaled back to 1.
    EXPECT_NEAR(dot(mid, mid), 1.0f, 1e-5f);
    expectSameRotation(mid, Quat::euler(0, 45, 0));
    expectSameRotation(lerp(Quat::identity, b, 7.0f), b);
}

TEST(Quat, AngleBetweenRotations) {
    EXPECT_NEAR(angle(Quat::identity, Quat::euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(angle(Quat::euler(0, 350, 0), Quat::euler(0, 10, 0)), 20.0f, 1e-3f);
    // The cosine of so small an angle rounds to exactly 1 in float, so an angle taken from the arc
    // cosine alone would come out as 0.
    EXPECT_NEAR(angle(Quat::identity, Quat::euler(0, 0.01f, 0)), 0.01f, 1e-4f);
    const Quat q = Quat::euler(10, 20, 30);
    EXPECT_NEAR(angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f, 1e-3f);
    EXPECT_TRUE(approximately(q, Quat{-q.x, -q.y, -q.z, -q.w}));
    EXPECT_FALSE(approximately(q, Quat::identity));
}

TEST(Quat, RotateTowardsStepsAtMostMaxDegrees) {
    const Quat target = Quat::euler(0, 90, 0);
    const Quat step = rotateTowards(Quat::identity, target, 30.0f);
    EXPECT_NEAR(angle(Quat::identity, step), 30.0f, 1e-3f);
    EXPECT_NEAR(angle(step, target), 60.0f, 1e-3f);
    // When the step exceeds the remaining angle, the target itself is returned, so exact equality
    // holds.
    EXPECT_EQ(rotateTowards(Quat::identity, target, 200.0f), target);
    expectSameRotation(rotateTowards(Quat::identity, target, 0.0f), Quat::identity);
    Quat current = Quat::identity;
    // Nine steps of 10 degrees cover the 90, give or take rounding; the tenth must settle exactly
    // on the target without passing it.
    for (int i = 0; i < 10; ++i) current = rotateTowards(current, target, 10.0f);
    EXPECT_EQ(current, target);
}

TEST(Quat, InverseMultiplicationAndNormalising) {
    const Quat q = Quat::euler(25, -70, 12);
    const Vec3 v{1, 2, 3};
    expectSameRotation(q * q.inverse(), Quat::identity);
    expectNear(q.inverse() * (q * v), v, 1e-4f);
    const Quat r = Quat::euler(-5, 33, 80);
    // Rotating by a product equals rotating by its right factor and then by its left one.
    expectNear((q * r) * v, q * (r * v), 1e-4f);
    expectNear(q.forward(), q * Vec3::forward);
    // A zero quaternion has no length to divide by, and a zero axis has no direction to turn
    // about. Both give the identity, which leaves things unrotated.
    EXPECT_EQ(Quat(0, 0, 0, 0).normalized(), Quat::identity);
    const Quat scaled = normalize(Quat{0, 2, 0, 2});
    EXPECT_NEAR(dot(scaled, scaled), 1.0f, 1e-6f);
    EXPECT_EQ(Quat::angleAxis(45, Vec3::zero), Quat::identity);
}

}  // namespace
}  // namespace engine
