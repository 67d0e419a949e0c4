/*
 * Drives a player body through short physics scenes and checks the movement component by its
 * effects: position, velocity, capsule size, stance and sprint flags, stamina, breath damage and
 * the look component. A usual scene is spawnPlayer(), about a second of run() to settle on the
 * floor, then controls, more steps and the checks. Most tests write the control fields directly;
 * the stick test and the key tap test switch the control component on and feed the real input
 * path. Run lengths and tolerances follow the walker's timings, so a changed speed or delay means
 * reworking the numbers.
 */
#include <cmath>

#include "engine/input/input_rig.h"
#include "tests/player/motion_fixture.h"

namespace motiontest {
namespace {

using game::InputControl;

class WalkerTest : public MotionFixture {};

TEST_F(WalkerTest, WalkingForwardForTwoSecondsCoversAboutTwiceTheWalkSpeed) {
    spawnPlayer();
    run(1.0);  // settle on the floor
    ASSERT_TRUE(walker->grounded);
    const engine::Vec3 start = position();

    // Through the rig, as a player's stick does: the mapping turns it into moveY.
    controls->setEnabled(true);
    controls->IsFlyCamActive = false;
    engine::InputRig& rig = input.rig();
    const engine::AxisId stick = rig.axisId("Joystick Move Y");
    // Stops here when the rig has no axis of this name, so a renamed axis does not show up as a
    // player who fails to move.
    ASSERT_NE(stick, engine::kNoInput);
    // 120 frames make the two seconds. The axis is written again before each step, so the test
    // does not depend on the rig keeping a value between frames.
    for (int i = 0; i < 120; ++i) {
        rig.setAxis(stick, engine::InputSource::Script, 0.5f);  // full speed, short of the sprinting rim
        world.step(kFrame);
    }
    // Half deflection already gives the full walking input, which is why the distance below is
    // compared with the whole walk speed.
    EXPECT_FLOAT_EQ(controls->moveY, 1.0f);
    const engine::Vec3 moved = position() - start;
    // Speed ramps up over the first quarter second, so a little under 2 s x 4 m/s.
    EXPECT_NEAR(moved.z, 2.0f * walker->walkSpeed, 0.8f);
    EXPECT_NEAR(moved.x, 0.0f, 0.05f);
    EXPECT_TRUE(walker->moving);
    EXPECT_FALSE(walker->sprintActive);
}

TEST_F(WalkerTest, TheBodyTurnsWithTheCameraRigAndWalksWhereItFaces) {
    spawnPlayer();
    run(1.0);
    // Only the camera rig is turned, not the player. At a yaw of 90 degrees forward is +x, so the
    // walk below must show up in x and leave z alone.
    rigObj->transform().setEulerAngles({0, 90, 0});
    const engine::Vec3 start = position();
    controls->moveY = 1.0f;
    run(1.0);
    EXPECT_NEAR(playerObj->transform().eulerAngles().y, 90.0f, 0.01f);
    const engine::Vec3 moved = position() - start;
    EXPECT_GT(moved.x, 3.0f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
}

TEST_F(WalkerTest, WallAheadStopsForwardMotionButBackingAwayStillWorks) {
    // The wall is centred on z = 2 and 1 m deep, so its near face is at z = 1.5, and the body must
    // come to rest below z = 1.05.
    box("Wall", {0, 1.5f, 2.0f}, {10, 3, 1});
    spawnPlayer();
    run(1.0);
    controls->moveY = 1.0f;
    run(2.0);
    const float atWall = position().z;
    EXPECT_LT(atWall, 1.5f - 0.45f);
    // moveY is still 1 here. The walker itself has dropped the forward input, so the body is not
    // merely being held back by the contact.
    EXPECT_FLOAT_EQ(walker->inputY, 0.0f);
    EXPECT_FLOAT_EQ(walker->InputYLerpSpeed, 128.0f);

    controls->moveY = -1.0f;
    run(0.5);
    EXPECT_LT(position().z, atWall - 0.3f);
    // Full backward input is reached at once after the block, so the wall cancels the forward
    // direction only.
    EXPECT_FLOAT_EQ(walker->inputY, -1.0f);
}

struct SlopeCase {
    const char* name;
    float degrees;
    int slopeLimit;
    bool climbs;
};

class SlopeTest : public WalkerTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, SlopesSteeperThanTheLimitTakeAwayTheMovementForce) {
    const SlopeCase c = GetParam();
    // The box turns about its centre at height 0, so its near half sinks. At 20 degrees the top
    // surface crosses height 0 at about z = 5.3, some 8 m from the spawn point: roughly half of
    // the four seconds go on the flat, and a shorter run would not reach the heights checked.
    engine::SceneObject& ramp = box("Ramp", {0, 0, 6}, {6, 0.5f, 12});
    ramp.transform().setEulerAngles({-c.degrees, 0, 0});  // rises toward +z
    spawnPlayer({0, 0, -3});
    walker->slopeLimit = c.slopeLimit;
    run(1.0);
    controls->moveY = 1.0f;
    run(4.0);
    // Blocked, the body rises only the little a contact needs to count as too steep.
    if (c.climbs)
        EXPECT_GT(position().y, 2.2f);
    else
        EXPECT_LT(position().y, 1.6f);
}

// The 55 degree ramp appears twice, blocked with a limit of 40 and climbed with 70, so the limit
// decides and not the steepness alone.
INSTANTIATE_TEST_SUITE_P(Ramps, SlopeTest,
                         ::testing::Values(SlopeCase{"Gentle", 20.0f, 40, true}, SlopeCase{"TooSteep", 55.0f, 40, false},
                                           SlopeCase{"SteepWithinAHigherLimit", 55.0f, 70, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FallCase {
    const char* name;
    float ledgeHeight;
    bool intoWater;
    bool hurts;
};

class FallDamageTest : public WalkerTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallDamageTest, StepsOffALedgeAndTakesTheFormulasDamage) {
    const FallCase c = GetParam();
    // Centred at half its height, the ledge has its top at ledgeHeight. It is 4 m deep, so the
    // edge lies 2 m ahead of the player.
    box("Ledge", {0, c.ledgeHeight * 0.5f, 0}, {4, c.ledgeHeight, 4});
    spawnPlayer({0, c.ledgeHeight, 0});
    run(1.0);
    ASSERT_TRUE(walker->grounded);
    // Read after the player has settled on the ledge, so a hit taken while spawning cannot count
    // towards the fall.
    const float before = vitals->hitPoints;

    controls->moveY = 1.0f;
    float fallStart = 0.0f;
    float landedAt = 0.0f;
    bool wasFalling = false;
    // Runs until a fall has been seen and is over, or for six seconds. Both levels are read before
    // the step, so landedAt is up to one frame early: after 8 m the body moves at about 12.5 m/s,
    // or 0.21 m a frame, which the 0.5 m tolerance on the drop covers.
    for (int i = 0; i < 60 * 6 && !(wasFalling && !walker->falling); ++i) {
        if (c.intoWater) walker->inWater = true;  // as the water volume keeps saying
        wasFalling = wasFalling || walker->falling;
        if (walker->falling) fallStart = walker->fallStartLevel;
        landedAt = position().y;
        world.step(kFrame);
    }
    // These two checks tell apart the ways the loop can run out: the player never left the ledge,
    // or never landed.
    ASSERT_TRUE(wasFalling);
    ASSERT_FALSE(walker->falling);
    const float drop = fallStart - landedAt;
    EXPECT_NEAR(drop, c.ledgeHeight, 0.5f);
    const float damage = before - vitals->hitPoints;
    if (c.hurts)
        EXPECT_NEAR(damage, walker->fallDamageMultiplier * drop, 0.3f);
    else
        EXPECT_FLOAT_EQ(damage, 0.0f);
}

// Five metres cost nothing and eight do, so the damage threshold lies between them. The last two
// cases differ only in the water.
INSTANTIATE_TEST_SUITE_P(Ledges, FallDamageTest,
                         ::testing::Values(FallCase{"ThreeMetres", 3.0f, false, false},
                                           FallCase{"BelowThreshold", 5.0f, false, false},
                                           FallCase{"EightMetres", 8.0f, false, true},
                                           FallCase{"EightMetresIntoWater", 8.0f, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerTest, CrouchAndProneLowerTheCapsuleAndALowCeilingKeepsThemDown) {
    spawnPlayer();
    run(1.0);
    // One tap is enough to go down and stay down through the run, so crouching works as a toggle
    // here.
    tap(&InputControl::crouchHold);
    run(0.5);
    EXPECT_TRUE(walker->crouched);
    EXPECT_FLOAT_EQ(capsule->height, walker->crouchingCapsuleHeight);
    EXPECT_FLOAT_EQ(walker->midPos, walker->crouchingCamHeight);
    EXPECT_LT(position().y, 0.7f);

    // Added only once the player is down, because a standing capsule does not fit under it.
    box("Ceiling", {0, 2.1f, 0}, {10, 1, 10});  // underside at 1.6 m
    run(0.1);
    tap(&InputControl::crouchHold);
    run(0.5);
    EXPECT_TRUE(walker->crouched) << "no head room to stand";
    EXPECT_FLOAT_EQ(capsule->height, walker->crouchingCapsuleHeight);

    tap(&InputControl::proneHold);
    run(0.5);
    EXPECT_TRUE(walker->prone);
    EXPECT_FALSE(walker->crouched);
    // Prone has no capsule height of its own: it is the crouching height divided by 1.15.
    EXPECT_NEAR(capsule->height, walker->crouchingCapsuleHeight / 1.15f, 1e-5f);
    EXPECT_FLOAT_EQ(walker->midPos, walker->proneCamHeight);

    tap(&InputControl::proneHold);
    run(0.2);
    EXPECT_TRUE(walker->prone) << "no head room to stand from prone";
    // Rising goes by stages. The crouching capsule fits below 1.6 m, so this tap succeeds where
    // the one for standing was refused.
    tap(&InputControl::crouchHold);
    run(0.5);
    EXPECT_TRUE(walker->crouched) << "room enough to rise to a crouch";
    EXPECT_FALSE(walker->prone);

    // With the ceiling gone, the same tap that failed above must now stand the player up.
    world.destroy(*world.find("Ceiling"));
    run(0.1);
    tap(&InputControl::crouchHold);
    run(1.0);
    EXPECT_FALSE(walker->crouched);
    EXPECT_FLOAT_EQ(capsule->height, walker->standingCapsuleheight);
    EXPECT_FLOAT_EQ(walker->midPos, walker->standingCamHeight);
}

TEST_F(WalkerTest, JumpsOnlyFromTheGroundAndNeedsAReleaseBetweenJumps) {
    spawnPlayer();
    run(1.0);
    // jumpSpeed acts as a height in v = sqrt(2gh): 4 / 1.12 is 3.57, which gives a take-off speed
    // of about 8.37 m/s. The tolerance leaves room for the gravity already applied in the first
    // frame.
    const float expected = std::sqrt(2.0f * 9.81f * 4.0f / 1.12f);
    EXPECT_NEAR(walker->jumpSpeed, 4.0f / 1.12f, 1e-4f);

    // The held state and the press are separate signals, and the walker looks at both. Setting
    // only the press would not test the release rule further down.
    controls->jumpHold = true;
    press(&InputControl::jumpPress);
    world.step(kFrame);
    EXPECT_TRUE(walker->jumping);
    EXPECT_NEAR(body->velocity().y, expected, 0.6f);

    run(0.2);
    ASSERT_FALSE(walker->grounded);
    const float rising = body->velocity().y;
    press(&InputControl::jumpPress);  // in the air: nothing
    world.step(kFrame);
    // A second take-off would lift the velocity back to about 8.4, so a falling value shows that
    // the press did nothing.
    EXPECT_LT(body->velocity().y, rising);

    // The flight lasts about 2 x 8.37 / 9.81 = 1.71 s, and the steps since take-off add up to
    // about 1.73 s. A higher jump needs a longer run here.
    run(1.5);  // landed, jump still held
    ASSERT_TRUE(walker->grounded);
    ASSERT_FALSE(walker->jumping);
    press(&InputControl::jumpPress);
    world.step(kFrame);
    EXPECT_FALSE(walker->jumping) << "a new jump needs the button released";

    controls->jumpHold = false;
    run(0.5);
    controls->jumpHold = true;
    press(&InputControl::jumpPress);
    world.step(kFrame);
    EXPECT_TRUE(walker->jumping);
}

TEST_F(WalkerTest, NoJumpWhileCrouchedButTheJumpButtonStandsUp) {
    spawnPlayer();
    run(1.0);
    tap(&InputControl::crouchHold);
    run(0.5);
    ASSERT_TRUE(walker->crouched);
    controls->jumpHold = true;
    press(&InputControl::jumpPress);
    controls->jumpHold = false;
    world.step(kFrame);
    // The press is used up by standing, so one press never gives both a rise and a jump.
    EXPECT_FALSE(walker->jumping);
    EXPECT_FALSE(walker->crouched);
}

struct SprintCase {
    const char* name;
    game::sprintType mode;
    float holdSeconds;
    bool sprintingWhileHeld;
    bool sprintingAfterRelease;
};

class SprintModeTest : public WalkerTest, public ::testing::WithParamInterface<SprintCase> {};

TEST_P(SprintModeTest, PressHoldAndReleaseFollowTheMode) {
    const SprintCase c = GetParam();
    spawnPlayer();
    walker->sprintMode = c.mode;
    run(1.0);
    controls->moveY = 1.0f;
    run(0.3);
    controls->sprintHold = true;
    run(c.holdSeconds);
    EXPECT_EQ(walker->sprintActive, c.sprintingWhileHeld);
    controls->sprintHold = false;
    run(0.2);
    EXPECT_EQ(walker->sprintActive, c.sprintingAfterRelease);
}

// In the mode called both, 0.1 s leaves the sprint on after release and 1 s ends it, so the limit
// between a tap and a hold lies between these times.
INSTANTIATE_TEST_SUITE_P(Modes, SprintModeTest,
                         ::testing::Values(SprintCase{"HoldSprintsWhileHeld", game::sprintType::hold, 1.0f, true, false},
                                           SprintCase{"ToggleKeepsSprinting", game::sprintType::toggle, 1.0f, true, true},
                                           SprintCase{"BothTapStarts", game::sprintType::both, 0.1f, true, true},
                                           SprintCase{"BothLongHoldStopsOnRelease", game::sprintType::both, 1.0f, true,
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tap of the sprint key lasts one frame and sprinting is decided in the physics step, which most
// frames skip at a high frame rate and some frames run twice at a low one.
class SprintTapAtFrameRate : public WalkerTest, public ::testing::WithParamInterface<int> {
protected:
    void key(engine::Key k, bool down) { frame.events.push_back(engine::input::KeyEvent{k, down}); }
    // Adding 0.5 rounds to the nearest frame, so 0.3 s at 30 Hz is 9 steps even if the division
    // comes out just below 9. Events are cleared after each step, so a key change is delivered
    // once.
    void frames(double seconds) {
        const double step = 1.0 / GetParam();
        for (int i = 0, n = static_cast<int>(seconds / step + 0.5); i < n; ++i) {
            world.step(step);
            frame.clear();
        }
    }
    void oneFrame() { frames(1.0 / GetParam()); }
};

TEST_P(SprintTapAtFrameRate, EveryTapStartsASprint) {
    spawnPlayer();
    controls->setEnabled(true);
    controls->IsFlyCamActive = false;
    frames(1.0);
    ASSERT_TRUE(walker->grounded);
    for (int tap = 0; tap < 6; ++tap) {
        key(engine::Key::W, true);
        // At 30 Hz the six waits round to 9, 9, 10, 10, 11 and 11 frames.
        frames(0.3 + 0.013 * tap);  // the taps fall at different points between physics steps
        key(engine::Key::LeftShift, true);
        oneFrame();
        EXPECT_TRUE(controls->sprintHold) << "frame readers see the tap in its own frame";
        key(engine::Key::LeftShift, false);
        oneFrame();
        frames(0.1);
        EXPECT_TRUE(walker->sprintActive) << "tap " << tap << " at " << GetParam() << " Hz";
        key(engine::Key::W, false);  // standing still ends the sprint
        frames(0.2);
        // Each round must start without a sprint, or the next tap would get the credit for one
        // left running.
        ASSERT_FALSE(walker->sprintActive);
    }
}

INSTANTIATE_TEST_SUITE_P(Walker, SprintTapAtFrameRate, ::testing::Values(30, 60, 144, 240));

TEST_F(WalkerTest, SprintingIsFasterAndBackwardInputCancelsIt) {
    spawnPlayer();
    walker->sprintMode = game::sprintType::toggle;
    run(1.0);
    controls->moveY = 1.0f;
    run(0.3);
    tap(&InputControl::sprintHold);
    run(1.0);
    ASSERT_TRUE(walker->sprintActive);
    EXPECT_NEAR(walker->speed, walker->sprintSpeed, 0.11f);
    EXPECT_GT(body->velocity().z, walker->walkSpeed + 2.0f);

    controls->moveY = -1.0f;
    // Keep this run short: cancelSprint is raised only briefly, and two frames later it must
    // already be down again.
    run(2.0 * kFrame);
    EXPECT_FALSE(walker->sprintActive);
    EXPECT_TRUE(walker->cancelSprint);
    run(2.0 * kFrame);
    EXPECT_FALSE(walker->cancelSprint) << "cleared again while zoom is not held";
}

TEST_F(WalkerTest, ExhaustedStaminaRefillsAtOnceThreeSecondsAfterTheSprint) {
    spawnPlayer();
    walker->sprintMode = game::sprintType::toggle;
    run(1.0);
    controls->moveY = 1.0f;
    run(0.3);
    tap(&InputControl::sprintHold);
    // The sprint has to end between 4.5 and 5.5 s into this test's sprint for the three second
    // wait to be unfinished at the next check and over at the last one.
    run(5.5);
    EXPECT_LE(walker->staminaForSprintAmt, 0.0f);
    EXPECT_TRUE(walker->staminaDepleted);
    EXPECT_FALSE(walker->sprintActive);
    run(2.0);
    EXPECT_LE(walker->staminaForSprintAmt, 0.0f) << "still waiting out the regeneration time";
    run(1.0);
    EXPECT_FLOAT_EQ(walker->staminaForSprintAmt, walker->staminaForSprint);
    EXPECT_FALSE(walker->staminaDepleted);
}

TEST_F(WalkerTest, LeaningIsBlockedByAWallCloserThanTheLeanDistance) {
    box("WallOnTheRight", {1.2f, 1.5f, 0}, {0.5f, 3, 10});
    spawnPlayer();
    run(1.0);
    controls->leanLeftHold = true;
    run(0.5);
    // Left is negative. leanAmt is the target and is exact, while leanPos follows it and is only
    // checked for having gone far enough.
    EXPECT_FLOAT_EQ(walker->leanAmt, -walker->leanDistance);
    EXPECT_LT(walker->leanPos, -0.6f);
    controls->leanLeftHold = false;
    controls->leanRightHold = true;
    run(0.5);
    EXPECT_FLOAT_EQ(walker->leanAmt, 0.0f);
    // Left alone reached the full lean above, so the zero now comes from holding both keys and not
    // from the wall.
    controls->leanLeftHold = true;  // both: upright
    run(0.1);
    EXPECT_FLOAT_EQ(walker->leanAmt, 0.0f);
}

TEST_F(WalkerTest, DrowningHurtsEveryOneAndThreeQuarterSecondsAfterTheBreathRunsOut) {
    spawnPlayer();
    run(1.0);
    const float before = vitals->hitPoints;
    // The breath state is written directly, with no water in the scene, so only the timing is
    // tested.
    walker->holdingBreath = true;
    walker->diveStartTime = static_cast<float>(world.clock().time());
    run(10.2);
    EXPECT_TRUE(walker->drowning);
    EXPECT_FLOAT_EQ(vitals->hitPoints, before);
    run(5.0);  // 15.2 s under: the first hit
    EXPECT_FLOAT_EQ(before - vitals->hitPoints, walker->drownDamage);
    run(1.75);
    // Exactly two hits at 16.95 s: with 1.75 s between hits, the third is not due yet.
    EXPECT_FLOAT_EQ(before - vitals->hitPoints, 2.0f * walker->drownDamage);
    walker->holdingBreath = false;
    world.step(kFrame);
    world.step(kFrame);
    EXPECT_FALSE(walker->drowning);
}

TEST_F(WalkerTest, APlayerAtExactlyOneHitPointStillWalksAndLooks) {
    spawnPlayer();
    look->setrotation(0.0f);
    // The edge between living and dead: a comparison that counted 1 as dead would stop the walk
    // and switch off the look.
    vitals->hitPoints = 1.0f;
    run(1.0);
    const float startZ = position().z;
    controls->moveY = 1.0f;
    run(1.0);
    EXPECT_GT(position().z - startZ, 2.5f);
    EXPECT_TRUE(look->enabled());
}

// Wading ends when the water is left, not when any wall or floor is let go of.
TEST_F(WalkerTest, OnlyLeavingTheWaterEndsWading) {
    spawnPlayer();
    run(1.0);
    // No water is near, so nothing but the end of the floor contact could clear the flag during
    // this jump.
    walker->inWater = true;
    controls->jumpHold = true;
    press(&InputControl::jumpPress);
    controls->jumpHold = false;
    run(0.3);
    ASSERT_FALSE(walker->grounded) << "off the floor: its contact has ended";
    EXPECT_TRUE(walker->inWater);

    run(1.5);
    // A thin slab on the floor with the Water tag. The next jump ends a contact with this object,
    // and that one must clear the flag.
    box("Shallows", {0, 0.05f, 0}, {4, 0.1f, 4}).setTag("Water");
    run(1.0);
    ASSERT_TRUE(walker->grounded);
    controls->jumpHold = true;
    press(&InputControl::jumpPress);
    controls->jumpHold = false;
    run(0.3);
    EXPECT_FALSE(walker->inWater);
}

TEST_F(WalkerTest, DeathTakesTheLookAwayAndAStaleHealthValueDoesNotKeepItAway) {
    spawnPlayer();
    look->setrotation(0.0f);
    run(0.5);
    vitals->hitPoints = 0.0f;
    run(0.1);
    EXPECT_FALSE(look->enabled());
    // The look follows the current health rather than a latch set at death, so it comes back once
    // the value is above the limit.
    vitals->hitPoints = 300.0f;  // the manager's late health update
    run(0.1);
    EXPECT_TRUE(look->enabled());
}

}  // namespace
}  // namespace motiontest
