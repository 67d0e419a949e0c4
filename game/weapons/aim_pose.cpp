/*
 * Each result depends only on the arguments, so the caller carries all state between calls: the
 * sights latch goes in by reference, and the dead-zone sum comes back to be passed in again. The
 * choices are chains of early returns where the first match wins, so reordering the tests changes
 * the outcome. Only rotateAround writes to an engine object.
 */
#include "game/weapons/aim_pose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace game::aim {

int stanceIndex(bool zoomed, bool sprinting, bool crouched, bool prone) {
    if (zoomed) return stance::zoomed;
    if (sprinting) return stance::sprinting;
    if (crouched) return stance::crouched;
    if (prone) return stance::prone;
    return stance::standing;
}

float fovTarget(const FovInputs& in) {
    if (in.zoomPose) {
        if (in.deadzoneAiming) return in.zoomFOVDz;
        return in.sniper ? in.sharedFov : in.zoomFOV;
    }
    if (!in.moving || !in.sprintPose) return in.defaultFov;
    if (in.sprintCancelled || in.reloadBlocksSprint) return in.defaultFov;
    if (in.prone || in.strafeOnlyForwardSprint) return in.defaultFov;
    return in.sprintFov;
}

bool zoomPoseApplies(const ZoomPoseInputs& in) {
    const bool backstab = backstabPose(in);
    if (!in.zoomed && !backstab) return false;
    if (in.hitPoints <= 1) return false;
    if (in.now <= in.readyAt) return false;
    if (in.reloading) return false;
    if (in.sprintClipTime >= 0.35f) return false;
    if (in.slot == 0) return false;
    // With a swing at 10 and a fireRate of 0.5, a blocking weapon stays out of the pose until
    // 10.5, unless it may shoot from the block or a back-stab is due.
    const bool swungRecently = in.now < in.lastSwingTime + in.fireRate;
    if (in.zoomIsBlock && swungRecently && !in.shootFromBlock && !backstab) return false;
    return in.shellClosingDone;
}

IdleSwayFactors idleSwayFactors(bool zoomedWithGun, bool swimming, float idleSwayAmt, float zoomIdleSwayAmt,
                                float swimIdleSwayAmt) {
    if (zoomedWithGun) return {0.0005f, zoomIdleSwayAmt};
    if (swimming) return {0.003f, swimIdleSwayAmt};
    return {0.0012f, idleSwayAmt};
}

// The two sines run at 5:6, so the path closes only after 8π, about 25 seconds.
engine::Vec2 idleSway(float time, IdleSwayFactors f) {
    return {std::sin(1.25f * time) * f.k * f.a, std::sin(1.5f * time) * f.k * f.a};
}

float recoilPushBack(const RecoilInputs& in) {
    if (in.now < in.lastShotTime + 0.1f) return in.zoomed ? in.kickBackAmtZoom : in.kickBackAmtUnzoom;
    return in.pullBackAmt * in.fireHoldMult;
}

SightsSound sightsSoundStep(bool& armed, bool zoomPose, bool isGun) {
    if (zoomPose && armed) {
        armed = false;
        return isGun ? SightsSound::up : SightsSound::none;
    }
    if (!zoomPose && !armed) {
        armed = true;
        return isGun ? SightsSound::down : SightsSound::none;
    }
    return SightsSound::none;
}

DeadzoneStep accumulateDeadzone(float sum, float delta, float lo, float hi) {
    const float raw = sum + delta;
    // With a range of -10 to 10, a sum of 8 and a delta of 5 give a sum of 10 and an excess of 3.
    // lo must not exceed hi.
    const float clamped = std::clamp(raw, lo, hi);
    return {clamped, raw - clamped};
}

void rotateAround(engine::Transform& t, engine::Vec3 point, engine::Vec3 axis, float degrees) {
    // A NaN or infinite angle would otherwise spoil the position and rotation for good.
    if (degrees == 0.0f || !std::isfinite(degrees)) return;
    const engine::Quat turn = engine::Quat::angleAxis(degrees, axis);
    t.setPositionAndRotation(point + turn * (t.position() - point), turn * t.rotation());
}

}  // namespace game::aim
