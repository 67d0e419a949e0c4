/*
 * Moves the player's rigid body: walking, sprinting, crouching, lying down, leaning, jumping,
 * climbing, swimming, falling and riding platforms. The frame update turns the body with the
 * camera rig and handles posture toggles and jumps. The physics step smooths input, settles speed
 * and posture, probes the ground and then applies the velocity change. The two share flags such as
 * grounded, crouched, prone and sprintActive, so a flag set in one is acted on by the other later.
 * Collision callbacks add platform parenting and the steepness of touched surfaces. References
 * must be gathered by onEnable and onStart before any of this works.
 */
#include "game/player/krel_rigid_body_walker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/player/input_control.h"
#include "game/player/krelplayer.h"
#include "game/player/smooth_mouse_look.h"
#include "game/player/player_calls.h"
#include "game/weapons/weapon_calls.h"

namespace game {

namespace {

using engine::Vec3;

// Look pitch, in the units of SmoothMouseLook's inputY, above which a prone player stops moving.
// At 30 updateInput zeroes both inputs, at 20 the player crawls as usual.
constexpr float kPronePitchLimit = 25.0f;

// A one-off call into the weapon pivot, which may be absent.
void callPivot(engine::World& world, const engine::CallName& name) {
    // The pivot is looked up by type on every call and not kept, so it may appear, vanish or be
    // replaced between calls. Without one the call is dropped.
    if (engine::Component* pivot = world.findComponentByType(name.receiver)) engine::callOperation(pivot, name);
}

}  // namespace

// Registers fields under fixed names, so the strings and the members must be kept in step by hand.
// Some registered values are starting points or get replaced: onStart overwrites
// staminaForSprintAmt, moveSpeedMult and playerHeightMod, and rescales jumpSpeed, so a value read
// after the start can differ from the one that was set.
void krelRigidBodyWalker::describe(engine::TypeBuilder<krelRigidBodyWalker>& t) {
    t.field("FPSPlayerComponent", &krelRigidBodyWalker::FPSPlayerComponent)
        .field("InputComponent", &krelRigidBodyWalker::InputComponent)
        .field("mainObj", &krelRigidBodyWalker::mainObj)
        .field("weaponObj", &krelRigidBodyWalker::weaponObj)
        .field("CameraObj", &krelRigidBodyWalker::CameraObj)
        .field("VisibleBody", &krelRigidBodyWalker::VisibleBody)
        .field("leanObj", &krelRigidBodyWalker::leanObj)
        .field("inputX", &krelRigidBodyWalker::inputX)
        .field("inputY", &krelRigidBodyWalker::inputY)
        .field("inputXSmoothed", &krelRigidBodyWalker::inputXSmoothed)
        .field("inputYSmoothed", &krelRigidBodyWalker::inputYSmoothed)
        .field("InputLerpSpeed", &krelRigidBodyWalker::InputLerpSpeed)
        .field("walkSpeed", &krelRigidBodyWalker::walkSpeed)
        .field("sprintSpeed", &krelRigidBodyWalker::sprintSpeed)
        .field("swimSpeed", &krelRigidBodyWalker::swimSpeed)
        .field("jumpSpeed", &krelRigidBodyWalker::jumpSpeed)
        .field("climbSpeed", &krelRigidBodyWalker::climbSpeed)
        .field("moveSpeedMult", &krelRigidBodyWalker::moveSpeedMult)
        .field("speed", &krelRigidBodyWalker::speed)
        .field("diagonalStrafeAmt", &krelRigidBodyWalker::diagonalStrafeAmt)
        .field("backwardSpeedPercentage", &krelRigidBodyWalker::backwardSpeedPercentage)
        .field("crouchSpeedPercentage", &krelRigidBodyWalker::crouchSpeedPercentage)
        .field("proneSpeedPercentage", &krelRigidBodyWalker::proneSpeedPercentage)
        .field("strafeSpeedPercentage", &krelRigidBodyWalker::strafeSpeedPercentage)
        .field("zoomSpeed", &krelRigidBodyWalker::zoomSpeed)
        .field("zoomSpeedPercentage", &krelRigidBodyWalker::zoomSpeedPercentage)
        .field("maxVelocityChange", &krelRigidBodyWalker::maxVelocityChange)
        .field("verticalSpeedLimit", &krelRigidBodyWalker::verticalSpeedLimit)
        .field("antiBunnyHopFactor", &krelRigidBodyWalker::antiBunnyHopFactor)
        .field("allowSprinting", &krelRigidBodyWalker::allowSprinting)
        .field("sprintMode", &krelRigidBodyWalker::sprintMode)
        .field("limitedSprint", &krelRigidBodyWalker::limitedSprint)
        .field("sprintRegenWait", &krelRigidBodyWalker::sprintRegenWait)
        .field("sprintRegenTime", &krelRigidBodyWalker::sprintRegenTime)
        .field("staminaForSprint", &krelRigidBodyWalker::staminaForSprint)
        .field("staminaForSprintAmt", &krelRigidBodyWalker::staminaForSprintAmt)
        .field("catchBreathSound", &krelRigidBodyWalker::catchBreathSound)
        .field("staminaDepleted", &krelRigidBodyWalker::staminaDepleted)
        .field("forwardSprintOnly", &krelRigidBodyWalker::forwardSprintOnly)
        .field("sprintReload", &krelRigidBodyWalker::sprintReload)
        .field("jumpCancelsSprint", &krelRigidBodyWalker::jumpCancelsSprint)
        .field("canRun", &krelRigidBodyWalker::canRun)
        .field("sprintActive", &krelRigidBodyWalker::sprintActive)
        .field("cancelSprint", &krelRigidBodyWalker::cancelSprint)
        .field("allowCrouch", &krelRigidBodyWalker::allowCrouch)
        .field("allowProne", &krelRigidBodyWalker::allowProne)
        .field("allowJumping", &krelRigidBodyWalker::allowJumping)
        .field("crouched", &krelRigidBodyWalker::crouched)
        .field("prone", &krelRigidBodyWalker::prone)
        .field("proneMove", &krelRigidBodyWalker::proneMove)
        .field("moving", &krelRigidBodyWalker::moving)
        .field("camDampSpeed", &krelRigidBodyWalker::camDampSpeed)
        .field("midPos", &krelRigidBodyWalker::midPos)
        .field("standingCamHeight", &krelRigidBodyWalker::standingCamHeight)
        .field("crouchingCamHeight", &krelRigidBodyWalker::crouchingCamHeight)
        .field("proneCamHeight", &krelRigidBodyWalker::proneCamHeight)
        .field("standingCapsuleheight", &krelRigidBodyWalker::standingCapsuleheight)
        .field("crouchingCapsuleHeight", &krelRigidBodyWalker::crouchingCapsuleHeight)
        .field("playerHeightMod", &krelRigidBodyWalker::playerHeightMod)
        .field("stepHeight", &krelRigidBodyWalker::stepHeight)
        .field("allowLeaning", &krelRigidBodyWalker::allowLeaning)
        .field("leanDistance", &krelRigidBodyWalker::leanDistance)
        .field("standLeanAmt", &krelRigidBodyWalker::standLeanAmt)
        .field("crouchLeanAmt", &krelRigidBodyWalker::crouchLeanAmt)
        .field("leanAmt", &krelRigidBodyWalker::leanAmt)
        .field("leanPos", &krelRigidBodyWalker::leanPos)
        .field("lowerGunForClimb", &krelRigidBodyWalker::lowerGunForClimb)
        .field("lowerGunForSwim", &krelRigidBodyWalker::lowerGunForSwim)
        .field("lowerGunForHold", &krelRigidBodyWalker::lowerGunForHold)
        .field("holdingObject", &krelRigidBodyWalker::holdingObject)
        .field("dropTime", &krelRigidBodyWalker::dropTime)
        .field("hideWeapon", &krelRigidBodyWalker::hideWeapon)
        .field("jumpingAnims", &krelRigidBodyWalker::jumpingAnims)
        .field("jumping", &krelRigidBodyWalker::jumping)
        .field("landStartTime", &krelRigidBodyWalker::landStartTime)
        .field("landfx", &krelRigidBodyWalker::landfx)
        .field("fallDamageThreshold", &krelRigidBodyWalker::fallDamageThreshold)
        .field("fallDamageMultiplier", &krelRigidBodyWalker::fallDamageMultiplier)
        .field("fallingDistance", &krelRigidBodyWalker::fallingDistance)
        .field("falling", &krelRigidBodyWalker::falling)
        .field("grounded", &krelRigidBodyWalker::grounded)
        .field("slopeLimit", &krelRigidBodyWalker::slopeLimit)
        .field("clipMask", &krelRigidBodyWalker::clipMask)
        .field("lowerMoveFriction", &krelRigidBodyWalker::lowerMoveFriction)
        .field("inWater", &krelRigidBodyWalker::inWater)
        .field("holdingBreath", &krelRigidBodyWalker::holdingBreath)
        .field("belowWater", &krelRigidBodyWalker::belowWater)
        .field("swimming", &krelRigidBodyWalker::swimming)
        .field("canWaterJump", &krelRigidBodyWalker::canWaterJump)
        .field("swimStartTime", &krelRigidBodyWalker::swimStartTime)
        .field("diveStartTime", &krelRigidBodyWalker::diveStartTime)
        .field("drowning", &krelRigidBodyWalker::drowning)
        .field("holdBreathDuration", &krelRigidBodyWalker::holdBreathDuration)
        .field("drownDamage", &krelRigidBodyWalker::drownDamage)
        .field("climbing", &krelRigidBodyWalker::climbing)
        .field("noClimbingSfx", &krelRigidBodyWalker::noClimbingSfx)
        .field("playerParented", &krelRigidBodyWalker::playerParented)
        .field("displayVisibleBody", &krelRigidBodyWalker::displayVisibleBody);
}

// Fetches the body's own physics parts. It has to run before onStart, which sizes the capsule and
// the lean collider found here and falls back to default dimensions when there is no capsule.
void krelRigidBodyWalker::onEnable() {
    RigidbodyComponent = object().getComponent<engine::Rigidbody>();
    if (RigidbodyComponent) {
        // Physics must not turn or tip the body, since followRigYaw alone sets its facing, from
        // the camera rig.
        RigidbodyComponent->setFreezeRotation(true);
        RigidbodyComponent->useGravity = true;
    }
    capsule = object().getComponent<engine::CapsuleCollider>();
    if (leanObj) leanCol = leanObj->getComponent<engine::CapsuleCollider>();
    sphereCol = object().getComponent<engine::SphereCollider>();
}

void krelRigidBodyWalker::onStart() {
    // Doubles as the sign that onStart has run: the frame update, the physics step and the
    // collision callbacks all return early while this is null.
    myTransform = &transform();
    if (CameraObj) SmoothMouseLookComponent = CameraObj->getComponent<SmoothMouseLook>();
    // A reference that was already set is kept; only an empty one is filled from the same object.
    if (!FPSPlayerComponent) FPSPlayerComponent = object().getComponent<krelplayer>();
    if (!InputComponent) InputComponent = object().getComponent<InputControl>();
    FootstepsComponent = object().getComponent(player_calls::Footsteps);
    footstepsOnTerrain_ = {FootstepsComponent.get(), player_calls::onTerrain};
    if (engine::Camera* cam = engine::Camera::main(world())) {
        mainCamTransform = &cam->object();
        CameraAnimationComponent = cam->object().getComponent<engine::ClipPlayer>();
    }
    upVec = Vec3::up;
    myUpVec = myTransform->up();
    staminaForSprintAmt = staminaForSprint;
    moveSpeedMult = 1.0f;
    float height = standingCapsuleheight;
    float radius = 0.5f;
    if (capsule) {
        capsule->height = standingCapsuleheight;
        radius = capsule->radius;
        playerPhysicMaterial = capsule->material;
    }
    // The height above a base capsule of 2.24. A standing height of 2.8 gives 0.56, a height of
    // 2.24 gives 0, and a shorter one gives a negative value.
    playerHeightMod = standingCapsuleheight - 2.24f;
    // The probes are a tenth thinner than the capsule, so a wall the body merely rests against
    // does not count as a hit. A radius of 0.5 checks with 0.45.
    capsuleCheckRadius = radius * 0.9f;
    if (leanCol) leanCol->radius = capsuleCheckRadius;
    // Both probe lengths come from the standing height and are not shortened when the player
    // crouches or lies down.
    capsuleCastHeight = height * 0.45f;
    rayCastHeight = height * 1.3f;
    // The divisor works out to 2.24 / height, so taller bodies jump harder: at height 2.8 it is
    // 0.8, and a jumpSpeed of 4 becomes 5. The member is changed in place, so running this a
    // second time would scale it again, and the standing height must not be zero.
    jumpSpeed = jumpSpeed / (1.0f - playerHeightMod / height);
    lowpos = myTransform->position().y;
    if (VisibleBody) VisibleBody->setActive(displayVisibleBody);
    // The mode is turned into a delay once, here, so changing sprintMode later leaves the delay as
    // it was. updateSprint hands the delay to stepSprintPress, which tells the modes apart by this
    // number alone.
    switch (sprintMode) {
        case sprintType::hold: sprintDelay = 0.0f; break;
        case sprintType::toggle: sprintDelay = 999.0f; break;
        case sprintType::both: sprintDelay = 0.4f; break;
    }
}

float krelRigidBodyWalker::capsuleHeight() const { return capsule ? capsule->height : standingCapsuleheight; }

// World height of the soles: the body's height plus the capsule's centre offset, less half the
// capsule. At position 1.0 with centre 0 and height 2.0 the feet are at 0. It moves as
// updatePosture changes the capsule, so callers ask for it afresh.
float krelRigidBodyWalker::capsuleBottom() const {
    const float centre = capsule ? capsule->center.y : 0.0f;
    return myTransform->position().y + centre - capsuleHeight() * 0.5f;
}

// True when a capsule between the two end points touches nothing in clipMask. Triggers such as
// water volumes do not count as obstacles, and without a physics world everything counts as free.
bool krelRigidBodyWalker::roomFor(Vec3 a, Vec3 b, float radius) const {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    return !physics || !physics->checkCapsule(a, b, radius, clipMask, engine::QueryTriggers::Ignore);
}

float krelRigidBodyWalker::lookPitch() const {
    return SmoothMouseLookComponent ? SmoothMouseLookComponent->inputY : 0.0f;
}

// Without a player component the body reports 100 hit points and not zero, so that movement code
// does not take it for dead.
float krelRigidBodyWalker::playerHitPoints() const {
    return FPSPlayerComponent ? FPSPlayerComponent->hitPoints : 100.0f;
}

// Rewinds before fading, so a clip that is still playing from the last jump or landing starts from
// its beginning again. A missing player or clip leaves the camera as it is.
void krelRigidBodyWalker::crossFadeCamera(const char* clip) {
    engine::ClipPlayer* anim = CameraAnimationComponent.get();
    if (!anim || !anim->hasClip(clip)) return;
    anim->rewind(clip);
    anim->crossFade(clip, 0.35f, engine::PlayMode::StopAll);
}

void krelRigidBodyWalker::playLandEffects() {
    callPivot(world(), weapon_calls::pivot::PlayLandAnim);
    crossFadeCamera("CameraLand");
}

// The frame, in the order of its steps.
void krelRigidBodyWalker::onUpdate() {
    if (!myTransform) return;
    const float now = static_cast<float>(world().clock().time());
    // Refreshed every frame from the live capsule; without a capsule the value from onStart stays.
    capsuleCheckRadius = capsule ? capsule->radius * 0.9f : capsuleCheckRadius;
    followRigYaw();
    const walker::RoomProbe room = walker::roomProbe(myTransform->position(), capsuleBottom(), capsuleCheckRadius,
                                                     standingCapsuleheight, crouchingCapsuleHeight);
    const InputControl* in = InputComponent.get();
    if (allowCrouch) updateCrouch(room, in && in->crouchHold);
    if (allowProne) updateProne(room, in && in->proneHold);
    // Jump doubles as stand up. Setting landStartTime to now makes updateJumping, later in this
    // frame, wait out antiBunnyHopFactor, so the press that raises the player does not also launch
    // a jump. Without headroom the player stays down.
    if (in && in->jumpHold && (crouched || prone) && roomToStand(room)) {
        crouched = prone = false;
        camDampSpeed = 0.2f;
        landStartTime = now;
    }
    trackCameraRise();
    updateFriction();
    updateJumping(now);
}

// The body turns with the camera rig's yaw.
void krelRigidBodyWalker::followRigYaw() {
    if (!CameraObj) return;
    // Only yaw is taken over; pitch and roll are zeroed so the capsule stays upright when the
    // player looks up or down. The world angles are written last and decide the final facing.
    myTransform->setLocalEulerAngles({0.0f, CameraObj->transform().localEulerAngles().y, 0.0f});
    myTransform->setEulerAngles({0.0f, CameraObj->transform().eulerAngles().y, 0.0f});
}

bool krelRigidBodyWalker::roomToStand(const walker::RoomProbe& room) const {
    return roomFor(room.feet, room.standing, 0.9f * room.radius);
}

// Starts the check 0.75 above the body's position and not at the feet, so only the space a
// crouched player would rise into has to be free.
bool krelRigidBodyWalker::roomToStandFromCrouch(const walker::RoomProbe& room) const {
    return roomFor(room.position + myUpVec * 0.75f, room.standing, 0.9f * room.radius);
}

// A toggle: the first frame of the button crouches, stands, or rises from prone when there is room.
void krelRigidBodyWalker::updateCrouch(const walker::RoomProbe& room, bool crouchHold) {
    if (!crouchHold || swimming || climbing) {
        // Swimming and climbing clear the latch even while the button is down, so a button still
        // held on leaving the water or ladder counts as a fresh press.
        crouchState = false;
        // Sprinting, climbing or swimming stands a crouched player up without a press, but only
        // with headroom. Otherwise this is tried again each frame until there is room.
        if ((sprintActive || climbing || swimming) && crouched && roomToStandFromCrouch(room)) {
            crouched = false;
            camDampSpeed = 0.2f;
        }
        return;
    }
    // crouchState is set on the first frame of a press and cleared on release, which turns a held
    // button into a single toggle.
    if (crouchState) return;
    if (crouched) {
        if (roomToStandFromCrouch(room)) {
            crouched = false;
            camDampSpeed = 0.2f;
        }
    } else {
        // From standing no room check is needed, because the crouched shape is smaller. From prone
        // the body grows, so the space between feet and crouched height must be free, or the
        // player stays prone.
        if (!prone) {
            crouched = true;
            camDampSpeed = 0.1f;
        } else if (roomFor(room.feet, room.crouched, room.radius)) {
            crouched = true;
            crouchRisen = false;
            prone = false;
            camDampSpeed = 0.15f;
        }
        // Going down ends a sprint. Otherwise the release branch above would see sprintActive and
        // stand the player straight up again.
        sprintActive = false;
    }
    // The press is used up even if there was no room to rise. The player must release and press
    // again, and does not pop up on leaving a low passage.
    crouchState = true;
}

// A toggle: the first frame of the button lies down, or stands when there is room.
void krelRigidBodyWalker::updateProne(const walker::RoomProbe& room, bool proneHold) {
    if (!proneHold || swimming || climbing) {
        proneState = false;
        // The same automatic rise as for crouching, but checked over the full height from the
        // feet, since a prone body has that space still to fill.
        if ((sprintActive || climbing || swimming) && prone && roomToStand(room)) {
            prone = false;
            camDampSpeed = 0.2f;
        }
        return;
    }
    if (proneState) return;
    if (prone) {
        if (roomToStand(room)) {
            prone = false;
            camDampSpeed = 0.2f;
        }
    } else {
        // Lying down clears crouched, so the two postures are not both set. posture() tests prone
        // first and relies on no more than one being true.
        crouched = false;
        prone = true;
        camDampSpeed = 0.1f;
        sprintActive = false;
    }
    // Both rise marks are cleared on any press, so trackCameraRise watches for the camera passing
    // its thresholds afresh.
    crouchRisen = proneRisen = false;
    proneState = true;
}

// Once the camera has risen most of the way, it settles at the quicker damping.
void krelRigidBodyWalker::trackCameraRise() {
    const float camAbove =
        mainCamTransform ? mainCamTransform->transform().position().y - myTransform->position().y : 0.0f;
    // Measured on the camera itself and not on midPos, because the camera trails its target
    // height. With no main camera the height reads 0 and neither threshold is passed while the
    // camera heights are positive.
    if (camAbove > standingCamHeight * 0.95f) {
        camDampSpeed = 0.1f;
        if (!prone) proneRisen = true;
    }
    proneMove = moving && prone;
    // Runs once per rise, guarded by crouchRisen, so it does not keep overwriting the damping that
    // a later toggle sets.
    if (camAbove > crouchingCamHeight * 0.5f && !crouchRisen) {
        crouchRisen = true;
        camDampSpeed = 0.1f;
    }
}

// Slippery while moving, sticky while standing still.
void krelRigidBodyWalker::updateFriction() {
    const bool wasMoving = moving;
    // Either axis beyond 0.15 counts as moving. This uses the unsmoothed inputs, so the flag
    // changes as soon as the stick does; updateSprint reads it in the next physics step.
    moving = std::fabs(inputY) > 0.15f || std::fabs(inputX) > 0.15f;
    // The material is written only when moving flips, or once at first through frictionState. The
    // moving flag above is kept current even when friction switching is turned off.
    if (!lowerMoveFriction || !capsule || (moving == wasMoving && frictionState)) return;
    frictionState = true;
    engine::PhysicsMaterial& m = capsule->material;
    // Standing still takes the larger of the two surfaces' friction, so the player holds on a
    // slippery slope. Moving averages the player's 0.1 with the ground's value, so walls and
    // floors drag less.
    m.frictionCombine = moving ? engine::MaterialCombine::Average : engine::MaterialCombine::Maximum;
    m.dynamicFriction = m.staticFriction = moving ? 0.1f : 1.0f;
}

void krelRigidBodyWalker::updateJumping(float now) {
    const InputControl* in = InputComponent.get();
    const bool jumpPress = in && in->jumpPress;
    const bool jumpHold = in && in->jumpHold;
    const krelplayer* player = FPSPlayerComponent.get();
    if (!grounded) {
        // After more than 0.2 in the air the landing animation is armed again. Shorter hops over
        // bumps leave landState as it was and do not replay it.
        if (now > airTime + 0.2f) landState = false;
    } else if (jumping) {
        // The ground probe can still touch the floor just after take-off, so the first 0.1 of a
        // jump is not taken for a landing.
        if (now > jumpTimer + 0.1f) {
            if (!inWater && landfx && !landState) {
                callPivot(world(), weapon_calls::pivot::PlayLandAnim);
                landState = true;
            }
            crossFadeCamera("CameraLand");
            jumping = false;
            jumpfxstate = true;
            // Landing disarms the jump button. It is armed again at the end of this method, once
            // the button is up and antiBunnyHopFactor has passed since landStartTime, so holding
            // jump does not bounce the player along.
            jumpBtn = false;
        }
    } else if (allowJumping && jumpPress) {
        const bool aiming = player && player->zoomed;
        const bool canJumpZoom = weaponFields_.canJumpZoom.flag();
        // Aiming blocks the jump unless the weapon allows it. A steep slope blocks it too, except
        // in water, and canWaterJump stays false until jump has been released at the surface.
        if ((!aiming || canJumpZoom) && jumpBtn && !crouched && !prone && !belowWater && canWaterJump && !climbing &&
            now > landStartTime + antiBunnyHopFactor && !(rayTooSteep && !inWater)) {
            jumpTimer = now;
            if (jumpfxstate) jumpfxstate = false;
            callPivot(world(), weapon_calls::pivot::PlayJumpAnim);
            crossFadeCamera("CameraJump");
            if (RigidbodyComponent) {
                const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
                const float g = physics ? physics->gravity().y : -9.81f;
                // jumpSpeed enters the formula v = sqrt(2 g h) in the place of the height h. With
                // gravity -9.81 and jumpSpeed 4 the launch speed is sqrt(78.48), about 8.86. The
                // lower bound of zero keeps the root valid if gravity points upward.
                const float up = std::sqrt(std::max(0.0f, -2.0f * g * jumpSpeed));
                RigidbodyComponent->addForce(upVec * up, engine::ForceMode::VelocityChange);
            }
            jumping = true;
        }
    }
    if (!jumpHold && now > landStartTime + antiBunnyHopFactor) jumpBtn = true;
}

walker::Posture krelRigidBodyWalker::posture() const {
    if (prone) return walker::Posture::prone;
    return crouched ? walker::Posture::crouched : walker::Posture::standing;
}

// The physics step, in the order of its steps; nothing happens while time stands still.
void krelRigidBodyWalker::onFixedUpdate() {
    // Input, speeds and timers below all assume a running clock, so a paused game leaves them
    // untouched.
    if (!myTransform || !RigidbodyComponent || world().clock().timeScale() <= 0.0f) return;
    const StepInput step = readStepInput();
    if (const krelplayer* player = FPSPlayerComponent.get()) WeaponBehaviorComponent = player->WeaponBehaviorComponent;
    // Points the weapon fields at the current weapon before anything reads them; updateSprint asks
    // them about zoom and melee later in this step.
    weaponFields_.follow(WeaponBehaviorComponent.get());

    // The probe points must be in place before smoothInput sweeps ahead for walls and before
    // bottomBelow looks down. The velocity read next is the one from the start of the step, which
    // climbOrSwim and move both work from.
    placeProbes();
    velocity = RigidbodyComponent->velocity();
    smoothInput(step);
    hideWeapon = (holdingBreath && lowerGunForSwim) || (climbing && lowerGunForClimb) || (holdingObject && lowerGunForHold);
    // Here grounded is still the answer of the previous step; probeGround renews it further down.
    // In the air, sprint, speed, posture and lean keep their last values, so a running jump
    // carries its running speed.
    if (!grounded) {
        trackFall(step.now);
    } else {
        land(step.now);
        updateSprint(step.now, step.dt, step.moveY);
        updateSpeed(step.dt);
        updatePosture(step.dt, step.hitPoints);
        updateLean(step.dt, step.hitPoints);
    }
    climbOrSwim(step.moveY);
    if (!(FPSPlayerComponent && FPSPlayerComponent->invulnerable)) updateBreath(step.now);
    // Both probes run before move, so steering, step-up and the slope test use this step's ground.
    // probeSlope still looks along the direction from the previous move.
    probeGround();
    probeSlope();
    // Keeps diagonal movement from being faster than straight. With both inputs at 1 the input
    // length is 1.41, and a diagonalStrafeAmt of 0.7071 brings it back to 1.
    limitStrafeSpeed = std::fabs(inputX) > 0.5f && std::fabs(inputY) > 0.5f ? diagonalStrafeAmt : 1.0f;
    move(step);
    keepLookWhileAlive(step);
    updateGravity(step.now);
    limitVerticalSpeed();
}

krelRigidBodyWalker::StepInput krelRigidBodyWalker::readStepInput() const {
    const InputControl* in = InputComponent.get();
    const krelplayer* player = FPSPlayerComponent.get();
    return {static_cast<float>(world().clock().time()), world().clock().deltaTime(), playerHitPoints(),
            player && player->restarting, in ? in->moveX : 0.0f, in ? in->moveY : 0.0f};
}

void krelRigidBodyWalker::placeProbes() {
    const walker::ProbeGeometry g = walker::probeGeometry(posture(), myTransform->position(), upVec, myUpVec,
                                                          capsuleHeight(), capsuleCheckRadius, playerHeightMod);
    p1 = g.p1;
    p2 = g.p2;
    sweepBase = g.sweepBase;
    sweepHeight = g.sweepHeight;
    capsuleCastDist = g.capsuleCastDist;
}

void krelRigidBodyWalker::smoothInput(const StepInput& step) {
    // A dead player's inputs are no longer renewed. A restart clears them as well, so movement
    // does not resume with the old direction.
    if (walker::alive(step.hitPoints)) updateInput(step.now, step.dt, step.moveX, step.moveY);
    if (step.restarting) inputX = inputY = 0.0f;
    // The share of the gap closed per step is dt times the lerp speed, at most 1. With dt 0.02, a
    // speed of 3 in water closes 6 percent, while the 128 used at walls gives 2.56, clamped to 1,
    // and reaches the target at once.
    inputXSmoothed = engine::lerpUnclamped(inputXSmoothed, inputX, engine::clamp01(step.dt * InputXLerpSpeed));
    inputYSmoothed = engine::lerpUnclamped(inputYSmoothed, inputY, engine::clamp01(step.dt * InputYLerpSpeed));
}

void krelRigidBodyWalker::trackFall(float now) {
    const float y = myTransform->position().y;
    // Stamps the first step off the ground only. updateJumping, updateInput and move measure their
    // grace times from airTime, so it must not move while the player is still airborne.
    if (!airTimeState) {
        airTime = now;
        airTimeState = true;
    }
    fallingDistance = fallStartLevel - y;
    if (!falling) {
        falling = true;
        // The drop is measured from the height where the ground was lost, not from the top of a
        // jump. Jumping up and coming down at the same level therefore counts as no fall.
        fallStartLevel = y;
    }
}

void krelRigidBodyWalker::land(float now) {
    airTimeState = false;
    // Everything below happens once per fall. landStartTime is set even after a small drop and
    // holds back the next jump, while the landing effects need a drop of more than 2.
    if (!falling) return;
    const float y = myTransform->position().y;
    fallingDistance = 0.0f;
    landStartTime = now;
    if (fallStartLevel - y > 2.0f) playLandEffects();
    if (walker::fallDamage(fallStartLevel, y, fallDamageThreshold, fallDamageMultiplier, inWater))
        CalculateFallingDamage(fallStartLevel - y);
    falling = false;
}

// Climbing and swimming set the vertical speed directly.
void krelRigidBodyWalker::climbOrSwim(float moveY) {
    // A jump keeps its own vertical speed; setting it here would cancel the take-off.
    if (!(climbing || swimming) || jumping) return;
    const float pitch = lookPitch();
    float vertical = 0.0f;
    if (moveY > 0.1f) {
        if (climbing) {
            // Looking up climbs and looking down descends, with 0.2 added so that a level look
            // still climbs slowly. At climbSpeed 4, a pitch of 48 gives 1.2 and a pitch of -48
            // gives -0.8.
            verticalSpeedAmt = engine::clamp(climbSpeed * 0.25f * (pitch / 48.0f) + 0.2f, -climbSpeed, climbSpeed);
        } else {
            verticalSpeedAmt = engine::clamp(verticalSpeedAmt, -swimSpeed, swimSpeed);
            // At the surface only a steep downward look dives: with swimSpeed 4 and pitch -60 the
            // speed is 1 - 4 * 1.25 = -4. Under water the look steers up or down, but looking down
            // by 15 or more with the bottom close gives 0, so the swimmer does not push into the
            // floor.
            if (!belowWater)
                verticalSpeedAmt = pitch < -55.0f ? 1.0f - swimSpeed * std::fabs(pitch / 48.0f) : 0.0f;
            else if (pitch <= -15.0f && bottomBelow())
                verticalSpeedAmt = 0.0f;
            else
                verticalSpeedAmt = swimSpeed * (pitch / 48.0f) + 1.0f;
        }
        vertical = verticalSpeedAmt;
    }
    // Without forward input the vertical speed is 0, so the player hangs in place on a ladder.
    // Horizontal speed passes through unchanged for move to correct.
    RigidbodyComponent->setVelocity({velocity.x, vertical, velocity.z});
}

void krelRigidBodyWalker::probeGround() {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    const walker::CapsuleSweep probe =
        walker::groundProbe(p1, myUpVec, capsule ? capsule->radius : 0.5f, capsuleCheckRadius, capsuleCastHeight);
    // updateLean uses the same capHit for its sideways sweep earlier in the step, so the old
    // result is dropped before the ground is judged.
    capHit.reset();
    if (physics)
        capHit = physics->capsuleCast(probe.point1, probe.point2, probe.radius, probe.direction, probe.distance,
                                      clipMask, engine::QueryTriggers::Ignore);
    // Climbing and swimming count as grounded, which keeps the sprint, speed and posture updates
    // running there and ends any fall.
    grounded = capHit.has_value() || climbing || swimming;
}

// Too steep when the ground rises in the direction of travel.
void krelRigidBodyWalker::probeSlope() {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    rayHit.reset();
    if (!physics) return;
    const Vec3 pos = myTransform->position();
    rayHit = physics->raycast(pos, -upVec, rayCastHeight, clipMask, engine::QueryTriggers::Ignore);
    // With nothing under the ray, rayTooSteep keeps its last value.
    if (!rayHit) return;
    const float slope = engine::angle(rayHit->normal, upVec);
    if (slope > static_cast<float>(slopeLimit) && !inWater) {
        // moveDirection is left from the previous step. When it is almost zero the second ray
        // falls on the same spot, the rise is 0, and a player standing on a steep slope still
        // counts as on it.
        const Vec3 ahead = moveDirection.magnitude() < 0.00001f ? Vec3{} : moveDirection.normalized();
        const auto second =
            physics->raycast(pos + ahead * capsuleCheckRadius, -upVec, rayCastHeight, clipMask, engine::QueryTriggers::Ignore);
        // Only uphill is refused: ground at 1.0 here and 1.3 ahead is too steep, while 0.7 ahead
        // is a way down and stays open.
        rayTooSteep = second && second->point.y - rayHit->point.y >= 0.0f;
    } else {
        rayTooSteep = false;
    }
    if (rayHit->object) footstepsOnTerrain_.set(0.0f);
}

void krelRigidBodyWalker::move(const StepInput& step) {
    // Steering still works for 0.45 after the ground is lost. After that the player flies on with
    // the momentum already gained.
    const bool justLeftGround = !grounded && step.now < airTime + 0.45f;
    if (!(grounded || climbing || swimming || justLeftGround) || !walker::alive(step.hitPoints) || step.restarting)
        return;
    // Set before the steepness return below, because probeSlope needs the wanted direction in the
    // next step. Otherwise a player who turns downhill would be judged by the old uphill heading.
    moveDirection = myTransform->transformDirection(
                        {inputXSmoothed * limitStrafeSpeed, 0.0f, inputYSmoothed * limitStrafeSpeed}) *
                    (speed * speedAmtX * speedAmtY * crouchSpeedAmt * proneSpeedAmt * zoomSpeedAmt);
    // Both tests must agree: the touched surface is steep and the ground rises ahead. One steep
    // contact, such as a wall beside a flat floor, does not stop the player.
    if (capsuleTooSteep && rayTooSteep && !climbing && !swimming) return;

    const float limit = static_cast<float>(maxVelocityChange);
    // Asks for the difference to the wanted velocity, limited per axis. Wanting 6 while moving at
    // 1 with a limit of 3 adds 3 in this step. The vertical part is cleared so that jumps and
    // gravity are left alone.
    velocityChange = moveDirection - velocity;
    velocityChange.x = engine::clamp(velocityChange.x, -limit, limit);
    velocityChange.z = engine::clamp(velocityChange.z, -limit, limit);
    velocityChange.y = 0.0f;
    if (climbing) {
        const InputControl* in = InputComponent.get();
        if (step.moveY > 0.1f) {
            velocityChange.y = verticalSpeedAmt;
        } else if (in && in->jumpHold) {
            // Jump and crouch move up and down a ladder without forward input. climbOrSwim sets
            // the vertical speed anew each step outside a jump, so this does not build up.
            velocityChange.y = 0.75f * climbSpeed;
            // Makes updateFriction see the climb as movement in the next frame. For a living
            // player the next updateInput writes over it.
            inputY = 1.0f;
        } else if (in && in->crouchHold) {
            velocityChange.y = -0.75f * climbSpeed;
            inputY = -1.0f;
        }
    }
    RigidbodyComponent->addForce(velocityChange, engine::ForceMode::VelocityChange);
    if (grounded && !climbing && !swimming && !jumping) stepUp();
}

// A riser at the feet no higher than the step height lifts the body onto its tread, when the
// capsule fits there.
void krelRigidBodyWalker::stepUp() {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    const Vec3 flat{moveDirection.x, 0.0f, moveDirection.z};
    // Without clear horizontal travel there is no heading to probe along. A stepHeight of zero or
    // less turns stepping off.
    if (!physics || !capsule || stepHeight <= 0.0f || flat.magnitude() < 0.1f) return;
    const Vec3 heading = flat.normalized();
    const Vec3 pos = myTransform->position();
    const float feet = capsuleBottom();
    const float limit = static_cast<float>(slopeLimit);

    const walker::Ray riser = walker::riserProbe({pos.x, feet, pos.z}, heading, capsule->radius);
    const auto face = physics->raycast(riser.origin, riser.direction, riser.length, clipMask, engine::QueryTriggers::Ignore);
    // Slopes the player can walk up are not risers and are left to normal movement.
    if (!face || !walker::isRiser(engine::angle(face->normal, upVec), limit)) return;
    if (face->rigidbody && !face->rigidbody->isKinematic) return;  // a loose body is pushed, not climbed
    const walker::Ray tread = walker::treadProbe(face->point, heading, feet, stepHeight);
    const auto top = physics->raycast(tread.origin, tread.direction, tread.length, clipMask, engine::QueryTriggers::Ignore);
    if (!top) return;
    const auto lift = walker::stepUpLift(feet, top->point.y, engine::angle(top->normal, upVec), stepHeight, limit);
    if (!lift) return;

    // The capsule raised by the lift must be free where it stands.
    const float half = std::max(0.0f, capsuleHeight() * 0.5f - capsule->radius);
    const Vec3 centre = pos + Vec3{0.0f, capsule->center.y + *lift, 0.0f};
    // Checked with 95 percent of the radius, so the riser the body already leans against does not
    // block the step.
    if (!roomFor(centre - upVec * half, centre + upVec * half, capsule->radius * 0.95f)) return;
    RigidbodyComponent->setPosition(pos + upVec * *lift);
    const Vec3 v = RigidbodyComponent->velocity();
    // Downward speed is dropped so the body does not sink straight back off the tread. Upward
    // speed is kept.
    if (v.y < 0.0f) RigidbodyComponent->setVelocity({v.x, 0.0f, v.z});
}

// Dead or restarting players lose the look; it comes back when they are alive again, so a stale
// health value at start does not take it away for the whole mission.
void krelRigidBodyWalker::keepLookWhileAlive(const StepInput& step) {
    SmoothMouseLook* look = SmoothMouseLookComponent.get();
    if (!look) return;
    if (!walker::alive(step.hitPoints) || step.restarting) {
        look->setEnabled(false);
        // Remembers that the look was switched off here. Only then does the branch below switch it
        // on again, so a look disabled elsewhere for another reason stays off.
        lookDisabledByDeath_ = true;
    } else if (lookDisabledByDeath_) {
        look->setEnabled(true);
        lookDisabledByDeath_ = false;
    }
}

void krelRigidBodyWalker::limitVerticalSpeed() {
    const Vec3 v = RigidbodyComponent->velocity();
    // Only upward speed is capped. Falls are left alone, since a downward speed does not exceed a
    // positive limit.
    if (v.y > verticalSpeedLimit)
        RigidbodyComponent->setVelocity({v.x, engine::clamp(v.y, -500.0f, verticalSpeedLimit), v.z});
}

// Turns the stick into the target inputs, after sweeping a thin capsule forward for obstacles. It
// also picks the lerp speeds that smoothInput applies right after this call.
void krelRigidBodyWalker::updateInput(float now, float dt, float moveX, float moveY) {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    const bool proneLookingUp = prone && lookPitch() > kPronePitchLimit;
    hit2.reset();
    if (physics)
        hit2 = physics->capsuleCast(sweepBase, sweepHeight, capsuleCheckRadius * 0.45f, myTransform->forward(),
                                    capsuleCastDist, clipMask, engine::QueryTriggers::Ignore);
    if (!hit2 || climbing) {
        // A sprint pulls forward input towards full even when the stick is only partly pushed.
        // With forwardSprintOnly it is full at once.
        if (sprintActive) {
            const float f = engine::clamp01(dt * InputYLerpSpeed);
            if (forwardSprintOnly)
                inputY = 1.0f;
            else if (moveY > 0.05f)
                inputY = engine::lerpUnclamped(inputY, 1.0f, f);
            else if (moveY < -0.05f)
                inputY = engine::lerpUnclamped(inputY, moveY, f);
            else
                inputY = moveY;
        } else if (proneLookingUp) {
            // The smoothed value is cleared along with the target, so a prone player stops at once
            // instead of gliding to a halt.
            inputY = inputYSmoothed = 0.0f;
        } else {
            inputY = moveY;
        }
        InputYLerpSpeed = swimming ? 3.0f : InputLerpSpeed;
    } else if (((!hit2->rigidbody && grounded) || now < airTime + 0.5f) && !hit2->collider->isTrigger) {
        // A wall ahead: only backing away passes, and forward motion stops at once.
        inputY = moveY < 0.0f && !proneLookingUp ? moveY : 0.0f;
        // High enough for smoothInput to reach the target in one step at ordinary step lengths, so
        // the player does not keep pressing into the wall while the input fades.
        InputYLerpSpeed = 128.0f;
    } else {
        // The obstacle is something that can give way, such as a loose body, so input passes and
        // the player pushes it.
        inputY = proneLookingUp ? 0.0f : moveY;
    }
    InputXLerpSpeed = swimming ? 3.0f : InputLerpSpeed;
    // While sprinting, small sideways input is ignored to keep the run straight: 0.3 becomes 0,
    // while 0.6 passes unchanged.
    if (sprintActive)
        inputX = std::fabs(moveX) > 0.4f ? moveX : 0.0f;
    else if (proneLookingUp)
        inputX = inputXSmoothed = 0.0f;
    else
        inputX = moveX;
}

// Decides sprintActive, the wish to sprint, and then canRun, whether the player really runs.
// updateSpeed reads canRun, so it has to follow this call.
void krelRigidBodyWalker::updateSprint(float now, float dt, float moveY) {
    const InputControl* in = InputComponent.get();
    krelplayer* player = FPSPlayerComponent.get();
    if (allowSprinting) {
        const bool hasMoveInput = inputY != 0.0f || (inputX != 0.0f && !forwardSprintOnly);
        // The delay shrinks with the time scale: 0.4 at half speed is compared as 0.2. The press
        // state goes in and comes back by position, so the order of the fields matters.
        const walker::SprintPress press = walker::stepSprintPress(
            {sprintActive, sprintStart, sprintEnd, sprintStartState, sprintEndState}, hasMoveInput,
            in && in->sprintHold, now, sprintDelay * world().clock().timeScale());
        sprintActive = press.active;
        sprintStart = press.start;
        sprintEnd = press.end;
        sprintStartState = press.startState;
        sprintEndState = press.endState;
    }

    // Cleared from the previous step's state, so a cancel stays visible for one step.
    if (!sprintActive && !(in && in->zoomHold)) cancelSprint = false;
    // Tested after the press logic, so a cancel wins even in the step in which the sprint begins.
    if (sprintActive && sprintCancelled(moveY)) {
        sprintActive = false;
        cancelSprint = true;
    }

    if (limitedSprint && staminaForSprintAmt <= 0.0f && !breathFxState && player && player->catchBreath &&
        catchBreathSound) {
        breathFxState = true;
    }
    if (limitedSprint && staminaForSprintAmt <= 0.0f) staminaDepleted = true;

    // With forward-only sprinting, strafing alone does not run. Otherwise any movement noted by
    // updateFriction will do.
    const bool runInput = forwardSprintOnly ? inputY > 0.0f : moving;
    if (sprintActive && runInput && !crouched && !prone && !cancelSprint) {
        canRun = true;
        if (player) player->zoomed = false;
        sprintStopState = true;
        // Stamina is counted in time: an amount of 4 lasts 4 units of running. The return skips
        // recovery, so stamina is not drained and restored in the same step.
        if (limitedSprint && staminaForSprintAmt > 0.0f) staminaForSprintAmt -= dt;
        return;
    }
    // Stamps the end of running only once, in the first step without it. restStamina needs that
    // fixed moment for sprintRegenWait.
    if (sprintStopState) {
        sprintStopTime = now;
        sprintStopState = false;
    }
    canRun = false;
    if (!limitedSprint) return;
    const walker::Stamina rested = walker::restStamina({staminaForSprintAmt, staminaDepleted, breathFxState}, now,
                                                       sprintStopTime, dt,
                                                       {staminaForSprint, sprintRegenTime, sprintRegenWait});
    staminaForSprintAmt = rested.amount;
    staminaDepleted = rested.depleted;
    breathFxState = rested.breathFx;
}

// What ends a sprint: firing or aiming, turning off the forward line, jumping when that cancels,
// water, ladders, a melee swing, or running out of stamina. (Reloading while sprinting joins once
// the weapon can answer whether it would reload.)
bool krelRigidBodyWalker::sprintCancelled(float moveY) const {
    const InputControl* in = InputComponent.get();
    const bool fireHold = in && in->fireHold;
    const bool zoomHold = in && in->zoomHold;
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    // A wall ahead sets inputY to 0 in updateInput. By this test that ends a forward-only sprint
    // only with sideways input; running straight into the wall merely loses canRun.
    return fireHold || (zoomHold && weaponFields_.canZoom.flag()) || (zoomed && fireHold) ||
           (forwardSprintOnly && ((inputY <= 0.0f && inputX != 0.0f) || moveY <= 0.0f || inputY < 0.0f)) ||
           (jumping && jumpCancelsSprint) || swimming || climbing || weaponFields_.meleeActive.flag() ||
           (limitedSprint && staminaForSprintAmt <= 0.0f);
}

void krelRigidBodyWalker::updateSpeed(float dt) {
    // The current speed goes in and the new one comes out, so anything else that writes speed
    // between steps changes where the next step starts.
    speed = walker::baseSpeed(speed, canRun, swimming, walkSpeed, sprintSpeed, swimSpeed, moveSpeedMult, dt);
    // The factors are carried from step to step, and move multiplies them all into the speed. The
    // brace lists are matched by position and hold plain numbers and flags, so swapping two
    // entries would still compile. midPos is from the previous step, since updatePosture runs
    // after this.
    const walker::SpeedFactors f = walker::stepSpeedFactors(
        {zoomSpeedAmt, crouchSpeedAmt, proneSpeedAmt, speedAmtY, speedAmtX},
        {zoomSpeed, crouched, prone, midPos < standingCamHeight, inputX, inputY},
        {zoomSpeedPercentage, crouchSpeedPercentage, proneSpeedPercentage, backwardSpeedPercentage,
         strafeSpeedPercentage},
        dt);
    zoomSpeedAmt = f.zoom;
    crouchSpeedAmt = f.crouch;
    proneSpeedAmt = f.prone;
    speedAmtY = f.backward;
    speedAmtX = f.strafe;
}

void krelRigidBodyWalker::updatePosture(float dt, float hitPoints) {
    // For the first half second after the scene loads the capsule keeps the height given in
    // onStart.
    if (!capsule || world().clock().timeSinceSceneLoad() < 0.5) return;
    const walker::PostureHeights target = walker::postureHeights(
        posture(), !walker::alive(hitPoints), capsule->height, dt,
        {standingCamHeight, crouchingCamHeight, proneCamHeight, standingCapsuleheight, crouchingCapsuleHeight,
         playerHeightMod});
    midPos = target.midPos;
    // The new height also feeds the next call, and moves capsuleBottom and the probes of the
    // following step.
    capsule->height = target.capsuleHeight;
}

void krelRigidBodyWalker::updateLean(float dt, float hitPoints) {
    const InputControl* in = InputComponent.get();
    if (!allowLeaning) {
        // With leaning off, the extra collider must go as well, or it would still block the player
        // at the side.
        if (leanCol) leanCol->setEnabled(false);
        leanAmt = 0.0f;
        return;
    }
    if (leanDistance <= 0.0f) return;
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    const bool left = in && in->leanLeftHold;
    const bool right = in && in->leanRightHold;
    const bool canLean = world().clock().timeSinceSceneLoad() > 0.5 && walker::alive(hitPoints) && !sprintActive && !prone &&
                         grounded;
    // Starts from upright each step, so releasing the button, starting a sprint or meeting an
    // obstacle ends the lean without further handling.
    leanAmt = 0.0f;
    // Pressing both sides cancels out.
    if (canLean && left != right) {
        const Vec3 pos = myTransform->position();
        const float r = capsuleCheckRadius;
        leanFactorAmt = crouched ? crouchLeanAmt : standLeanAmt;
        leanCheckPos = crouched ? pos : pos + upVec * r;
        leanCheckPos2 = pos + upVec * (capsuleHeight() * 0.5f - r);
        const Vec3 side = left ? -myTransform->right() : myTransform->right();
        // A leanDistance of 0.5 with a factor of 0.6 gives a reach of 0.3, applied as -0.3 to the
        // left. The sweep covers the whole reach, and any hit on the way refuses the lean entirely
        // rather than shortening it.
        const float reach = leanDistance * leanFactorAmt;
        capHit.reset();
        if (physics)
            capHit = physics->capsuleCast(leanCheckPos, leanCheckPos2, r * 0.8f, side, reach, clipMask,
                                          engine::QueryTriggers::Ignore);
        if (!capHit) leanAmt = left ? -reach : reach;
    }
    if (sphereCol && sphereCol->enabled()) sphereCol->center.x = leanAmt;
    // The colliders follow leanAmt at once, while leanPos eases towards it. leanVel carries the
    // speed of that easing between steps and should not be reset in mid-lean.
    leanPos = engine::smoothDamp(leanPos, leanAmt, leanVel, 0.1f, engine::kNoSpeedLimit, dt);
    if (leanCol) {
        leanCol->setEnabled(std::fabs(leanAmt) > 0.1f);
        leanCol->height = crouched ? 0.75f : 1.5f;
    }
}

// Looks for a floor within capsuleCastHeight below the body. It sweeps from p1 and p2, so
// placeProbes must have run in this step.
bool krelRigidBodyWalker::bottomBelow() const {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    return physics && physics->capsuleCast(p1, p2, 0.9f * capsuleCheckRadius, -upVec, capsuleCastHeight, clipMask,
                                           engine::QueryTriggers::Ignore);
}

void krelRigidBodyWalker::updateBreath(float now) {
    krelplayer* player = FPSPlayerComponent.get();
    if (holdingBreath) {
        // Drowning begins at two thirds of the breath, damage only after all of it. With a
        // duration of 15 the flag is set after 10, and damage starts after 15.
        if (now - diveStartTime > holdBreathDuration / 1.5f) drowning = true;
        if (now - diveStartTime > holdBreathDuration && now > drownStartTime) {
            if (player) player->ApplyDamage(drownDamage);
            // Holds the time of the next damage, so it comes every 1.75 and not in every physics
            // step.
            drownStartTime = now + 1.75f;
        }
    } else if (drowning) {
        drowning = false;
    }
}

void krelRigidBodyWalker::updateGravity(float now) {
    engine::Rigidbody& body = *RigidbodyComponent;
    const InputControl* in = InputComponent.get();
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    const Vec3 gravity = physics ? physics->gravity() : Vec3{0.0f, -9.81f, 0.0f};
    const float dt = world().clock().deltaTime();
    if (climbing) {
        body.useGravity = false;
    } else if (swimming) {
        body.useGravity = false;
        const bool jumpHold = in && in->jumpHold;
        const bool crouchHold = in && in->crouchHold;
        // Just after entering the water the swim controls wait. A player who has only just landed,
        // with no bottom close below, is pushed down so that the plunge carries on under the
        // surface.
        if (now < swimStartTime + 0.2f) {
            if (now < landStartTime + 0.3f && !bottomBelow())
                body.addForce(upVec * -6.0f, engine::ForceMode::VelocityChange);
            return;
        }
        if (jumpHold) {
            if (belowWater) {
                // The speed changes by 4 per unit of time, so rising from rest to 3 takes 0.75.
                swimmingVerticalSpeed = engine::moveTowards(swimmingVerticalSpeed, 3.0f, 4.0f * dt);
                // Swimming up with jump held must not turn into a leap out of the water. The leap
                // is allowed again only when the player is at the surface with jump released.
                if (holdingBreath) canWaterJump = false;
            } else {
                swimmingVerticalSpeed = 0.0f;
            }
        } else if (crouchHold) {
            swimmingVerticalSpeed = engine::moveTowards(swimmingVerticalSpeed, -3.0f, 4.0f * dt);
        } else if (belowWater) {
            // Without input a swimmer under water sinks slowly at 0.2.
            swimmingVerticalSpeed = engine::moveTowards(swimmingVerticalSpeed, -0.2f, 4.0f * dt);
        } else {
            swimmingVerticalSpeed = 0.0f;
        }
        if (!belowWater && !jumpHold) canWaterJump = true;
        body.addForce(upVec * swimmingVerticalSpeed, engine::ForceMode::VelocityChange);
    } else {
        body.useGravity = true;
        // Force equal to mass times gravity adds a second share of gravity to the body's own, so
        // falls are quicker. It is left out for a grounded player who is crouched or prone.
        if (!(grounded && (crouched || prone))) body.addForce(gravity * body.mass, engine::ForceMode::Force);
    }
}

void krelRigidBodyWalker::CalculateFallingDamage(float fallDistance) {
    // A multiplier of zero or less turns fall damage off. Otherwise the whole distance counts,
    // without the threshold taken off: a drop of 8 with multiplier 2 costs 16.
    if (fallDamageMultiplier <= 0.0f) return;
    if (krelplayer* player = FPSPlayerComponent.get()) player->ApplyDamage(fallDamageMultiplier * fallDistance);
}

bool krelRigidBodyWalker::isPlatform(const engine::SceneObject* other) {
    return other && (other->getComponent(player_calls::MovingPlatform) || other->getComponent(player_calls::MovingElevator));
}

// Boards a moving platform by parenting the body to it, so that its motion carries the player
// along. parentState stops a second boarding until some contact has ended.
void krelRigidBodyWalker::onCollisionEnter(const engine::Collision& collision) {
    if (!myTransform || parentState) return;
    const float limit = capsuleBottom() + capsuleCheckRadius;
    for (const engine::ContactPoint& contact : collision.contacts) {
        // Only contacts around the lower cap of the capsule count, and their normal must be within
        // 70 degrees of up. Bumping a platform with the head or from the side does not attach the
        // player.
        if (contact.point.y >= limit) continue;
        if (engine::angle(contact.normal, upVec) < 70.0f && isPlatform(collision.object)) {
            object().setParent(collision.object);
            // The rig and the visible body are moved over separately, and onCollisionExit must
            // release the same objects. The rig's scale is set back to one so that a scaled
            // platform does not distort it.
            if (CameraObj) {
                CameraObj->setParent(collision.object);
                CameraObj->transform().setLocalScale(Vec3::one);
            }
            if (VisibleBody) VisibleBody->setParent(collision.object);
            playerParented = parentState = true;
            return;
        }
    }
}

void krelRigidBodyWalker::onCollisionStay(const engine::Collision& collision) {
    if (!myTransform) return;
    const float bottom = capsuleBottom();
    for (const engine::ContactPoint& contact : collision.contacts) {
        if (contact.point.y >= bottom + capsuleCheckRadius) continue;
        // Keeps the lowest contact since the last exit. As the body is pushed up a steep face the
        // feet rise above that mark, and once they are more than 0.2 higher the surface counts as
        // too steep.
        lowpos = std::min(lowpos, contact.point.y);
        capsuleTooSteep = engine::angle(contact.normal, upVec) > static_cast<float>(slopeLimit) && !inWater &&
                          lowpos < bottom - 0.2f;
    }
}

void krelRigidBodyWalker::onCollisionExit(const engine::Collision& collision) {
    if (!myTransform) return;
    if (playerParented && isPlatform(collision.object)) {
        const krelplayer* player = FPSPlayerComponent.get();
        // The body returns under mainObj, unless the player component says the prefab root was
        // removed; then it goes to the top of the scene.
        object().setParent(player && player->removePrefabRoot ? nullptr : mainObj.get());
        if (CameraObj) {
            CameraObj->setParent(nullptr);
            CameraObj->transform().setLocalScale(Vec3::one);
        }
        if (VisibleBody) VisibleBody->setParent(nullptr);
        playerParented = false;
    }
    // Cleared when any contact ends, so the next platform touched can take the player over.
    parentState = false;
    // Only leaving the water ends wading; a wall or floor let go of while wading does not.
    if (collision.object && collision.object->compareTag("Water")) inWater = false;
    // Steepness is judged afresh from the contacts that remain, and lowpos starts again at the
    // body's present height. A stale low mark would make the next steep touch block movement at
    // once.
    capsuleTooSteep = false;
    lowpos = myTransform->position().y;
}

}  // namespace game
