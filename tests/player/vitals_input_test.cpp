// The player's input flags and values from the touch input rig.
#include "vitals_fixture.h"

namespace vitalstest {
namespace {

// x and y are the raw stick axes. The speed is the travel beyond the dead zone times five, cut at
// 1: (0.235 - 0.15) / 0.85 = 0.1, so 0.5. Sprinting needs 0.96 of that travel: a raw 0.97 gives
// 0.965 and sprints, a raw 0.96 gives 0.953 and walks.
struct StickCase {
    const char* name;
    float x, y;
    bool canMove;
    std::vector<std::string> buttons;
    float moveX, moveY;
    bool sprint;
};

class Stick : public VitalsFixture, public ::testing::WithParamInterface<StickCase> {};

// The rim is judged by the stick's length, not by each axis: 0.683065 on both axes is 0.966 long,
// exactly the rim, though neither axis alone comes near it. Buttons add to the stick and the sum
// is clamped to 1, so opposite buttons cancel.
TEST_P(Stick, DeadZoneScaleAndButtons) {
    const StickCase& c = GetParam();
    spawn(false);
    input->IsCanMove = c.canMove;
    feeder.axes = {{"Joystick Move X", c.x}, {"Joystick Move Y", c.y}};
    feeder.held = std::set<std::string>(c.buttons.begin(), c.buttons.end());
    run(0.5);  // the smoothed stick settles
    EXPECT_NEAR(input->moveX, c.moveX, 1e-4f);
    EXPECT_NEAR(input->moveY, c.moveY, 1e-4f);
    EXPECT_EQ(input->sprintHold, c.sprint);
}

// 0.15 + 0.85 x 0.2 = 0.32 is a fifth of the travel beyond the dead zone: full speed.
INSTANTIATE_TEST_SUITE_P(
    Vitals, Stick,
    ::testing::Values(StickCase{"InsideTheDeadZone", 0.1f, 0.1f, true, {}, 0, 0, false},
                      StickCase{"AFifthBeyondIsFullSpeed", 0, 0.32f, true, {}, 0, 1, false},
                      StickCase{"ATenthBeyondIsHalfSpeed", 0.235f, 0, true, {}, 0.5f, 0, false},
                      StickCase{"NearTheRimSprints", 0, 0.97f, true, {}, 0, 1, true},
                      // 0.15 + 0.85 x 0.96: exactly the rim.
                      StickCase{"NinetySixPercentBeyondSprints", 0, 0.966f, true, {}, 0, 1, true},
                      StickCase{"DiagonalAtTheRimSprints", 0.683065f, 0.683065f, true, {}, 1, 1, true},
                      StickCase{"JustShortOfTheRimWalks", 0, 0.96f, true, {}, 0, 1, false},
                      StickCase{"ButtonAndStickClamp", 0, 0.32f, true, {"Forward"}, 0, 1, false},
                      StickCase{"LeftAndRightCancel", 0, 0, true, {"Left", "Right"}, 0, 0, false},
                      StickCase{"ForwardAlone", 0, 0, true, {"Forward"}, 0, 1, false},
                      StickCase{"BackAndLeft", 0, 0, true, {"Back", "Left"}, -1, -1, false},
                      StickCase{"CannotMove", 0, 0.9f, false, {"Forward"}, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ButtonCase {
    const char* button;
    bool game::InputControl::*flag;
    bool pressOnly;  // true: set in the first frame only; false: while held
};

class Button : public VitalsFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(Button, HeldOrPressedThisFrame) {
    const ButtonCase& c = GetParam();
    spawn(false);
    feeder.held = {c.button};
    run(kFrame);
    EXPECT_TRUE(input->*c.flag);
    // The button stays down for a second frame: a hold flag is still set and a press flag has
    // dropped. The release then clears either kind.
    run(kFrame);
    EXPECT_EQ(input->*c.flag, !c.pressOnly);
    feeder.held.clear();
    run(kFrame);
    EXPECT_FALSE(input->*c.flag);
}

using IC = game::InputControl;
// sprintHold is listed as press only: while Sprint stays down it is false again in the second
// frame, unlike the other flags here named Hold. No name generator is given, so GoogleTest names
// the cases by index.
INSTANTIATE_TEST_SUITE_P(
    Vitals, Button,
    ::testing::Values(ButtonCase{"Fire", &IC::fireHold, false}, ButtonCase{"Fire", &IC::firePress, true},
                      ButtonCase{"Zoom", &IC::zoomHold, false}, ButtonCase{"Zoom", &IC::zoomPress, true},
                      ButtonCase{"Sprint", &IC::sprintHold, true}, ButtonCase{"Reload", &IC::reloadPress, true},
                      ButtonCase{"Fire Mode", &IC::fireModePress, true}, ButtonCase{"Jump", &IC::jumpHold, false},
                      ButtonCase{"Jump", &IC::jumpPress, true}, ButtonCase{"Crouch", &IC::crouchHold, false},
                      ButtonCase{"Prone", &IC::proneHold, false}, ButtonCase{"Lean Left", &IC::leanLeftHold, false},
                      ButtonCase{"Lean Right", &IC::leanRightHold, false},
                      ButtonCase{"Toggle Camera", &IC::toggleCameraHold, false},
                      ButtonCase{"Toggle Camera", &IC::toggleCameraDown, true},
                      ButtonCase{"Melee Attack", &IC::meleePress, true},
                      ButtonCase{"Toggle Flashlight", &IC::flashlightPress, true},
                      ButtonCase{"Holster Weapon", &IC::holsterPress, true},
                      ButtonCase{"Drop Weapon", &IC::dropPress, true},
                      ButtonCase{"Bullet Time", &IC::bulletTimePress, true},
                      ButtonCase{"Toggle Deadzone Aiming", &IC::deadzonePress, true},
                      ButtonCase{"Help", &IC::helpPress, true}, ButtonCase{"Main Menu", &IC::menuPress, true},
                      ButtonCase{"Pause", &IC::pausePress, true},
                      ButtonCase{"Select Next Weapon", &IC::selectNextPress, true},
                      ButtonCase{"Select Previous Weapon", &IC::selectPrevPress, true},
                      ButtonCase{"Select Next Grenade", &IC::selectGrenPress, true},
                      ButtonCase{"Use", &IC::useHold, false}, ButtonCase{"Use", &IC::usePress, true},
                      ButtonCase{"Left", &IC::leftHold, false}, ButtonCase{"Back", &IC::backHold, false}));

TEST_F(VitalsFixture, TriggersLookAndWheel) {
    spawn(false);
    // Triggers act as buttons past a threshold: 0.5 fires, 0.05 does not zoom. The look stick has
    // the same dead zone as the move stick: (0.575 - 0.15) / 0.85 = 0.5.
    feeder.axes = {{"Xbox R Trigger", 0.5f}, {"Xbox L Trigger", 0.05f}, {"Joystick Look X", 0.575f}};
    feeder.deltas = {{"Mouse X", 3.0f}, {"Mouse Scroll Wheel", 1.0f}};
    run(kFrame);
    EXPECT_TRUE(input->fireHold);
    EXPECT_FALSE(input->zoomHold);
    EXPECT_FLOAT_EQ(input->mouseWheel, 1.0f);
    run(0.5);
    feeder.deltas = {{"Mouse X", 3.0f}};
    run(kFrame);
    // The look stick at 0.575 is half way beyond the dead zone: 0.5 x 0.5 x dt x 60, plus the mouse.
    EXPECT_NEAR(input->lookX, 3.0f + 0.25f * world.clock().smoothDeltaTime() * 60.0f, 1e-3f);
    // lookInput keeps the 0.5 as it is before lookX multiplies it by itself, which makes small
    // pushes turn more finely.
    EXPECT_NEAR(input->lookInput.x, 0.5f, 1e-4f);
}

TEST_F(VitalsFixture, DirectionPadPressesOncePerPush) {
    spawn(false);
    feeder.axes = {{"Xbox Dpad X", 1.0f}, {"Xbox Dpad Y", -1.0f}};
    run(kFrame);
    EXPECT_TRUE(input->xboxDpadRightHold && input->xboxDpadRightPress);
    EXPECT_TRUE(input->xboxDpadDownHold && input->xboxDpadDownPress);
    run(kFrame);
    EXPECT_TRUE(input->xboxDpadRightHold);
    EXPECT_FALSE(input->xboxDpadRightPress);
    // The pad goes from right to left with no centred frame between, and left must still count as
    // a new push, so each direction is judged on its own.
    feeder.axes = {{"Xbox Dpad X", -1.0f}, {"Xbox Dpad Y", 0.0f}};
    run(kFrame);
    EXPECT_FALSE(input->xboxDpadRightHold);
    EXPECT_TRUE(input->xboxDpadLeftPress);
    EXPECT_FALSE(input->xboxDpadDownHold || input->xbdpDstate);
}

TEST_F(VitalsFixture, GrenadePulseNeedsGrenades) {
    spawn(false);
    feeder.held = {"Throw Grenade"};
    run(kFrame);
    // Without grenades the press is dropped. TotalGrenade is raised only after a release, so that
    // the second attempt is a new press.
    EXPECT_FALSE(input->grenadeHold);
    feeder.held.clear();
    run(kFrame);
    PlayerPref::TotalGrenade = 2;
    feeder.held = {"Throw Grenade"};
    run(kFrame);
    EXPECT_TRUE(input->grenadeHold);
    // The flag is a timed pulse, not the button's state: it is up one frame plus 0.07 s after the
    // press, about 0.087 s, and down by about 0.137 s although Throw Grenade is still held.
    run(0.07);
    EXPECT_TRUE(input->grenadeHold);
    run(0.05);
    EXPECT_FALSE(input->grenadeHold);
}

TEST_F(VitalsFixture, PickupButtonPulsesThenLocksForASecond) {
    spawn(false);
    input->pickup();
    EXPECT_TRUE(input->useHold && input->usePress);
    run(0.06);
    EXPECT_TRUE(input->useHold);
    run(0.03);
    EXPECT_FALSE(input->useHold || input->usePress);
    EXPECT_TRUE(input->usePressUp);
    // wait is false while the lock is on and true when the button may be used again. The pulse is
    // over by 0.09 s; a tap now is ignored, and one second later it works.
    EXPECT_FALSE(input->wait);
    input->pickup();
    EXPECT_FALSE(input->useHold);
    run(1.0);
    EXPECT_TRUE(input->wait);
    input->pickup();
    EXPECT_TRUE(input->useHold);
}

TEST_F(VitalsFixture, GatesFreezeOrLimitSampling) {
    spawn(false);
    // The fly-through camera: nothing is read.
    input->IsFlyCamActive = true;
    feeder.held = {"Jump", "Fire"};
    run(kFrame);
    EXPECT_FALSE(input->jumpHold || input->fireHold || input->jumpPress);
    input->IsFlyCamActive = false;
    feeder.held.clear();
    run(kFrame);

    // The scope view: movement and fire still read; held flags keep their values and presses
    // are not repeated every frame.
    feeder.held = {"Jump"};
    run(kFrame);
    EXPECT_TRUE(input->jumpPress);
    PlayerPref::IsZoom = true;
    // Jump is no longer held, yet jumpHold is expected to stay true below, because it is not read
    // under the scope. jumpPress was set in the frame before and must be cleared all the same, or
    // one press would repeat for as long as the scope is up.
    feeder.held = {"Fire", "Forward"};
    run(kFrame);
    EXPECT_TRUE(input->fireHold);
    EXPECT_FLOAT_EQ(input->moveY, 1.0f);
    EXPECT_TRUE(input->jumpHold);
    EXPECT_FALSE(input->jumpPress);
    PlayerPref::IsZoom = false;

    // Restarting: only fire is forced off.
    vitals->restarting = true;
    run(kFrame);
    // Fire and Forward are still held from the scope step, so the false comes from restarting
    // alone, and moveY shows that movement is left as it was.
    EXPECT_FALSE(input->fireHold);
    EXPECT_FLOAT_EQ(input->moveY, 1.0f);
}

// The scope view opens on a zoom press; fire and zoom presses must keep arriving under it.
TEST_F(VitalsFixture, UnderTheScopeFireAndZoomPressesStillArrive) {
    spawn(false);
    PlayerPref::IsZoom = true;
    for (const char* button : {"Fire", "Zoom"}) {
        feeder.held = {button};
        run(kFrame);
        EXPECT_TRUE(std::string(button) == "Fire" ? input->firePress : input->zoomPress) << button;
        run(kFrame);
        // Both flags are checked whichever button is down, so neither may linger. The empty frame
        // that follows makes the next press a new one.
        EXPECT_FALSE(input->firePress || input->zoomPress) << button << " lasts one frame";
        feeder.held.clear();
        run(kFrame);
    }
    feeder.axes = {{"Xbox Dpad X", 1.0f}};
    run(kFrame);
    EXPECT_TRUE(input->xboxDpadRightPress);
}

TEST_F(VitalsFixture, RangeIsShared) {
    spawn(false);
    // The copy is made in the input's own frame, so a new range reaches Range_AutoFire after the
    // next run().
    input->range = 250;
    run(kFrame);
    EXPECT_EQ(PlayerPref::Range_AutoFire, 250);
}

TEST_F(VitalsFixture, WeaponSlotTogglesSetTheirFlagAndLog) {
    spawn(false);
    // Melee sets selectWeap1Press, primary selectWeap2Press and secondary selectWeap3Press, and
    // the calls take effect without a frame. A toggle to false is logged too and leaves its flag
    // down.
    input->OnMeleeWeaponToggle(true);
    input->OnPrimaryWeaponToggle(true);
    input->OnSecondaryWeaponToggle(false);
    EXPECT_TRUE(input->selectWeap1Press && input->selectWeap2Press);
    EXPECT_FALSE(input->selectWeap3Press);
    EXPECT_TRUE(log.contains("Melee Weapon toggled True"));
    EXPECT_TRUE(log.contains("Primary Weapon toggled True"));
    EXPECT_TRUE(log.contains("Secondary Weapon toggled False"));
    run(kFrame);  // consumed by the inventory, not reset here
    EXPECT_TRUE(input->selectWeap1Press);
}

}  // namespace
}  // namespace vitalstest
