// The walker's maths, without a world.
#include <gtest/gtest.h>

#include <string>

#include "game/player/walker_motion.h"

namespace {

using namespace game::walker;

// The limit is one whole point, not zero: 0.99 is still positive but already counts as dead.
TEST(WalkerMaths, AliveFromOneHitPointUp) {
    EXPECT_TRUE(alive(1.0f)) << "exactly 1 hit point still moves";
    EXPECT_TRUE(alive(300.0f));
    EXPECT_FALSE(alive(0.99f));
    EXPECT_FALSE(alive(-5.0f));
}

// One foot height and one tread under test. When lifts is false the lift value is never read, so
// those rows just hold 0.
struct LiftCase {
    const char* name;
    float feet, tread, treadAngle;
    bool lifts;
    float lift;
};

class StepUpLift : public ::testing::TestWithParam<LiftCase> {};

TEST_P(StepUpLift, OnlyLowWalkableTreadsLift) {
    const LiftCase& c = GetParam();
    // Every case shares a 0.3 m step limit and a 40 degree slope limit.
    const auto lift = stepUpLift(c.feet, c.tread, c.treadAngle, 0.3f, 40.0f);
    // This must be an ASSERT: it stops the test before an empty optional could be dereferenced
    // below.
    ASSERT_EQ(lift.has_value(), c.lifts);
    if (c.lifts) {
        EXPECT_NEAR(*lift, c.lift, 1e-5f);
    }
}

// The lift is relative to the feet, so 1.5 to 1.75 gives the same 0.25 plus clearance as 0 to
// 0.25. The step limit is inclusive; that row keeps the feet at 0 so the difference is exactly
// 0.3f, with no rounding to tip it over.
INSTANTIATE_TEST_SUITE_P(
    Walker, StepUpLift,
    ::testing::Values(LiftCase{"AStairRiser", 0.0f, 0.25f, 0.0f, true, 0.25f + kStepClearance},
                      LiftCase{"FromAStepAbove", 1.5f, 1.75f, 0.0f, true, 0.25f + kStepClearance},
                      LiftCase{"TheFullStepHeight", 0.0f, 0.3f, 0.0f, true, 0.3f + kStepClearance},
                      LiftCase{"TooHigh", 0.0f, 0.35f, 0.0f, false, 0},
                      LiftCase{"LevelGround", 0.0f, 0.0f, 0.0f, false, 0},
                      LiftCase{"ATreadTooSteepToStandOn", 0.0f, 0.2f, 45.0f, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WalkerMaths, RisersAreFacesSteeperThanTheSlopeLimit) {
    EXPECT_TRUE(isRiser(90.0f, 40.0f));
    EXPECT_FALSE(isRiser(14.0f, 40.0f)) << "a ramp is walked, not stepped";
    // The ray starts a little above the feet, and its length counts the 0.4 radius first, so only
    // kStepProbeReach extends beyond the body.
    const Ray riser = riserProbe({1, 2, 3}, {0, 0, 1}, 0.4f);
    EXPECT_FLOAT_EQ(riser.origin.y, 2.0f + kRiserProbeHeight);
    EXPECT_FLOAT_EQ(riser.length, 0.4f + kStepProbeReach);
    // The origin is moved past the hit point along the walking direction, so that the downward ray
    // meets the top of the step and not its face.
    const Ray tread = treadProbe({0, 0.1f, 5}, {0, 0, 1}, 0.0f, 0.3f);
    EXPECT_FLOAT_EQ(tread.origin.z, 5.0f + kTreadInset);
    EXPECT_FLOAT_EQ(tread.origin.y - tread.length, 0.0f) << "reaches down to the feet";
}

TEST(WalkerMaths, PostureHeightsSettleAtTheirRates) {
    const PostureSettings s{0.65f, 0.45f, -0.2f, 2.0f, 1.25f, -0.24f};
    // The factor that scales both rates: 1 - 0.24 / 2.24, about 0.893.
    const float h = -0.24f / 2.24f + 1.0f;
    const float dt = 0.02f;
    const PostureHeights standing = postureHeights(Posture::standing, false, 1.25f, dt, s);
    EXPECT_FLOAT_EQ(standing.midPos, 0.65f);
    // Rising is a tenth slower than sinking: one 0.02 s step adds about 0.064 here, while the
    // crouch below takes off about 0.071.
    EXPECT_FLOAT_EQ(standing.capsuleHeight, 1.25f + h * 0.9f * dt * 4.0f);
    // An unclamped step from 1.99 would reach about 2.054, so this pins the cap at the standing
    // height.
    EXPECT_FLOAT_EQ(postureHeights(Posture::standing, false, 1.99f, dt, s).capsuleHeight, 2.0f);
    const PostureHeights crouched = postureHeights(Posture::crouched, false, 2.0f, dt, s);
    EXPECT_FLOAT_EQ(crouched.midPos, 0.45f);
    EXPECT_FLOAT_EQ(crouched.capsuleHeight, 2.0f - h * dt * 4.0f);
    // Prone, and standing with the flag set, must give the same result: from 2.0 straight to about
    // 1.087 in one step, with no rate applied.
    for (const PostureHeights low : {postureHeights(Posture::prone, false, 2.0f, dt, s),
                                     postureHeights(Posture::standing, true, 2.0f, dt, s)}) {
        EXPECT_FLOAT_EQ(low.midPos, -0.2f);
        EXPECT_FLOAT_EQ(low.capsuleHeight, 1.25f / 1.15f) << "at once";
    }
}

TEST(WalkerMaths, ProbesFollowThePosture) {
    const ProbeGeometry standing = probeGeometry(Posture::standing, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, 2.0f, 0.36f, -0.24f);
    EXPECT_FLOAT_EQ(standing.capsuleCastDist, -0.24f * 0.2f + 0.5f);
    EXPECT_FLOAT_EQ(standing.sweepBase.y, 1.0f - 0.36f * 0.3f);
    EXPECT_FLOAT_EQ(standing.p2.y, 1.0f + 2.0f * 0.45f);
    const ProbeGeometry prone = probeGeometry(Posture::prone, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, 1.0f, 0.36f, -0.24f);
    EXPECT_FLOAT_EQ(prone.capsuleCastDist, 0.36f * 0.25f);
    EXPECT_FLOAT_EQ(prone.p2.y, 1.4f);
    // The points are sphere centres, so the radius is added back to compare tops: 1.64 + 0.36 =
    // 2.0 and 0.89 + 0.36 = 1.25. The foot centre at 0.46 leaves the sphere's underside 0.1 above
    // the floor.
    const RoomProbe room = roomProbe({0, 1, 0}, 0.0f, 0.36f, 2.0f, 1.25f);
    EXPECT_FLOAT_EQ(room.feet.y, 0.36f + 0.1f);
    EXPECT_FLOAT_EQ(room.standing.y + 0.36f, 2.0f) << "the standing capsule's top, less the 0.1 lift";
    EXPECT_FLOAT_EQ(room.crouched.y + 0.36f, 1.25f);
    const CapsuleSweep ground = groundProbe({0, 1, 0}, {0, 1, 0}, 0.4f, 0.36f, 0.9f);
    EXPECT_FLOAT_EQ(ground.point2.y, 1.0f + 0.4f * 0.8f);
    EXPECT_FLOAT_EQ(ground.direction.y, -1.0f);
    EXPECT_FLOAT_EQ(ground.distance, 0.9f);
}

TEST(WalkerMaths, SpeedsApproachTheirTargetsOutsideTheDeadBand) {
    // One 0.1 s step adds 1.2 towards the target of 9, whereas 8.95 is only 0.05 short and stays
    // as it is.
    EXPECT_FLOAT_EQ(baseSpeed(4.0f, true, false, 4, 9, 4, 1, 0.1f), 5.2f);
    EXPECT_FLOAT_EQ(baseSpeed(8.95f, true, false, 4, 9, 4, 1, 0.1f), 8.95f) << "within the dead band";
    EXPECT_FLOAT_EQ(baseSpeed(9.0f, false, false, 4, 9, 4, 2, 0.1f), 8.0f) << "bullet time walks faster";
    // Crouching and moving backwards each bring their own factor to 0.9 in one step, and the
    // factors multiply: 0.9 * 0.9 = 0.81, with the rest leaving the product unchanged.
    const SpeedFactors f = stepSpeedFactors({}, {false, true, false, true, 0.0f, -1.0f},
                                            {0.6f, 0.55f, 0.45f, 0.6f, 0.8f}, 0.1f);
    EXPECT_FLOAT_EQ(f.crouch, 0.9f);
    EXPECT_FLOAT_EQ(f.backward, 0.9f);
    EXPECT_FLOAT_EQ(f.prone, 1.0f);
    EXPECT_FLOAT_EQ(f.product(), 0.81f);
}

// A press at t = 1, released at `release`, with the sprint delay of each mode.
struct PressCase {
    const char* name;
    // A release sooner than this after the press leaves the sprint on; a later one ends it.
    float delay;  // hold 0, toggle 999, both 0.4
    float release;
    bool whileHeld, afterRelease;
};

class SprintPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(SprintPressTest, PressAndReleaseFollowTheMode) {
    const PressCase& c = GetParam();
    // A step with the button up comes first, so that the one at t = 1 is seen as a fresh press.
    SprintPress s = stepSprintPress({}, true, false, 0.5f, c.delay);
    s = stepSprintPress(s, true, true, 1.0f, c.delay);
    // Sampled just before the release, so a case's release time must stay later than 1.01 to keep
    // the clock moving forward.
    s = stepSprintPress(s, true, true, c.release - 0.01f, c.delay);
    EXPECT_EQ(s.active, c.whileHeld);
    s = stepSprintPress(s, true, false, c.release, c.delay);
    EXPECT_EQ(s.active, c.afterRelease);
    EXPECT_FALSE(stepSprintPress(s, false, false, c.release + 0.1f, c.delay).active) << "no movement, no sprint";
}

// With the 0.4 delay, a release at 1.1 comes 0.1 s after the press and counts as a tap, while one
// at 2.0 comes a full second after and counts as a hold.
INSTANTIATE_TEST_SUITE_P(Walker, SprintPressTest,
                         ::testing::Values(PressCase{"HoldStopsOnRelease", 0.0f, 2.0f, true, false},
                                           PressCase{"ToggleKeepsOn", 999.0f, 2.0f, true, true},
                                           PressCase{"BothTapKeepsOn", 0.4f, 1.1f, true, true},
                                           PressCase{"BothLongPressStopsOnRelease", 0.4f, 2.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WalkerMaths, ExhaustedStaminaWaitsThenRefillsAtOnce) {
    const StaminaSettings wait{5.0f, 3.0f, true};
    // Rest began at t = 10 and the wait is 3 s: at 12.9 nothing has come back, and at 13.1 the
    // full 5 returns in one step, clearing both flags.
    EXPECT_FLOAT_EQ(restStamina({0.0f, true, true}, 12.9f, 10.0f, 0.02f, wait).amount, 0.0f);
    const Stamina refilled = restStamina({0.0f, true, true}, 13.1f, 10.0f, 0.02f, wait);
    EXPECT_FLOAT_EQ(refilled.amount, 5.0f);
    EXPECT_FALSE(refilled.depleted || refilled.breathFx);
    // Stamina that was not exhausted skips the wait: one second into the rest, half a second adds
    // 0.5.
    EXPECT_FLOAT_EQ(restStamina({2.0f, false, false}, 11.0f, 10.0f, 0.5f, wait).amount, 2.5f);
    // 4.9 + 0.5 would overshoot, so the amount is capped at the maximum of 5.
    EXPECT_FLOAT_EQ(restStamina({4.9f, false, true}, 11.0f, 10.0f, 0.5f, {5.0f, 3.0f, false}).amount, 5.0f);
}

TEST(WalkerMaths, FallDamageBeyondTheThresholdOnly) {
    // A fall of exactly the threshold is still harmless.
    EXPECT_FALSE(fallDamage(5.5f, 0.0f, 5.5f, 2.0f, false));
    // The whole fall is charged, not just the part beyond the threshold: 6 * 2 = 12, where the
    // excess alone would give 1.
    EXPECT_FLOAT_EQ(fallDamage(6.0f, 0.0f, 5.5f, 2.0f, false).value_or(0), 12.0f);
    EXPECT_FALSE(fallDamage(6.0f, 0.0f, 5.5f, 2.0f, true)) << "into water";
    // A multiplier of zero has to give no result at all; an optional holding 0 would count as true
    // and fail here.
    EXPECT_FALSE(fallDamage(6.0f, 0.0f, 5.5f, 0.0f, false));
}

}  // namespace
