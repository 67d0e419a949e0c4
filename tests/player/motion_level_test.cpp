// The game's own player rig in the game's own test level: what a player meets, at the template's
// real capsule, mass and heights.
#include <string>

#include "tests/player/motion_fixture.h"

namespace motiontest {
namespace {

using game::InputControl;

class LevelTest : public MotionFixture {
protected:
    void SetUp() override {
        MotionFixture::SetUp();
        world.destroy(*world.find("Floor"));  // the level's own ground only
        registerAllTypes();  // the level holds characters and props as well
        loadTestLevel();
    }
    // Forward for at most `seconds`, or until the body is past `untilZ`; then it settles.
    void walkForward(double seconds, float untilZ = 1e9f) {
        controls->moveY = 1.0f;
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && position().z < untilZ; ++i) world.step(kFrame);
        controls->moveY = 0.0f;
        run(0.5);
    }
};

TEST_F(LevelTest, TheEyeIsAtAStandingPersonsHeightAndLowersForCrouchAndProne) {
    spawnPlayer({0, 0, 20});
    look->setrotation(0.0f);
    run(1.5);
    ASSERT_TRUE(walker->grounded);
    const float standing = eyeAbove();
    EXPECT_GE(standing, 1.6f);
    EXPECT_LE(standing, 1.7f);

    tap(&InputControl::crouchHold);
    const float risingFrom = eyeAbove();
    EXPECT_GT(risingFrom, 1.2f) << "the eye sinks over the damping time, not at once";
    run(1.0);
    const float crouched = eyeAbove();
    EXPECT_GE(crouched, 1.0f);
    EXPECT_LE(crouched, 1.2f);

    tap(&InputControl::proneHold);
    run(1.0);
    const float prone = eyeAbove();
    EXPECT_GE(prone, 0.25f);
    EXPECT_LE(prone, 0.5f);

    tap(&InputControl::proneHold);  // stands up
    run(1.5);
    EXPECT_NEAR(eyeAbove(), standing, 0.01f);
}

struct ClimbCase {
    const char* name;
    engine::Vec3 start;
    double seconds;
    float floorHeight;  // where the feet end up
    float pastZ;        // well onto the top
};

class Climb : public LevelTest, public ::testing::WithParamInterface<ClimbCase> {};

TEST_P(Climb, ThePlayerWalksUpOntoTheTop) {
    const ClimbCase& c = GetParam();
    spawnPlayer(c.start);
    run(1.0);
    walkForward(c.seconds, c.pastZ);
    EXPECT_NEAR(feet(), c.floorHeight, 0.1f);
    EXPECT_GT(position().z, c.pastZ);
    EXPECT_TRUE(walker->grounded);
}

// Eight 0.25 m risers onto a 2 m landing; a 14 degree ramp onto a 2 m deck; a 25 degree ramp onto
// the 8 m ledge.
INSTANTIATE_TEST_SUITE_P(TestLevel, Climb,
                         ::testing::Values(ClimbCase{"Stairs", {10, 0, 1}, 4.0, 2.0f, 8.6f},
                                           ClimbCase{"Ramp", {-10, 0, -1}, 5.0, 2.0f, 12.0f},
                                           ClimbCase{"LedgeRamp", {20, 0, -17}, 9.0, 8.0f, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TunnelCase {
    const char* name;
    float x;
    bool InputControl::*posture;  // tapped before walking; null: standing
    bool passes;
};

class Tunnel : public LevelTest, public ::testing::WithParamInterface<TunnelCase> {};

// Each tunnel is 6 m long, from z = -15 to -9.
TEST_P(Tunnel, OnlyTheLowEnoughPostureGetsThrough) {
    const TunnelCase& c = GetParam();
    spawnPlayer({c.x, 0, -19});
    run(1.0);
    if (c.posture) tap(c.posture);
    run(1.0);
    walkForward(14.0, -8.0f);  // prone crawls at under 1 m/s
    if (c.passes)
        EXPECT_GT(position().z, -8.5f);
    else
        EXPECT_LT(position().z, -15.0f);
}

INSTANTIATE_TEST_SUITE_P(TestLevel, Tunnel,
                         ::testing::Values(TunnelCase{"CrouchedThroughTheCrouchTunnel", 0, &InputControl::crouchHold, true},
                                           TunnelCase{"StandingIsStoppedAtTheCrouchTunnel", 0, nullptr, false},
                                           TunnelCase{"ProneThroughTheCrawlTunnel", -8, &InputControl::proneHold, true},
                                           TunnelCase{"CrouchedIsStoppedAtTheCrawlTunnel", -8, &InputControl::crouchHold,
                                                      false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace motiontest
