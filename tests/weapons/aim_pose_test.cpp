/*
 * Checks the rules behind aiming a weapon: stance choice, field of view, when the zoom pose may
 * apply, idle sway, recoil, sight sounds and the aiming dead zone. The functions under test get
 * their state through arguments, so no world or frame loop is needed. Most tests run a table of
 * cases, often starting from one good set of inputs and changing a single condition for each row.
 * Expected numbers partly rest on the default values of Ironsights and WeaponBehavior, so changing
 * those defaults can fail a row here.
 */
#include "game/weapons/aim_pose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/weapons/ironsights.h"
#include "game/weapons/weapon_behavior.h"

namespace game::aim {
namespace {

TEST(AimPose, StanceIndexPrefersZoomThenSprintThenCrouchThenProne) {
    // Each row also sets the flags that rank below the expected one, so the result shows the order
    // of preference and not just that a lone flag works.
    struct Case {
        bool zoomed, sprinting, crouched, prone;
        int index;
    } cases[] = {
        {false, false, false, false, stance::standing}, {true, true, true, true, stance::zoomed},
        {false, true, true, true, stance::sprinting},   {false, false, true, true, stance::crouched},
        {false, false, false, true, stance::prone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stanceIndex(c.zoomed, c.sprinting, c.crouched, c.prone), c.index)
            << c.zoomed << c.sprinting << c.crouched << c.prone;
}

// The field of view each stance asks for, with the sights' and the weapon's construction values.
TEST(AimPose, FieldOfViewTargets) {
    const Ironsights sights;
    const WeaponBehavior weapon;
    // Each row starts from a fresh copy. Sights and weapon supply their defaults, while sharedFov
    // is set to 20, a value no other row expects, so the sniper row shows where its result came
    // from.
    auto base = [&] {
        FovInputs in;
        in.defaultFov = sights.defaultFov;
        in.sprintFov = sights.sprintFov;
        in.zoomFOV = weapon.zoomFOV;
        in.zoomFOVDz = weapon.zoomFOVDz;
        in.sharedFov = 20;
        return in;
    };
    // Sprinting widens the view to 85 only when nothing cancels it; a reload, lying prone or
    // strafing brings it back to 75. When zoomed, dead zone aiming wins over the sniper value:
    // with both set the result is 53, not 20. The sniper flag alone changes nothing without the
    // zoom pose.
    struct Case {
        std::string name;
        void (*set)(FovInputs&);
        float fov;
    } cases[] = {
        {"idle", [](FovInputs&) {}, 75},
        {"walking", [](FovInputs& in) { in.moving = true; }, 75},
        {"sprinting", [](FovInputs& in) { in.moving = in.sprintPose = true; }, 85},
        {"sprint cancelled", [](FovInputs& in) { in.moving = in.sprintPose = in.sprintCancelled = true; }, 75},
        {"sprint reloading", [](FovInputs& in) { in.moving = in.sprintPose = in.reloadBlocksSprint = true; }, 75},
        {"crawling prone", [](FovInputs& in) { in.moving = in.sprintPose = in.prone = true; }, 75},
        {"strafe only", [](FovInputs& in) { in.moving = in.sprintPose = in.strafeOnlyForwardSprint = true; }, 75},
        {"zoomed", [](FovInputs& in) { in.zoomPose = true; }, 55},
        {"zoomed sniper", [](FovInputs& in) { in.zoomPose = in.sniper = true; }, 20},
        {"zoomed dead zone", [](FovInputs& in) { in.zoomPose = in.deadzoneAiming = true; }, 53},
        {"sniper dead zone", [](FovInputs& in) { in.zoomPose = in.sniper = in.deadzoneAiming = true; }, 53},
        {"sniper at the hip", [](FovInputs& in) { in.sniper = true; }, 75},
    };
    for (const Case& c : cases) {
        FovInputs in = base();
        c.set(in);
        EXPECT_FLOAT_EQ(fovTarget(in), c.fov) << c.name;
    }
    // The weapon camera stays 20 below the main one, at rest and in a sprint alike.
    EXPECT_FLOAT_EQ(weaponCameraFov(75, sights.weaponCamFovDiff), 55);
    EXPECT_FLOAT_EQ(weaponCameraFov(85, sights.weaponCamFovDiff), 65);
}

// A weapon drawn long ago, healthy, zoomed: each row spoils one condition.
TEST(AimPose, ZoomPoseRefusals) {
    // Inputs that meet all the conditions: 9 seconds past readyAt, full health, a weapon in hand
    // and no recent swing.
    auto ready = [] {
        ZoomPoseInputs in;
        in.zoomed = true;
        in.hitPoints = 100;
        in.now = 10;
        in.readyAt = 1;
        in.slot = 2;
        in.fireRate = 0.5f;
        return in;
    };
    // If this starting point were refused, the rows that expect false would pass without proving
    // anything.
    ASSERT_TRUE(zoomPoseApplies(ready()));
    // Rows come in pairs around a limit where there is one: health 1 refuses and 1.5 passes, a
    // sprint clip at 0.35 refuses and 0.3 passes. For a block, the last swing is measured against
    // the fire rate of 0.5: at time 10 a swing at 9.8 is 0.2 old and refuses, one at 9 is 1.0 old
    // and passes. A back-stab applies even with the sights down and ignores the swing, but not
    // while shooting.
    struct Case {
        std::string name;
        void (*spoil)(ZoomPoseInputs&);
        bool applies;
    } cases[] = {
        {"sights down", [](ZoomPoseInputs& in) { in.zoomed = false; }, false},
        {"reloading", [](ZoomPoseInputs& in) { in.reloading = true; }, false},
        {"within the ready time", [](ZoomPoseInputs& in) { in.readyAt = 10.2f; }, false},
        {"health exactly 1", [](ZoomPoseInputs& in) { in.hitPoints = 1; }, false},
        {"health just above 1", [](ZoomPoseInputs& in) { in.hitPoints = 1.5f; }, true},
        {"empty hands", [](ZoomPoseInputs& in) { in.slot = 0; }, false},
        {"sprint clip at 0.35", [](ZoomPoseInputs& in) { in.sprintClipTime = 0.35f; }, false},
        {"sprint clip at 0.3", [](ZoomPoseInputs& in) { in.sprintClipTime = 0.3f; }, true},
        {"block just swung", [](ZoomPoseInputs& in) { in.zoomIsBlock = true; in.lastSwingTime = 9.8f; }, false},
        {"block swung long ago", [](ZoomPoseInputs& in) { in.zoomIsBlock = true; in.lastSwingTime = 9; }, true},
        {"block that shoots", [](ZoomPoseInputs& in) {
             in.zoomIsBlock = in.shootFromBlock = true;
             in.lastSwingTime = 9.8f;
         }, true},
        {"back-stab waives the swing", [](ZoomPoseInputs& in) {
             in.zoomed = false;
             in.canBackstab = true;
             in.zoomIsBlock = true;
             in.lastSwingTime = 9.8f;
         }, true},
        {"back-stab while shooting", [](ZoomPoseInputs& in) {
             in.zoomed = false;
             in.canBackstab = in.shooting = true;
         }, false},
        {"shell reload closing", [](ZoomPoseInputs& in) { in.shellClosingDone = false; }, false},
    };
    for (const Case& c : cases) {
        ZoomPoseInputs in = ready();
        c.spoil(in);
        EXPECT_EQ(zoomPoseApplies(in), c.applies) << c.name;
    }
}

TEST(AimPose, IdleSwayFactorsAndShape) {
    struct Case {
        bool zoomedWithGun, swimming;
        float k, a;
    } cases[] = {
        {true, false, 0.0005f, 2}, {true, true, 0.0005f, 2}, {false, true, 0.003f, 3}, {false, false, 0.0012f, 1}};
    for (const Case& c : cases) {
        // The arguments 1, 2 and 3 differ so that the returned a shows which was picked: 2 when
        // zoomed with a gun, even while swimming, 3 for swimming and 1 otherwise.
        const IdleSwayFactors f = idleSwayFactors(c.zoomedWithGun, c.swimming, 1, 2, 3);
        EXPECT_FLOAT_EQ(f.k, c.k);
        EXPECT_FLOAT_EQ(f.a, c.a);
    }
    // The two axes follow different sines, of 2.5 and 3.0 for an input of 2, so the weapon does
    // not sway along a straight line.
    const engine::Vec2 s = idleSway(2.0f, {0.0012f, 1});
    EXPECT_FLOAT_EQ(s.x, std::sin(2.5f) * 0.0012f);
    EXPECT_FLOAT_EQ(s.y, std::sin(3.0f) * 0.0012f);
}

TEST(AimPose, RecoilPushBack) {
    const WeaponBehavior w;
    // A shot 0.05 ago gives the full kick for the zoom state, and at 0.1 it is gone. The bow row
    // is long past its shot, so its result is only the pull, 0.1 times the hold of 0.5.
    struct Case {
        float sinceShot;
        bool zoomed;
        float pullBackAmt, fireHoldMult, expected;
    } cases[] = {
        {0.05f, false, 0, 0, w.kickBackAmtUnzoom},
        {0.05f, true, 0, 0, w.kickBackAmtZoom},
        {0.1f, false, 0, 0, 0},
        {0.5f, false, 0.1f, 0.5f, 0.05f},  // a drawn bow
    };
    for (const Case& c : cases) {
        RecoilInputs in;
        in.now = 5;
        // Time is fixed at 5, so 0.05 since the shot means it was fired at 4.95.
        in.lastShotTime = 5 - c.sinceShot;
        in.zoomed = c.zoomed;
        in.kickBackAmtZoom = w.kickBackAmtZoom;
        in.kickBackAmtUnzoom = w.kickBackAmtUnzoom;
        in.pullBackAmt = c.pullBackAmt;
        in.fireHoldMult = c.fireHoldMult;
        EXPECT_FLOAT_EQ(recoilPushBack(in), c.expected) << c.sinceShot;
    }
}

// Held through many frames, each zoom in and out sounds once; melee and empty hands stay silent.
TEST(AimPose, SightsSoundsOncePerZoom) {
    // The step function changes this latch through the reference, so it has to carry over from
    // frame to frame.
    bool armed = true;
    int ups = 0, downs = 0;
    // The pose rises at the second and seventh frames and falls at the fifth and eighth, hence two
    // sounds each way. The first frame is already down and must stay silent.
    const bool frames[] = {false, true, true, true, false, false, true, false};
    for (const bool zoomPose : frames) {
        const SightsSound s = sightsSoundStep(armed, zoomPose, true);
        ups += s == SightsSound::up;
        downs += s == SightsSound::down;
    }
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(downs, 2);

    // Starts the same frames again with sounds not allowed.
    armed = true;
    for (const bool zoomPose : frames) EXPECT_EQ(sightsSoundStep(armed, zoomPose, false), SightsSound::none);
    EXPECT_TRUE(armed);  // the latch still follows the zoom, so a gun drawn next sounds right
}

TEST(AimPose, DeadzoneClampsAndPassesTheExcess) {
    const WeaponBehavior w;
    // The sum is held within the limits and the part that does not fit is handed back: 45 + 10 is
    // 55, which gives 48 and an excess of 7. In each row sum and excess together equal the old sum
    // plus the step, so no movement is lost. Coming back from the edge, 48 - 5 gives 43 with no
    // excess. The vertical limits are uneven, -31 and 12, so mixing up the two sides would show.
    struct Case {
        float sum, delta, lo, hi, expectSum, expectExcess;
    } cases[] = {
        {0, 10, -w.horizontalDZ, w.horizontalDZ, 10, 0},
        {45, 10, -w.horizontalDZ, w.horizontalDZ, 48, 7},
        {-45, -10, -w.horizontalDZ, w.horizontalDZ, -48, -7},
        {48, -5, -w.horizontalDZ, w.horizontalDZ, 43, 0},
        {-30, -4, -w.verticalDZUpper, w.verticalDZLower, -31, -3},
        {10, 5, -w.verticalDZUpper, w.verticalDZLower, 12, 3},
        {0, 0, -w.verticalDZUpper, w.verticalDZLower, 0, 0},
    };
    for (const Case& c : cases) {
        const DeadzoneStep s = accumulateDeadzone(c.sum, c.delta, c.lo, c.hi);
        EXPECT_FLOAT_EQ(s.sum, c.expectSum) << c.sum << " + " << c.delta;
        EXPECT_FLOAT_EQ(s.excess, c.expectExcess) << c.sum << " + " << c.delta;
    }
}

}  // namespace
}  // namespace game::aim
