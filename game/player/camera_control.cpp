/*
 * Follows the player's body with a smoothed point and hangs the view on it once per late update.
 * The order inside a frame matters: the camera button is read first, then the follow point is
 * moved, then either the first-person or the third-person update places the view from that point,
 * and the landing dip runs last in both modes. The camera's parent acts as a rig that the mouse
 * look shares, so both modes have to agree on who turns the rig and who turns the camera. State
 * flags make each change of mode run its handover once.
 */
#include "game/player/camera_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input_rig.h"
#include "engine/input/input_system.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/camera.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/smooth_mouse_look.h"
#include "game/player/vertical_bob.h"
#include "game/player/player_calls.h"
#include "game/weapons/weapon_calls.h"

namespace game {

namespace {

using engine::Quat;
using engine::Vec3;


}  // namespace

// The names are strings of their own, so renaming a member does not rename its field. zoomDistance
// and currentDistance are reset by onStart, so a value put in them earlier does not survive the
// start.
void CameraControl::describe(engine::TypeBuilder<CameraControl>& t) {
    t.field("playerObj", &CameraControl::playerObj)
        .field("weaponObj", &CameraControl::weaponObj)
        .field("CameraYawAmt", &CameraControl::CameraYawAmt)
        .field("CameraPitchAmt", &CameraControl::CameraPitchAmt)
        .field("CameraRollAmt", &CameraControl::CameraRollAmt)
        .field("bobAngles", &CameraControl::bobAngles)
        .field("returnSpeedAmt", &CameraControl::returnSpeedAmt)
        .field("landTime", &CameraControl::landTime)
        .field("landAmt", &CameraControl::landAmt)
        .field("gunDown", &CameraControl::gunDown)
        .field("dampOriginX", &CameraControl::dampOriginX)
        .field("dampOriginY", &CameraControl::dampOriginY)
        .field("allowThirdPerson", &CameraControl::allowThirdPerson)
        .field("camSmoothSpeed", &CameraControl::camSmoothSpeed)
        .field("movingTime", &CameraControl::movingTime)
        .field("horizontalRotateSpeed", &CameraControl::horizontalRotateSpeed)
        .field("verticalRotateSpeed", &CameraControl::verticalRotateSpeed)
        .field("offset", &CameraControl::offset)
        .field("minZoom", &CameraControl::minZoom)
        .field("maxZoom", &CameraControl::maxZoom)
        .field("verticalMin", &CameraControl::verticalMin)
        .field("verticalMax", &CameraControl::verticalMax)
        .field("thirdPersonActive", &CameraControl::thirdPersonActive)
        .field("zoomDistance", &CameraControl::zoomDistance)
        .field("currentDistance", &CameraControl::currentDistance)
        .field("sphereSizeTpCol", &CameraControl::sphereSizeTpCol)
        .field("rayTestPadding", &CameraControl::rayTestPadding)
        .field("fpZoomHeadHeight", &CameraControl::fpZoomHeadHeight)
        .field("tpModeSwitchZoomDist", &CameraControl::tpModeSwitchZoomDist)
        .field("viewUnderwater", &CameraControl::viewUnderwater)
        .field("clipMask", &CameraControl::clipMask);
}

// fmod keeps the sign and drops whole turns before the limits apply: 370 becomes 10, -370 becomes
// -10 and 360 becomes 0. With limits of -360 and 360 the clamp therefore never bites, and the call
// only unwinds turns.
float CameraControl::ClampAngle(float angle, float min, float max) {
    return engine::clamp(std::fmod(angle, 360.0f), min, max);
}

// The lookups build on each other: the player first, then its components and weapon object, then
// what hangs on the weapon and the visible body. resolveFields binds handles to those components,
// so it has to come after them.
void CameraControl::onStart() {
    myTransform = &transform();
    // The main camera's own player reference wins over the one set on this component, which stays
    // in place only when the main camera has none.
    if (const engine::Camera* cam = engine::Camera::main(world()))
        if (const CameraControl* main = cam->object().getComponent<CameraControl>(); main && main->playerObj)
            playerObj = main->playerObj;
    playerObjTransform = playerObj;
    mainCameraTransform = &object();
    if (playerObj) {
        FPSPlayerComponent = playerObj->getComponent<krelplayer>();
        if (FPSPlayerComponent && FPSPlayerComponent->weaponObj) weaponObj = FPSPlayerComponent->weaponObj;
        FPSWalkerComponent = playerObj->getComponent<krelRigidBodyWalker>();
        IronsightsComponent = playerObj->getComponent(weapon_calls::Ironsights);
        InputComponent = playerObj->getComponent<InputControl>();
        WorldRecenterComponent = playerObj->getComponent(player_calls::WorldRecenter);
    }
    if (object().parent()) {
        MouseLookComponent = object().parent()->getComponent<SmoothMouseLook>();
        verticalBob_ = object().parent()->getComponent<VerticalBob>();
    }
    if (weaponObj) GunSwayComponent = weaponObj->getComponent(weapon_calls::GunSway);
    if (FPSWalkerComponent && FPSWalkerComponent->VisibleBody)
        VisibleBodyComponent = FPSWalkerComponent->VisibleBody->getComponent(player_calls::VisibleBody);
    resolveFields();
    AnimationComponent = object().getComponent<engine::ClipPlayer>();
    currentDistance = 0.0f;
    offsetAmt = offset;
    zoomDistance = 0.0f;
    if (playerObj) {
        playerBody_ = playerObj->getComponent<engine::Rigidbody>();
        // Seeds the follow point at the body. Otherwise the first smoothed frames would glide in
        // from the origin.
        tempLerpPos = followedPosition();
    }
}

// Sights settings the roll and dip read fall back to these while no sights component is present.
void CameraControl::resolveFields() {
    engine::Component* ironsights = IronsightsComponent.get();
    namespace s = weapon_calls::sights;
    // The entries fill SightsFields by position, and they all have the same type, so the compiler
    // would accept two swapped ones. Keep this order equal to the declaration order in the header.
    sights_ = {{ironsights, s::rollReturnSpeed}, {ironsights, s::rollReturnSpeedSwim}, {ironsights, s::btLookRoll},
               {ironsights, s::sprintStrafeRoll}, {ironsights, s::walkStrafeRoll},   {ironsights, s::swimLookRoll},
               {ironsights, s::lookRoll},         {ironsights, s::perlinHeight},     {ironsights, s::side},
               {ironsights, s::jumpAmt}};
    worldRecenterTime_ = {WorldRecenterComponent.get(), player_calls::worldRecenterTime};
    gunSwayLocalSide_ = {GunSwayComponent.get(), weapon_calls::localSide};
    engine::Component* inventory = weaponObj ? weaponObj->getComponent(weapon_calls::PlayerWeapons) : nullptr;
    offhandThrowActive_ = {inventory, weapon_calls::inventory::offhandThrowActive};
    camModeSwitchedTime_ = {VisibleBodyComponent.get(), player_calls::camModeSwitchedTime};
}

// The body where it is drawn, between its last two physics steps: in slow motion a step falls due
// only a few times a second, and a view that followed the simulated pose would jump with it.
Vec3 CameraControl::followedPosition() const {
    // Only a body that physics moves has two steps to blend between. A kinematic body, or one
    // outside the physics world, is followed by its transform instead.
    const engine::Rigidbody* body = playerBody_.get();
    if (body && !body->isKinematic && body->inPhysicsWorld()) return body->interpolatedPosition();
    return playerObj->transform().position();
}

// Returns a correction to add to the boom length, not a distance. With a zoom of 5, a hit at 3 and
// a padding of -0.5 it gives 3 - 5 - 0.5 = -2.5, which leaves a boom of 2.5, half a unit short of
// the hit. Without a hit, or without a physics world, the correction is 0.
float CameraControl::AdjustLineOfSight(Vec3 target, Vec3 dir) {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    if (!physics) return 0.0f;
    hit = physics->sphereCast(target, sphereSizeTpCol, dir, zoomDistance, clipMask, engine::QueryTriggers::Ignore);
    return hit ? hit->distance - zoomDistance + rayTestPadding : 0.0f;
}

void CameraControl::onLateUpdate() {
    const engine::Clock& clock = world().clock();
    const float now = static_cast<float>(clock.time());
    // A paused or zero-length frame changes nothing. The third-person update also divides by the
    // time scale, so a zero must not get past this point.
    if (clock.timeScale() <= 0.0f || clock.deltaTime() <= 0.0f || clock.smoothDeltaTime() <= 0.0f || now <= 0.0f)
        return;
    if (!myTransform || !playerObj) return;

    if (allowThirdPerson) toggleThirdPerson(now);
    if (!AnimationComponent || !AnimationComponent->isPlaying()) CameraYawAmt = CameraRollAmt = 0.0f;

    const engine::Transform& player = playerObj->transform();
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    targetPos = followedPosition();
    // The lean shifts the view sideways in first person only; the orbit stays centred on the body.
    if (!thirdPersonActive && walker) targetPos = targetPos + player.right() * walker->leanPos;

    const engine::Component* recenter = WorldRecenterComponent.get();
    // Just after a recentring the follow point jumps straight to the player, since smoothing would
    // drag the view across the whole shift. The window shrinks with the time scale, to 0.05 at
    // half speed. The fallback of -1000 keeps it closed when the field cannot be read.
    if (recenter && now < worldRecenterTime_.number(-1000.0f) + clock.timeScale() * 0.1f) {
        tempLerpPos = player.position();
    } else {
        // For 0.75 after movingTime the smoothing time is held at zero, so the view sticks to the
        // body. Afterwards it grows by at most 1 per second, reaching a goal of 0.075 in 0.075
        // seconds instead of in one jump.
        if (now < movingTime + 0.75f) {
            lerpSpeedAmt = 0.0f;
        } else {
            const krelplayer* vitals = FPSPlayerComponent.get();
            // The parent the player has when nothing carries it: none if the prefab root was
            // removed, otherwise the walker's mainObj. Under a different parent the goal drops to
            // 0.01, which keeps the view tight on a player being carried.
            const engine::SceneObject* normalParent =
                vitals && vitals->removePrefabRoot ? nullptr : (walker ? walker->mainObj.get() : nullptr);
            const float goal = playerObj->parent() == normalParent ? camSmoothSpeed : 0.01f;
            lerpSpeedAmt = engine::moveTowards(lerpSpeedAmt, goal, clock.deltaTime());
        }
        tempLerpPos = engine::smoothDamp(tempLerpPos, targetPos, dampVel, lerpSpeedAmt, engine::kNoSpeedLimit,
                                         clock.smoothDeltaTime());
    }

    // updateThirdPerson may clear the flag itself at the end of the way back. The first-person
    // branch then takes over on the next update, where tpState is still set and triggers the
    // handover.
    if (thirdPersonActive)
        updateThirdPerson(now);
    else
        updateFirstPerson(now);
    updateLandingDip(now);
}

void CameraControl::toggleThirdPerson(float now) {
    const InputControl* in = InputComponent.get();
    if (!in) return;
    if (in->toggleCameraDown) {
        tpPressTime = now;
        tpPressState = false;
        if (!thirdPersonActive) {
            thirdPersonActive = true;
            tpPressState = true;
        }
    }
    if (!in->toggleCameraHold) {
        // A quick tap while already in third person starts the way back.
        if (now < tpPressTime + world().clock().deltaTime() * 30.0f && !tpPressState) tpSwitching = true;
        rotating = false;
        if (idleRotating) rotated = false;
        // Set on each frame without the button, so one release can start the way back only once.
        tpPressState = true;
    } else if (now - tpPressTime > 0.2f) {
        rotating = true;
    }
}

void CameraControl::updateFirstPerson(float now) {
    const engine::Clock& clock = world().clock();
    const float dt = clock.deltaTime();
    const engine::Transform& player = playerObj->transform();
    engine::Transform* rig = myTransform->parent();
    SmoothMouseLook* look = MouseLookComponent.get();
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();

    // The sideways offset follows the player's own right, while the height is added along the
    // world's up axis.
    camPos = tempLerpPos + player.right() * dampOriginX + Vec3{0.0f, dampOriginY + eyeHeight(), 0.0f};

    // Runs once, on the first update after third person. The orbit's yaw and pitch pass to the rig
    // and the mouse look, so the heading carries over. The look's stored rotations go back to
    // identity because rotationX and rotationY now hold the full angles, and leftover recoil is
    // dropped.
    if (tpState) {
        if (look) {
            look->playerMovedTime = now;
            look->setEnabled(false);
        }
        if (rig) {
            rig->setRotation(Quat::euler({-vertical, horizontal, 0.0f}));
            myTransform->setRotation(rig->rotation());
        }
        if (look) {
            look->setEnabled(true);
            look->rotationX = horizontal;
            look->rotationY = vertical;
            look->horizontalDelta = 0.0f;
            look->recoilX = look->recoilY = 0.0f;
            look->xQuaternion = look->yQuaternion = look->originalRotation = Quat::identity;
        }
        if (engine::Component* sway = GunSwayComponent.get()) {
            sway->setEnabled(true);
            gunSwayLocalSide_.set(0.0f);
        }
        tpState = false;
    }

    // The rig moves first because it carries the camera with it; the camera is then put on the
    // same point.
    if (rig) rig->setPosition(camPos);
    myTransform->setPosition(camPos);
    if (look) look->thirdPerson = false;

    // Roll: strafing, leaning and looking sideways tilt the view; slow motion exaggerates it.
    const float scale = clock.timeScale();
    // For the first second after a load, tilt is pulled out eight times faster than at the default
    // 4: with a frame of 0.016 the share is about 0.51 instead of 0.064.
    if (clock.timeSinceSceneLoad() < 1.0)
        returnSpeedAmt = 32.0f;
    else
        returnSpeedAmt = viewUnderwater ? sights_.rollReturnSpeedSwim.number(4.0f) : sights_.rollReturnSpeed.number(4.0f);
    const float btLookRoll = sights_.btLookRoll.number();
    if (walker && walker->sprintActive) {
        rollAmt = sights_.sprintStrafeRoll.number();
        // The factor 1 - scale leaves no look roll when sprinting at normal speed. At a scale of
        // 0.2 it is 0.8 * -1000 = -800 times btLookRoll, twice what walking gets.
        lookRollAmt = (1.0f - scale) * -1000.0f * btLookRoll;
    } else {
        rollAmt = sights_.walkStrafeRoll.number();
        if (viewUnderwater)
            lookRollAmt = sights_.swimLookRoll.number() * -100.0f;
        else if (scale < 1.0f)
            lookRollAmt = (1.0f - scale) * -500.0f * btLookRoll;
        else
            lookRollAmt = sights_.lookRoll.number() * -100.0f;
    }

    // Last frame's tilt is first eased towards level, then this frame's share is added. Both use
    // dt * returnSpeedAmt, so a steady input settles at a fixed angle whatever the frame rate: a
    // leanAmt of 1 rests near -3 degrees. Dropping dt or the speed from one side would break that
    // balance.
    myTransform->setLocalRotation(engine::slerp(myTransform->localRotation(), Quat::identity, dt * returnSpeedAmt));
    const Vec3 e = myTransform->localEulerAngles();
    // The floor of 1 means this setting can enlarge the bob angles but not shrink them.
    const float h = std::max(1.0f, sights_.perlinHeight.number(1.0f));
    const float leanAmt = walker ? walker->leanAmt : 0.0f;
    const float inputX = walker ? walker->inputX : 0.0f;
    const float side = sights_.side.number();
    tempCamAngles = {e.x - bobAngles.x * h + CameraPitchAmt * dt * 75.0f,
                     e.y + bobAngles.y * h + CameraYawAmt * dt * 75.0f,
                     e.z - bobAngles.z * h + CameraRollAmt * dt * 75.0f - 3.0f * leanAmt * dt * returnSpeedAmt -
                         inputX * rollAmt * dt * returnSpeedAmt - side * lookRollAmt * dt * returnSpeedAmt};
    myTransform->setLocalRotation(Quat::euler(tempCamAngles));
}

// The eye above the body's centre: the posture's camera height as the vertical bob damps it (the
// rise and fall between postures, and the walking bob), or the walker's target without a bob.
float CameraControl::eyeHeight() const {
    if (const VerticalBob* bob = verticalBob_.get(); bob && bob->isActiveAndEnabled()) return bob->dampOrg;
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    return walker ? walker->midPos : 0.0f;
}

// Orbits the follow point on a boom whose length is smoothedDistance, the eased zoom, plus
// currentDistance, the correction for obstacles. While the player acts, the rig takes the pose and
// carries the camera; while idle, the camera moves alone.
void CameraControl::updateThirdPerson(float now) {
    const engine::Clock& clock = world().clock();
    const float smoothDt = clock.smoothDeltaTime();
    const float scale = clock.timeScale();
    const engine::Transform& player = playerObj->transform();
    engine::Transform* rig = myTransform->parent();
    SmoothMouseLook* look = MouseLookComponent.get();
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    const InputControl* in = InputComponent.get();

    camPos = tempLerpPos;
    if (!tpState) {
        if (look) {
            look->playerMovedTime = now;
            if (rig) look->rotationX = rig->eulerAngles().y;
        }
        camRotation = rig ? rig->rotation() : myTransform->rotation();
        currentDistance = 0.0f;
        // The boom starts short and grows: 0.65 - 0.2 = 0.45 normally, but 0.65 - 1 = -0.35 when
        // sprinting, so it then passes through zero on its way to the zoom of half maxZoom.
        smoothedDistance = tpModeSwitchZoomDist - (walker && walker->sprintActive ? 1.0f : 0.2f);
        zoomDistance = maxZoom * 0.5f;
        if (engine::Component* sway = GunSwayComponent.get()) sway->setEnabled(false);
        tpState = true;
    }

    // The camera is turned only further down, so the weapon takes the rotation from before this
    // update.
    if (weaponObj) weaponObj->transform().setRotation(myTransform->rotation());
    if (look) {
        look->thirdPerson = true;
        horizontal = ClampAngle(look->rotationX, -360.0f, 360.0f);
        // Recoil is added before the clamp, so a kick cannot push the orbit past its pitch limits.
        vertical = ClampAngle(look->rotationY + look->recoilY, verticalMin, verticalMax);
    }

    smoothedDistance = engine::lerpUnclamped(smoothedDistance, zoomDistance, engine::clamp01(smoothDt * 9.0f));
    targetPos2 = camPos + player.up() * offsetAmt.y * 1.25f;
    // Dividing by the time scale makes up for the shorter frame time in slow motion. A step of
    // 0.016 at scale 1 and one of 0.008 at scale 0.5 both turn by 0.336 of the gap.
    camRotation = engine::slerp(camRotation, Quat::euler({-vertical, horizontal, 0.0f}), smoothDt * 0.35f * 60.0f / scale);
    // The shoulder offset is divided by the distance, which passes near zero on entering while
    // sprinting: keep the divisor away from zero and cast along a unit direction.
    if (smoothedDistance != 0.0f) {
        const float divisor = std::fabs(smoothedDistance) < 0.05f ? std::copysign(0.05f, smoothedDistance) : smoothedDistance;
        // Dividing by the length keeps the sideways shift about constant along the boom: an offset
        // of 0.5 at distance 5 adds 0.1 per unit, so 0.5 at the end. At a length of exactly zero
        // the previous direction stands.
        direction = camRotation * (-Vec3::forward - Vec3::right * (offsetAmt.x / divisor));
    }
    const Vec3 castDirection = direction.normalized();

    const float offsetStep = engine::clamp01(smoothDt * 6.0f);
    if (!tpSwitching) {
        targetDistance = AdjustLineOfSight(targetPos2, castDirection);
        // The correction eases in, but may trail its target by at most 0.5. With a zoom of 5 and a
        // new hit at 3 the target is -2.5, so it jumps to -2.0 or lower at once and a fully
        // extended boom ends no further out than the hit.
        currentDistance = std::min(engine::smoothDamp(currentDistance, targetDistance, distanceVelocity, 0.15f,
                                                      engine::kNoSpeedLimit, smoothDt),
                                   targetDistance + 0.5f);
        offsetAmt.x = engine::lerpUnclamped(offsetAmt.x, offset.x, offsetStep);
        offsetAmt.y = engine::lerpUnclamped(offsetAmt.y, offset.y, offsetStep);
        const float wheel = engine::InputSystem::rigOf(world()).getAxis("Mouse Scroll Wheel");
        // The new zoom takes effect on the next update, since this frame's easing and cast have
        // already used the old one.
        zoomDistance = engine::clamp(zoomDistance - wheel * 5.0f, minZoom, maxZoom);
    } else {
        offsetAmt.x = engine::lerpUnclamped(offsetAmt.x, 0.0f, offsetStep);
        offsetAmt.y = engine::lerpUnclamped(offsetAmt.y, fpZoomHeadHeight, offsetStep);
        zoomDistance = tpModeSwitchZoomDist;
        currentDistance =
            engine::smoothDamp(currentDistance, 0.0f, distanceVelocity, 0.075f, engine::kNoSpeedLimit, smoothDt);
        // The easing only approaches its goal and would not land on it exactly, so the way back
        // ends within 0.2 of it, below 0.85 by default. tpState stays set for the first-person
        // handover.
        if (smoothedDistance < tpModeSwitchZoomDist + 0.2f) {
            smoothedDistance = targetDistance = zoomDistance = 0.0f;
            thirdPersonActive = tpSwitching = false;
            const engine::CapsuleCollider* body = playerObj->getComponent<engine::CapsuleCollider>();
            targetPos2 = camPos + player.up() * offsetAmt.y * (body ? body->height : 2.0f) * 0.5f;
        }
    }

    const bool playerActive = (in && (in->moveX != 0.0f || in->moveY != 0.0f || in->fireHold || in->grenadeHold)) ||
                              offhandThrowActive_.flag() ||
                              (FPSPlayerComponent && FPSPlayerComponent->zoomed);
    const Vec3 place = camPos + castDirection * (currentDistance + smoothedDistance) + player.up() * offsetAmt.y;
    // Acting takes the view back to the rig, unless the button is held for free rotation.
    if (playerActive && !rotating) {
        if (!angleState) {
            // After a free rotation while moving, the look resumes from the rig's yaw rather than
            // from the orbited angle.
            if (look && rotated && rig) look->rotationX = rig->eulerAngles().y;
            // Lays the camera exactly on the rig, so that moving the rig below carries it without
            // a leftover offset.
            if (rig) myTransform->setPositionAndRotation(rig->position(), rig->rotation());
            camModeSwitchedTime_.set(now);
            angleState = true;
        }
        idleRotating = false;
        if (look) look->tpIdleCamRotate = false;
        if (rig) {
            rig->setRotation(camRotation);
            rig->setPosition(place);
        }
    } else {
        if (angleState) {
            // The rig takes over the camera's heading once, before the camera is posed, because
            // turning the rig afterwards would swing the camera along.
            if (rig) rig->setRotation(myTransform->rotation());
            angleState = false;
        }
        const bool moveInput = in && (in->moveX != 0.0f || in->moveY != 0.0f);
        if (rotating && moveInput)
            rotated = true;
        else
            idleRotating = true;
        if (look) look->tpIdleCamRotate = true;
        myTransform->setRotation(camRotation);
        myTransform->setPosition(place);
    }
    if (walker && !walker->moving) sights_.side.set(0.0f);
}

// Plays one dip per landing: landValue falls for the first half of landTime and rises for the
// second. With 0.35 and 20 it bottoms out near -20 * 0.175 = -3.5. landState starts out false, so
// the first grounded update plays a dip as well.
void CameraControl::updateLandingDip(float now) {
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    const float dt = world().clock().deltaTime();
    landElapsedTime = now - landStartTime;
    const bool airborne = walker && (walker->fallingDistance >= 1.25f || walker->jumping);
    if (airborne) {
        // A new dip is armed only once the last one has run its full time, so quick hops do not
        // restart it halfway.
        if (landElapsedTime > landTime) landState = false;
    } else if (!landState) {
        landStartTime = now;
        landElapsedTime = 0.0f;
        landState = true;
    }
    if (landElapsedTime < landTime * 0.5f)
        landValue -= landAmt * dt;
    else if (landElapsedTime < landTime)
        landValue += landAmt * dt;
    else
        landValue = 0.0f;
    const bool aiming = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    // At the bottom, -3.5 / 96 is about -0.036; aiming halves it to about -0.018.
    gunDown = landValue / (aiming ? 192.0f : 96.0f);
    // The sights get no dip during the same 0.75 in which the follow point is unsmoothed; gunDown
    // itself keeps its value.
    sights_.jumpAmt.set(now < movingTime + 0.75f ? 0.0f : gunDown);
}

}  // namespace game
