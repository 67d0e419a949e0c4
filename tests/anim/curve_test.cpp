/*
 * Checks the time arithmetic under the animation system without a world or scene objects: curve
 * evaluation, key insertion, the mapping of a play head into a clip, and the test for a finished
 * play. Most checks are rows of a table holding inputs and an expected result, with the label or
 * mode and time printed on failure.
 */
#include <gtest/gtest.h>

#include "engine/anim/animation_curve.h"
#include "engine/anim/wrap_mode.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::TangentMode;

AnimationCurve threeKeys(TangentMode mode) {
    AnimationCurve c({{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}});
    // Tangents are derived from the keys, so the mode is applied after the keys are in place.
    c.setTangents(mode);
    return c;
}

struct CurveCase {
    const char* label;
    AnimationCurve curve;
    float time;
    float expected;
};

TEST(AnimationCurve, EvaluatesTable) {
    // Key fields are time, value, in tangent, out tangent. Leaving at slope 1 and arriving at
    // slope -1 gives 0.125 * 1 + 0.125 * 1 = 0.25 midway, although both values are 0.
    const AnimationCurve hermite({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f, 0.0f}});
    // Outside the keys the nearest value holds, and an empty curve gives 0. With flat tangents a
    // segment follows 3t^2 - 2t^3, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625. The three-key
    // smooth row gives the same number because the middle key is a peak between equal neighbours,
    // so its slope is 0 too.
    const CurveCase cases[] = {
        {"linear before first key holds", AnimationCurve::linear(0, 0, 2, 4), -1.0f, 0.0f},
        {"linear at start", AnimationCurve::linear(0, 0, 2, 4), 0.0f, 0.0f},
        {"linear quarter", AnimationCurve::linear(0, 0, 2, 4), 0.5f, 1.0f},
        {"linear middle", AnimationCurve::linear(0, 0, 2, 4), 1.0f, 2.0f},
        {"linear after last key holds", AnimationCurve::linear(0, 0, 2, 4), 3.0f, 4.0f},
        {"smooth middle", AnimationCurve::smooth(0, 0, 1, 1), 0.5f, 0.5f},
        {"smooth eases in", AnimationCurve::smooth(0, 0, 1, 1), 0.25f, 0.15625f},
        {"constant preset", AnimationCurve::constant(0, 1, 5), 0.5f, 5.0f},
        {"explicit tangents", hermite, 0.5f, 0.25f},
        {"linear mode, three keys", threeKeys(TangentMode::Linear), 0.25f, 0.25f},
        {"linear mode, falling segment", threeKeys(TangentMode::Linear), 1.5f, 0.5f},
        {"smooth mode, flat ends", threeKeys(TangentMode::Smooth), 0.25f, 0.15625f},
        {"step holds before the next key", threeKeys(TangentMode::Constant), 0.99f, 0.0f},
        {"step takes the key's value on it", threeKeys(TangentMode::Constant), 1.0f, 1.0f},
        {"step holds after a key", threeKeys(TangentMode::Constant), 1.5f, 1.0f},
        {"single key everywhere", AnimationCurve({{1.0f, 7.0f}}), 0.0f, 7.0f},
        {"empty curve", AnimationCurve(), 1.0f, 0.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.evaluate(c.time), c.expected, 1e-5f) << c.label;
}

TEST(AnimationCurve, AddKeyKeepsOrderAndReplacesSameTime) {
    AnimationCurve c;
    // Keys go in as 2, 0, 1, so the order checked below has to come from addKey() itself.
    c.addKey({2.0f, 20.0f});
    c.addKey({0.0f, 0.0f});
    c.addKey({1.0f, 10.0f});
    // A second key at time 1 replaces the first one; the size stays 3 and the value becomes 11.
    c.addKey({1.0f, 11.0f});
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[1].value, 11.0f);
    EXPECT_EQ(c.startTime(), 0.0f);
    EXPECT_EQ(c.endTime(), 2.0f);
}

struct WrapCase {
    engine::WrapMode mode;
    // The unwrapped play head, which may be negative or lie beyond the clip; expected is the time
    // inside the clip.
    double time;
    double expected;
};

TEST(WrapMode, MapsPlayHeadIntoClipTable) {
    using engine::WrapMode;
    // With a length of 2, a loop that lands on a positive multiple gives the end, not the start: 2
    // and 4 both map to 2, while 0 stays 0. Negative heads wrap from the end, so -0.5 becomes 1.5.
    // Ping-pong repeats every 4: 3 is on the way back at 1, and 5 is on the way out at 1.
    const WrapCase cases[] = {
        {WrapMode::Once, -1.0, 0.0},        {WrapMode::Once, 1.0, 1.0},          {WrapMode::Once, 3.0, 2.0},
        {WrapMode::ClampForever, 5.0, 2.0}, {WrapMode::Loop, 0.0, 0.0},          {WrapMode::Loop, 1.0, 1.0},
        {WrapMode::Loop, 2.0, 2.0},         {WrapMode::Loop, 3.0, 1.0},          {WrapMode::Loop, 4.0, 2.0},
        {WrapMode::Loop, -0.5, 1.5},        {WrapMode::PingPong, 1.0, 1.0},      {WrapMode::PingPong, 2.0, 2.0},
        {WrapMode::PingPong, 3.0, 1.0},     {WrapMode::PingPong, 4.0, 0.0},      {WrapMode::PingPong, 5.0, 1.0},
        {WrapMode::PingPong, -1.0, 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(engine::wrapTime(c.mode, c.time, 2.0), c.expected, 1e-9)
            << engine::enumName(c.mode) << " at " << c.time;
    // A zero length leaves nothing to wrap by, so the result is 0 and not a division by zero.
    EXPECT_EQ(engine::wrapTime(WrapMode::Loop, 3.0, 0.0), 0.0) << "a clip without length";
}

TEST(WrapMode, OnlyOnceFinishesAtTheEndItRunsTowards) {
    using engine::WrapMode;
    // Arguments are mode, head, length and speed. The sign of the speed picks the end that counts:
    // 2.0 going forward, 0.0 going backward. At speed 0 there is no such end, so even a head at
    // 5.0 is not finished.
    EXPECT_TRUE(engine::hasFinished(WrapMode::Once, 2.0, 2.0, 1.0f));
    EXPECT_FALSE(engine::hasFinished(WrapMode::Once, 1.9, 2.0, 1.0f));
    EXPECT_TRUE(engine::hasFinished(WrapMode::Once, 0.0, 2.0, -1.0f));
    EXPECT_FALSE(engine::hasFinished(WrapMode::Once, 2.0, 2.0, -1.0f));
    EXPECT_FALSE(engine::hasFinished(WrapMode::Once, 5.0, 2.0, 0.0f));
    EXPECT_FALSE(engine::hasFinished(WrapMode::Loop, 5.0, 2.0, 1.0f));
    EXPECT_FALSE(engine::hasFinished(WrapMode::ClampForever, 5.0, 2.0, 1.0f));
}

}  // namespace
