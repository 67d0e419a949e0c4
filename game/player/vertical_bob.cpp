/*
 * Computes a bob height in dampOrg and a tilt in tempLocalEulerAngles from the walker's state,
 * without moving a transform itself. onStart finds the components and binds the handles for calls
 * and fields by name. onUpdate then runs two wave timers while the player walks on the ground, or
 * a slow breathing wave otherwise. Both paths set dampTo, and dampOrg follows it smoothly.
 */
#include "game/player/vertical_bob.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "game/player/camera_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/player_calls.h"
#include "game/weapons/weapon_calls.h"

namespace game {

namespace {
constexpr float kTwoPi = engine::kPi * 2.0f;
}

void VerticalBob::describe(engine::TypeBuilder<VerticalBob>& t) {
    t.field("playerObj", &VerticalBob::playerObj)
        .field("bobbingSpeed", &VerticalBob::bobbingSpeed)
        .field("bobbingAmount", &VerticalBob::bobbingAmount)
        .field("rollingAmount", &VerticalBob::rollingAmount)
        .field("yawingAmount", &VerticalBob::yawingAmount)
        .field("pitchingAmount", &VerticalBob::pitchingAmount)
        .field("translateChange", &VerticalBob::translateChange)
        .field("translateChangeRoll", &VerticalBob::translateChangeRoll)
        .field("waveslice", &VerticalBob::waveslice)
        .field("dampOrg", &VerticalBob::dampOrg)
        .field("dampTo", &VerticalBob::dampTo)
        .field("tempLocalEulerAngles", &VerticalBob::tempLocalEulerAngles);
}

void VerticalBob::onStart() {
    if (const engine::Camera* cam = engine::Camera::main(world())) {
        CameraControlComponent = cam->object().getComponent<CameraControl>();
        if (CameraControlComponent && CameraControlComponent->playerObj) playerObj = CameraControlComponent->playerObj;
    }
    if (!playerObj) return;
    FPSWalkerComponent = playerObj->getComponent<krelRigidBodyWalker>();
    FPSPlayerComponent = playerObj->getComponent<krelplayer>();
    IronsightsComponent = playerObj->getComponent(weapon_calls::Ironsights);
    FootstepsComponent = playerObj->getComponent(player_calls::Footsteps);
    if (FPSWalkerComponent && FPSWalkerComponent->weaponObj)
        WeaponPivotComponent = FPSWalkerComponent->weaponObj->getComponent(weapon_calls::WeaponPivot);
    // With no pivot on the walker's weapon object, or no walker, the world is searched for one.
    if (!WeaponPivotComponent) WeaponPivotComponent = world().findComponentByType(weapon_calls::WeaponPivot);
    // The handles take the pointers found above, so they have to be bound after the lookups.
    footstepSfx_ = {FootstepsComponent.get(), player_calls::FootstepSfx};
    pivotPlayAnim_ = {WeaponPivotComponent.get(), weapon_calls::pivot::PlayAnim};
    idleBobAmt_ = {IronsightsComponent.get(), weapon_calls::sights::idleBobAmt};
    swimBobAmt_ = {IronsightsComponent.get(), weapon_calls::sights::swimBobAmt};
    // The view starts at the posture's height rather than rising into it from the body's centre.
    if (FPSWalkerComponent) dampOrg = dampTo = FPSWalkerComponent->midPos;
}

void VerticalBob::onUpdate() {
    const engine::Clock& clock = world().clock();
    const float smoothDt = clock.smoothDeltaTime();
    if (clock.timeScale() <= 0.0f || smoothDt <= 0.0f) return;
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    waveslice = 0.0f;
    midpoint = walker ? walker->midPos : 0.0f;
    horizontal = walker ? walker->inputX : 0.0f;
    vertical = walker ? walker->inputY : 0.0f;
    const bool walking = walker && walker->moving && walker->grounded;

    if (walking) {
        // The waves are sampled before the timers advance, so a walk begun from rest starts at
        // sin(0) and the height does not jump.
        waveslice = std::sin(timer);
        wavesliceRoll = std::sin(timerRoll);
        // The larger axis sets the pace, so a full diagonal steps no faster than straight ahead,
        // and half a push steps at half the rate.
        inputSpeed = std::max(std::fabs(horizontal), std::fabs(vertical));
        timer += bobbingSpeed * inputSpeed * smoothDt;
        // Half the rate, so at full input one roll wave spans two steps; unlike the step timer it
        // ignores how far the stick is pushed.
        timerRoll += bobbingSpeed * 0.5f * smoothDt;
        // One full wave is one footstep: at bobbingSpeed 10 and full input, a step about every
        // 0.63 seconds. Subtracting the period instead of zeroing the timer keeps the overshoot,
        // so the rhythm stays even.
        if (timer > kTwoPi) {
            timer -= kTwoPi;
            if (!walker->noClimbingSfx) footstepSfx_.call();
            // Cleared only by a walking frame without a wrap, so wraps in consecutive frames play
            // the clip once.
            if (!doOnce) {
                if (const engine::Component* pivot = WeaponPivotComponent.get(); pivot && pivot->isActiveAndEnabled())
                    pivotPlayAnim_.call();
                doOnce = true;
            }
        } else {
            doOnce = false;
        }
        if (timerRoll > kTwoPi) timerRoll -= kTwoPi;
    } else {
        timer = 0.0f;
        tempLocalEulerAngles = {};
        // Stopping on the ground keeps the roll phase, and the next walk resumes from it; leaving
        // the ground restarts it.
        if (walker && !walker->grounded) timerRoll = 0.0f;
    }

    if (walking) {
        // A capped sum, unlike inputSpeed: with both axes at 0.5 the depth is full while the pace
        // is half.
        totalAxes = std::min(std::fabs(horizontal) + std::fabs(vertical), 1.0f);
        translateChange = waveslice * bobbingAmount * totalAxes;
        translateChangeRoll = wavesliceRoll * rollingAmount * totalAxes;
        translateChangePitch = waveslice * pitchingAmount * totalAxes;
        // Yaw is not scaled by totalAxes, so a light push sways it as far as a full one.
        translateChangeYaw = wavesliceRoll * yawingAmount;
        tempLocalEulerAngles = {translateChangePitch, translateChangeYaw, translateChangeRoll};
        // The scale is 0.6, so a translateChange of 0.1 aims 0.06 above the posture's height.
        dampTo = midpoint + translateChange * kBobHeightScale;
    } else {
        const float t = static_cast<float>(clock.time());
        const float idleBobAmt = idleBobAmt_.number();
        const float swimBobAmt = swimBobAmt_.number();
        idleYBob = 0.0f;
        if (walker && walker->swimming) {
            // One swimming wave takes about 3.8 seconds and reaches 0.08 times the sights' amount;
            // the dry one below takes about 5 seconds and reaches 0.015 times its amount.
            if (swimBobAmt > 0.0f) idleYBob = std::sin(t * 1.65f) * 0.08f * swimBobAmt;
        } else if (idleBobAmt > 0.0f) {
            idleYBob = std::sin(t * 1.25f) * 0.015f * idleBobAmt;
        }
        totalAxes = translateChange = 0.0f;
        dampTo = midpoint + idleYBob;
    }
    const float dampTime = walker ? walker->camDampSpeed : 0.1f;
    // dampVelocity carries over between frames, so a change between walking and idling bends the
    // motion instead of breaking it.
    dampOrg = engine::smoothDamp(dampOrg, dampTo, dampVelocity, dampTime, engine::kNoSpeedLimit, clock.deltaTime());
}

}  // namespace game
