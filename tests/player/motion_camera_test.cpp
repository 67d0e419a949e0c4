/*
 * Tests how the player's view is driven: mouse look, first and third person camera, landing dip,
 * walking bob and the pain flash. Most tests spawn the player from the motion fixture, call
 * setrotation to wake the look, write to the controls and step the world frame by frame, reading
 * the values that the look, camera and bob components leave behind. The mouse and stick tests
 * switch the real controls on instead and feed the input layer beneath them. The order matters:
 * the look ignores input until setrotation has been called, and saved settings are stored before
 * the spawn.
 */
#include <cmath>

#include "engine/input/input_rig.h"
#include "engine/math/mathf.h"
#include "engine/ui/ui_image.h"
#include "game/player/horizontal_bob.h"
#include "game/player/pain_fade.h"
#include "game/player/vertical_bob.h"
#include "game/state/saved_keys.h"
#include "game/weapons/ironsights.h"
#include "tests/player/motion_fixture.h"

namespace motiontest {
namespace {

using game::SmoothMouseLook;

class CameraTest : public MotionFixture {};

// The remainder keeps its sign, so 370 becomes 10 and -370 becomes -10 before the limits apply.
// The mouse look and the camera each have their own function, and the two must agree.
TEST(ClampAngleTest, WrapsByRemainderThenClamps) {
    struct Case {
        float angle, min, max, expected;
    } cases[] = {{370, -360, 360, 10}, {-370, -360, 360, -10}, {100, -85, 85, 85}, {-100, -85, 85, -85}, {30, -85, 85, 30}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
        EXPECT_FLOAT_EQ(game::CameraControl::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    }
}

// The cases sit on both sides of the table's steps: up to 8 gives 0.2 and 9 gives 0.3, for
// example. Above 25 the second argument comes back unchanged, here 7.5.
TEST(ScopeSensitivityTest, FollowsTheFieldOfViewTable) {
    struct Case {
        float fov, expected;
    } cases[] = {{4, 0.1f},  {5, 0.2f},  {8, 0.2f},  {9, 0.3f},  {13, 0.3f}, {14, 0.4f}, {15, 0.5f}, {16, 0.6f},
                 {17, 0.7f}, {18, 0.7f}, {19, 0.8f}, {21, 0.8f}, {22, 0.9f}, {24, 0.9f}, {25, 1.0f}, {30, 7.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(SmoothMouseLook::scopeSensitivity(c.fov, 7.5f), c.expected) << c.fov;
}

TEST_F(CameraTest, LookIsInertUntilSetAndThenClampsThePitch) {
    spawnPlayer();
    run(0.2);
    controls->lookY = 50.0f;
    run(0.1);
    EXPECT_FLOAT_EQ(look->rotationY, 0.0f) << "inert before setrotation";

    look->setrotation(0.0f);
    run(0.5);
    EXPECT_FLOAT_EQ(look->rotationY, look->maximumY);
    // The value handed on is pitch plus recoil, and that sum is held at 85. With a recoil of 5 the
    // pitch itself must give way to 80.
    EXPECT_FLOAT_EQ(look->inputY, 85.0f);
    controls->lookY = -50.0f;
    run(0.5);
    EXPECT_FLOAT_EQ(look->rotationY, look->minimumY);

    // Recoil lowers the limit so pitch plus recoil stays within it.
    controls->lookY = 50.0f;
    run(0.2);
    controls->lookY = 0.0f;
    look->recoilY = 5.0f;
    world.step(kFrame);
    EXPECT_FLOAT_EQ(look->rotationY, 80.0f);
    EXPECT_FLOAT_EQ(look->inputY, 85.0f);
}

TEST_F(CameraTest, YawLimitsAndTheWrappedYawDelta) {
    spawnPlayer();
    look->setrotation(0.0f);
    look->minimumX = -30.0f;
    look->maximumX = 30.0f;
    controls->lookX = 10.0f;
    world.step(kFrame);
    EXPECT_FLOAT_EQ(look->rotationX, 10.0f);
    EXPECT_FLOAT_EQ(look->horizontalDelta, 10.0f);
    // Once the yaw is stuck at its limit, the delta must be 0 although the input goes on, since it
    // reports the turn made and not the turn asked for.
    run(0.5);
    EXPECT_FLOAT_EQ(look->rotationX, 30.0f);
    EXPECT_FLOAT_EQ(look->horizontalDelta, 0.0f);

    look->minimumX = -360.0f;
    look->maximumX = 360.0f;
    controls->lookX = -20.0f;
    // Turning by -20 from 10 crosses zero and ends at -10. The delta must be -20, not the 340 that
    // comes from comparing angles on a 0 to 360 scale.
    look->rotationX = 10.0f;
    world.step(kFrame);
    EXPECT_FLOAT_EQ(look->horizontalDelta, -20.0f);
}

TEST_F(CameraTest, TheViewSnapsRightAfterAScriptMoveAndSmoothsOtherwise) {
    spawnPlayer();
    look->setrotation(0.0f);
    run(0.5);
    // Setting the time of the last scripted move a second ahead keeps the coming frame inside the
    // snap window.
    look->playerMovedTime = static_cast<float>(world.clock().time()) + 1.0f;
    controls->lookX = 40.0f;
    world.step(kFrame);
    EXPECT_NEAR(rigObj->transform().eulerAngles().y, 40.0f, 1e-3f) << "snaps inside the window";

    // A move far in the past ends the window. The input of 40 is still set, so the target becomes
    // 80, and the view must lie between the two.
    look->playerMovedTime = -10.0f;
    world.step(kFrame);
    const float yaw = rigObj->transform().eulerAngles().y;
    EXPECT_GT(yaw, 40.5f);
    EXPECT_LT(yaw, 79.0f) << "smoothed toward 80";
    EXPECT_NEAR(rigObj->transform().eulerAngles().z, 0.0f, 1e-3f);
}

TEST_F(CameraTest, ScopeViewSensitivityComesFromTheFieldOfView) {
    store.setFloat(game::keys::Sensivity, 2.0f);
    spawnPlayer();
    look->setrotation(0.0f);
    world.step(kFrame);
    EXPECT_FLOAT_EQ(look->sensitivityAmt, look->sensitivity + 2.0f);
    game::PlayerPref::IsZoom = true;
    game::PlayerPref::Fov = 14;
    world.step(kFrame);
    EXPECT_FLOAT_EQ(look->sensitivityAmt, 0.4f);
    // At 30 the table has no entry and hands back the present value, so the 0.4 from the frame
    // before stays.
    game::PlayerPref::Fov = 30;
    world.step(kFrame);
    EXPECT_FLOAT_EQ(look->sensitivityAmt, 0.4f) << "above 25 it keeps its value";
}

TEST_F(CameraTest, FirstPersonFollowsTheBodyAndThirdPersonPullsInBeforeAWall) {
    spawnPlayer();
    look->setrotation(0.0f);
    run(1.5);
    const engine::Vec3 cam = camera->transform().position();
    EXPECT_NEAR(cam.x, position().x, 0.02f);
    EXPECT_NEAR(cam.z, position().z, 0.02f);
    EXPECT_FALSE(camera->thirdPersonActive);

    // The toggle is held for just one frame, because it stands for the moment the button goes
    // down.
    controls->toggleCameraDown = true;
    world.step(kFrame);
    controls->toggleCameraDown = false;
    run(1.5);
    ASSERT_TRUE(camera->thirdPersonActive);
    EXPECT_TRUE(look->thirdPerson);
    const float freeDistance = (camera->transform().position() - position()).magnitude();
    EXPECT_GT(freeDistance, 3.0f);

    // The wall's near face is at z = -1.75, between the player and the free camera position more
    // than 3 m away.
    box("WallBehind", {0, 1.5f, -2.0f}, {10, 3, 0.5f});
    run(1.5);
    EXPECT_LT(camera->targetDistance, 0.0f);
    // Distances behind the player are negative, so a larger value is nearer to the player. The
    // camera may be at most 0.5 nearer than its target distance.
    EXPECT_LE(camera->currentDistance, camera->targetDistance + 0.5f + 1e-4f);
    EXPECT_LT(camera->transform().position().z, 0.0f);
    EXPECT_GT(camera->transform().position().z, -1.75f) << "stays on the player's side of the wall";

    // A quick second tap returns to first person.
    controls->toggleCameraDown = true;
    world.step(kFrame);
    controls->toggleCameraDown = false;
    run(2.0);
    EXPECT_FALSE(camera->thirdPersonActive);
    EXPECT_FALSE(look->thirdPerson);
}

TEST_F(CameraTest, AJumpLandingDipsTheWeaponForALandTime) {
    spawnPlayer();
    run(1.0);
    controls->jumpHold = true;
    press(&game::InputControl::jumpPress);
    controls->jumpHold = false;
    float deepest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        world.step(kFrame);
        deepest = std::min(deepest, camera->landValue);
    }
    // The depth follows from the camera's own settings and not from a fixed number, so it holds
    // when the template's values change.
    EXPECT_NEAR(deepest, -camera->landAmt * camera->landTime * 0.5f, 0.4f);
    EXPECT_FLOAT_EQ(camera->landValue, 0.0f);
}

TEST_F(CameraTest, SteppingDownOneMetreGivesNoDip) {
    // The platform's top is at y = 1 and its edge at z = 2, so walking forward takes the player
    // off it.
    box("Step", {0, 0.5f, 0}, {4, 1, 4});
    spawnPlayer({0, 1, 0});
    run(1.0);
    controls->moveY = 1.0f;
    bool fell = false;
    for (int i = 0; i < 120; ++i) {
        world.step(kFrame);
        // Remembers whether the walker was ever counted as falling. Without that, the test would
        // also pass if the player never left the platform.
        fell = fell || walker->falling;
        EXPECT_FLOAT_EQ(camera->landValue, 0.0f);
    }
    EXPECT_TRUE(fell);
    EXPECT_LT(position().y, 1.2f) << "down on the floor";
}

// Stands in for the footsteps component: counts its calls.
struct FootstepsStandIn : engine::Component {
    int steps = 0;
    void FootstepSfx() { ++steps; }
    static void describe(engine::TypeBuilder<FootstepsStandIn>& t) {
        // Offers the method by name. The bob knows nothing of this C++ type, so a name is its only
        // way to the counter.
        t.operation("FootstepSfx", &FootstepsStandIn::FootstepSfx);
    }
};

TEST_F(CameraTest, BobWavesFollowWalkingAndStepOncePerCycle) {
    engine::registerType<FootstepsStandIn>("Footsteps");
    spawnPlayer();
    auto& footsteps = playerObj->addComponent<FootstepsStandIn>();
    auto& vertical = *rigObj->getComponent<game::VerticalBob>();
    auto& horizontal = *rigObj->getComponent<game::HorizontalBob>();
    vertical.bobbingSpeed = horizontal.bobbingSpeed = 2.0f * engine::kPi;  // one cycle a second at full input
    vertical.bobbingAmount = horizontal.bobbingAmount = 0.1f;
    // The sights drive the bobs' walking speed and depth; give them the same.
    auto& sights = *playerObj->getComponent<game::Ironsights>();
    sights.WalkBobSpeed = 2.0f * engine::kPi;
    sights.WalkVerticalBobAmount = sights.WalkHorizontalBobAmount = 0.1f;
    run(1.0);
    EXPECT_FLOAT_EQ(vertical.timer, 0.0f);
    EXPECT_FLOAT_EQ(vertical.translateChange, 0.0f);
    // Standing still the camera only breathes: the sights' idle bob is at most 0.015 m.
    EXPECT_NEAR(vertical.dampOrg, walker->midPos, 0.016f);

    controls->moveY = 1.0f;
    float largest = 0.0f;
    // Three seconds at one cycle a second make up to three steps. Two are accepted as well, since
    // the wave has to get going first.
    for (int i = 0; i < 60 * 3; ++i) {
        world.step(kFrame);
        largest = std::max(largest, std::fabs(vertical.translateChange));
    }
    EXPECT_GT(largest, 0.08f);
    EXPECT_LE(largest, vertical.bobbingAmount + 1e-5f);
    EXPECT_NE(horizontal.waveslice, 0.0f);
    EXPECT_GE(footsteps.steps, 2);
    EXPECT_LE(footsteps.steps, 3);

    controls->moveY = 0.0f;
    // After a second at rest the phase and both swings must be exactly 0, not merely small.
    run(1.0);
    EXPECT_FLOAT_EQ(vertical.timer, 0.0f);
    EXPECT_FLOAT_EQ(horizontal.translateChange, 0.0f);
    EXPECT_FLOAT_EQ(vertical.translateChange, 0.0f);
}

struct TurnCase {
    const char* name;
    float saved;  // negative: never saved
    float degreesPerPixel;
};

class MouseTurn : public CameraTest, public ::testing::WithParamInterface<TurnCase> {};

// A mouse moved 100 pixels turns the view by the rate a desktop player expects, scaled by the
// player's saved setting.
TEST_P(MouseTurn, DegreesPerPixelFollowTheSavedSetting) {
    const TurnCase& c = GetParam();
    // A negative value means that nothing is stored, so the look has to fall back on its default,
    // which must equal a saved 1.0.
    if (c.saved >= 0.0f) store.setFloat(game::keys::Sensivity, c.saved);
    spawnPlayer();
    // The controls component has to run here, since it turns the mouse event into look input.
    // Other tests write its fields directly.
    controls->setEnabled(true);
    controls->IsFlyCamActive = false;
    look->setrotation(0.0f);
    run(0.5);
    const float before = look->rotationX;
    frame.events.push_back(engine::input::MouseMoveEvent{0, 0, 100, 0});
    world.step(kFrame);
    // Clears the event so that the 100 pixels are counted once and not again in each later frame.
    frame.clear();
    run(0.5);
    EXPECT_NEAR((look->rotationX - before) / 100.0f, c.degreesPerPixel, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Camera, MouseTurn,
                         ::testing::Values(TurnCase{"NeverSaved", -1.0f, 0.1f}, TurnCase{"FirstRunValue", 1.0f, 0.1f},
                                           TurnCase{"Slower", 0.5f, 0.05f}, TurnCase{"Faster", 2.0f, 0.2f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, TheLookStickTurnsAboutSixtyDegreesASecondAtFullTilt) {
    spawnPlayer();
    controls->setEnabled(true);
    controls->IsFlyCamActive = false;
    look->setrotation(0.0f);
    run(0.5);
    engine::InputRig& rig = input.rig();
    const engine::AxisId stick = rig.axisId("Joystick Look X");
    // The first second of full tilt brings the look up to speed. Only the second one is measured,
    // and the axis is set anew before each step.
    for (int i = 0; i < 60; ++i) {
        rig.setAxis(stick, engine::InputSource::Script, 1.0f);
        world.step(kFrame);
    }
    const float before = look->rotationX;
    for (int i = 0; i < 60; ++i) {
        rig.setAxis(stick, engine::InputSource::Script, 1.0f);
        world.step(kFrame);
    }
    EXPECT_NEAR(look->rotationX - before, 60.0f, 3.0f);
}

class BobAtFrameRate : public CameraTest, public ::testing::WithParamInterface<int> {};

// The walking bob's height swing, with the template's own amounts, is the same at any frame rate.
TEST_P(BobAtFrameRate, SwingsAsDeepAtAnyFrameRate) {
    const double frame = 1.0 / GetParam();
    spawnPlayer();
    for (int i = 0; i < static_cast<int>(1.0 / frame); ++i) world.step(frame);
    // A second of walking lets the bob reach its full depth before the extremes are recorded over
    // the next two seconds.
    controls->moveY = 1.0f;
    for (int i = 0; i < static_cast<int>(1.0 / frame); ++i) world.step(frame);
    const game::HorizontalBob& sideways = *rigObj->getComponent<game::HorizontalBob>();
    float lowest = 1e9f, highest = -1e9f, left = 1e9f, right = -1e9f;
    for (int i = 0; i < static_cast<int>(2.0 / frame); ++i) {
        world.step(frame);
        lowest = std::min(lowest, bob->dampTo - bob->midpoint);
        highest = std::max(highest, bob->dampTo - bob->midpoint);
        left = std::min(left, sideways.dampTo);
        right = std::max(right, sideways.dampTo);
    }
    // From lowest to highest the wave covers twice its amplitude. The 5 % tolerance allows for
    // frames that do not fall exactly on a crest, above all at 30 frames a second.
    const float expected = 2.0f * game::kBobHeightScale * bob->bobbingAmount;
    EXPECT_NEAR(highest - lowest, expected, expected * 0.05f);
    const float expectedSideways = 2.0f * game::kBobHeightScale * sideways.bobbingAmount;
    EXPECT_NEAR(right - left, expectedSideways, expectedSideways * 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Camera, BobAtFrameRate, ::testing::Values(30, 60, 144));

// In slow motion a physics step falls due only ten times a second; the view follows the body where
// it is drawn, between its steps, so it glides on every frame instead of lurching with each step.
TEST_F(CameraTest, InSlowMotionTheViewGlidesOnEveryFrame) {
    spawnPlayer();
    run(1.0);
    controls->moveY = 1.0f;
    run(1.0);
    world.clock().setTimeScale(0.2f);
    run(0.5);
    const engine::SceneObject& view = *world.find("Main Camera");
    // The distance walked in one frame at a fifth of normal speed. A camera that moved only with
    // the physics steps would show no change on most frames and fail the half-distance check.
    const float perFrame = walker->walkSpeed * 0.2f * static_cast<float>(kFrame);
    float lastTarget = camera->targetPos.z;
    float lastView = view.transform().position().z;
    float lastViewStep = 0.0f;
    for (int i = 0; i < 60; ++i) {
        world.step(kFrame);
        EXPECT_GT(camera->targetPos.z - lastTarget, perFrame * 0.5f) << "frame " << i;
        const float viewStep = view.transform().position().z - lastView;
        // Compares each frame's movement with the one before. It may grow while the smoothing
        // catches up, but may shrink by no more than 0.25 %. The first frame is compared with 0
        // and so only has to move forward.
        EXPECT_GT(viewStep, lastViewStep * 0.9975f) << "the view lurched at frame " << i;
        lastTarget = camera->targetPos.z;
        lastView = view.transform().position().z;
        lastViewStep = viewStep;
    }
}

TEST_F(CameraTest, PainFlashStartsAtFullStrengthAndFadesOutOverItsLength) {
    engine::SceneObject& flash = world.createObject("PainFlash");
    auto& image = flash.addComponent<engine::UiImage>();
    image.color = {0.8f, 0.0f, 0.0f, 1.0f};
    auto& fade = flash.addComponent<game::PainFade>();
    fade.painFadeObj = &flash;
    engine::Ref<engine::SceneObject> alive = &flash;
    // The alpha of 10 must end up as 1, and the colour's other parts are ignored. Half of the 0.75
    // s later the alpha is about 0.5, and after 0.775 s the object must be gone.
    fade.FadeIn(engine::Color{0.2f, 0.2f, 0.2f, 10.0f}, {}, 0.75f);
    EXPECT_EQ(flash.layer(), 14);
    EXPECT_FLOAT_EQ(image.color.a, 1.0f);
    EXPECT_FLOAT_EQ(image.color.r, 0.8f) << "the image keeps its own colour";
    run(0.375);
    EXPECT_NEAR(image.color.a, 0.5f, 0.03f);
    run(0.4);
    EXPECT_FALSE(alive) << "removed once faded";

    engine::SceneObject& instant = world.createObject("Instant");
    auto& instantImage = instant.addComponent<engine::UiImage>();
    engine::Ref<engine::SceneObject> instantAlive = &instant;
    auto& instantFade = instant.addComponent<game::PainFade>();
    // A length of 0 must not divide by zero or leave the flash on screen: it is transparent at
    // once and removed in the next step.
    instantFade.FadeIn(engine::Color{1, 0, 0, 0.5f}, {}, 0.0f);
    EXPECT_FLOAT_EQ(instantImage.color.a, 0.0f);
    world.step(kFrame);
    EXPECT_FALSE(instantAlive);
}

}  // namespace
}  // namespace motiontest
