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
#include "engine/core/field_access.h"
#include "game/player/smooth_mouse_look.h"

namespace game {

namespace {

using engine::Vec3;

constexpr float kPronePitchLimit = 25.0f;

// Moves a value toward a target at rate per second, leaving it alone within the dead band.
float approach(float value, float target, float rate, float deadBand, float dt) {
    if (std::fabs(value - target) <= deadBand) return value;
    return engine::moveTowards(value, target, rate * dt);
}

// A one-off call into a component of a part of the game that may be absent.
void callOptional(engine::World& world, std::string_view type, std::string_view operation) {
    if (engine::Component* c = world.findComponentByType(type)) c->call(operation);
}

}  // namespace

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

void krelRigidBodyWalker::onEnable() {
    RigidbodyComponent = object().getComponent<engine::Rigidbody>();
    if (RigidbodyComponent) {
        RigidbodyComponent->setFreezeRotation(true);
        RigidbodyComponent->useGravity = true;
    }
    capsule = object().getComponent<engine::CapsuleCollider>();
    if (leanObj) leanCol = leanObj->getComponent<engine::CapsuleCollider>();
    sphereCol = object().getComponent<engine::SphereCollider>();
}

void krelRigidBodyWalker::onStart() {
    myTransform = &transform();
    if (CameraObj) SmoothMouseLookComponent = CameraObj->getComponent<SmoothMouseLook>();
    if (!FPSPlayerComponent) FPSPlayerComponent = object().getComponent<krelplayer>();
    if (!InputComponent) InputComponent = object().getComponent<InputControl>();
    FootstepsComponent = object().getComponent("Footsteps");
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
    playerHeightMod = standingCapsuleheight - 2.24f;
    capsuleCheckRadius = radius * 0.9f;
    if (leanCol) leanCol->radius = capsuleCheckRadius;
    capsuleCastHeight = height * 0.45f;
    rayCastHeight = height * 1.3f;
    jumpSpeed = jumpSpeed / (1.0f - playerHeightMod / height);
    lowpos = myTransform->position().y;
    if (VisibleBody) VisibleBody->setActive(displayVisibleBody);
    switch (sprintMode) {
        case sprintType::hold: sprintDelay = 0.0f; break;
        case sprintType::toggle: sprintDelay = 999.0f; break;
        case sprintType::both: sprintDelay = 0.4f; break;
    }
}

float krelRigidBodyWalker::capsuleHeight() const { return capsule ? capsule->height : standingCapsuleheight; }

float krelRigidBodyWalker::capsuleBottom() const {
    const float centre = capsule ? capsule->center.y : 0.0f;
    return myTransform->position().y + centre - capsuleHeight() * 0.5f;
}

bool krelRigidBodyWalker::roomFor(Vec3 a, Vec3 b, float radius) const {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    return !physics || !physics->checkCapsule(a, b, radius, clipMask, engine::QueryTriggers::Ignore);
}

float krelRigidBodyWalker::lookPitch() const {
    return SmoothMouseLookComponent ? SmoothMouseLookComponent->inputY : 0.0f;
}

float krelRigidBodyWalker::playerHitPoints() const {
    return FPSPlayerComponent ? FPSPlayerComponent->hitPoints : 100.0f;
}

void krelRigidBodyWalker::crossFadeCamera(const char* clip) {
    engine::ClipPlayer* anim = CameraAnimationComponent.get();
    if (!anim || !anim->hasClip(clip)) return;
    anim->rewind(clip);
    anim->crossFade(clip, 0.35f, engine::PlayMode::StopAll);
}

void krelRigidBodyWalker::playLandEffects() {
    callOptional(world(), "WeaponPivot", "PlayLandAnim");
    crossFadeCamera("CameraLand");
}

void krelRigidBodyWalker::onUpdate() {
    if (!myTransform) return;
    const InputControl* in = InputComponent.get();
    const float now = static_cast<float>(world().clock().time());
    const float r = capsule ? capsule->radius * 0.9f : capsuleCheckRadius;
    capsuleCheckRadius = r;

    // The body turns with the camera rig's yaw.
    if (CameraObj) {
        myTransform->setLocalEulerAngles({0.0f, CameraObj->transform().localEulerAngles().y, 0.0f});
        myTransform->setEulerAngles({0.0f, CameraObj->transform().eulerAngles().y, 0.0f});
    }

    const Vec3 pos = myTransform->position();
    const Vec3 P1 = Vec3{pos.x, capsuleBottom() + r + 0.1f, pos.z};
    const Vec3 Ps = P1 + upVec * (standingCapsuleheight - 0.1f - 2.0f * r);
    const Vec3 Pc = P1 + upVec * (crouchingCapsuleHeight - 0.1f - 2.0f * r);
    const bool crouchHold = in && in->crouchHold;
    const bool proneHold = in && in->proneHold;
    const bool jumpHold = in && in->jumpHold;
    auto roomToStandFromCrouch = [&] { return roomFor(pos + myUpVec * 0.75f, Ps, 0.9f * r); };
    auto roomToStand = [&] { return roomFor(P1, Ps, 0.9f * r); };

    if (allowCrouch) {
        if (!crouchHold || swimming || climbing) {
            crouchState = false;
            if ((sprintActive || climbing || swimming) && crouched && roomToStandFromCrouch()) {
                crouched = false;
                camDampSpeed = 0.2f;
            }
        } else if (!crouchState) {
            if (crouched) {
                if (roomToStandFromCrouch()) {
                    crouched = false;
                    camDampSpeed = 0.2f;
                }
            } else {
                if (prone) {
                    if (roomFor(P1, Pc, r)) {
                        crouched = true;
                        crouchRisen = false;
                        prone = false;
                        camDampSpeed = 0.15f;
                    }
                } else {
                    crouched = true;
                    camDampSpeed = 0.1f;
                }
                sprintActive = false;
            }
            crouchState = true;
        }
    }

    if (allowProne) {
        if (!proneHold || swimming || climbing) {
            proneState = false;
            if ((sprintActive || climbing || swimming) && prone && roomToStand()) {
                prone = false;
                camDampSpeed = 0.2f;
            }
        } else if (!proneState) {
            if (prone) {
                if (roomToStand()) {
                    prone = false;
                    camDampSpeed = 0.2f;
                }
            } else {
                crouched = false;
                prone = true;
                camDampSpeed = 0.1f;
                sprintActive = false;
            }
            crouchRisen = proneRisen = false;
            proneState = true;
        }
    }
    if (jumpHold && (crouched || prone) && roomToStand()) {
        crouched = prone = false;
        camDampSpeed = 0.2f;
        landStartTime = now;
    }
    const float camAbove = mainCamTransform ? mainCamTransform->transform().position().y - pos.y : 0.0f;
    if (camAbove > standingCamHeight * 0.95f) {
        camDampSpeed = 0.1f;
        if (!prone) proneRisen = true;
    }
    proneMove = moving && prone;
    if (camAbove > crouchingCamHeight * 0.5f && !crouchRisen) {
        crouchRisen = true;
        camDampSpeed = 0.1f;
    }

    // Friction: slippery while moving, sticky while standing still.
    const bool wasMoving = moving;
    moving = std::fabs(inputY) > 0.15f || std::fabs(inputX) > 0.15f;
    if (lowerMoveFriction && capsule && (moving != wasMoving || !frictionState)) {
        frictionState = true;
        engine::PhysicsMaterial& m = capsule->material;
        m.frictionCombine = moving ? engine::MaterialCombine::Average : engine::MaterialCombine::Maximum;
        m.dynamicFriction = m.staticFriction = moving ? 0.1f : 1.0f;
    }

    updateJumping(now);
}

void krelRigidBodyWalker::updateJumping(float now) {
    const InputControl* in = InputComponent.get();
    const bool jumpPress = in && in->jumpPress;
    const bool jumpHold = in && in->jumpHold;
    const krelplayer* player = FPSPlayerComponent.get();
    if (!grounded) {
        if (now > airTime + 0.2f) landState = false;
    } else if (jumping) {
        if (now > jumpTimer + 0.1f) {
            if (!inWater && landfx && !landState) {
                callOptional(world(), "WeaponPivot", "PlayLandAnim");
                landState = true;
            }
            crossFadeCamera("CameraLand");
            jumping = false;
            jumpfxstate = true;
            jumpBtn = false;
        }
    } else if (allowJumping && jumpPress) {
        const bool aiming = player && player->zoomed;
        const bool canJumpZoom = engine::fields::flag(WeaponBehaviorComponent.get(), "canJumpZoom");
        if ((!aiming || canJumpZoom) && jumpBtn && !crouched && !prone && !belowWater && canWaterJump && !climbing &&
            now > landStartTime + antiBunnyHopFactor && !(rayTooSteep && !inWater)) {
            jumpTimer = now;
            if (jumpfxstate) jumpfxstate = false;
            callOptional(world(), "WeaponPivot", "PlayJumpAnim");
            crossFadeCamera("CameraJump");
            if (RigidbodyComponent) {
                const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
                const float g = physics ? physics->gravity().y : -9.81f;
                const float up = std::sqrt(std::max(0.0f, -2.0f * g * jumpSpeed));
                RigidbodyComponent->addForce(upVec * up, engine::ForceMode::VelocityChange);
            }
            jumping = true;
        }
    }
    if (!jumpHold && now > landStartTime + antiBunnyHopFactor) jumpBtn = true;
}

void krelRigidBodyWalker::onFixedUpdate() {
    if (!myTransform || !RigidbodyComponent || world().clock().timeScale() <= 0.0f) return;
    engine::Rigidbody& body = *RigidbodyComponent;
    const InputControl* in = InputComponent.get();
    krelplayer* player = FPSPlayerComponent.get();
    const float now = static_cast<float>(world().clock().time());
    const float dt = world().clock().deltaTime();
    const float r = capsuleCheckRadius;
    const float height = capsuleHeight();
    const float hitPoints = playerHitPoints();
    const bool restarting = player && player->restarting;
    const float moveX = in ? in->moveX : 0.0f;
    const float moveY = in ? in->moveY : 0.0f;
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());

    if (player) WeaponBehaviorComponent = player->WeaponBehaviorComponent;

    const Vec3 pos = myTransform->position();
    p1 = pos;
    if (prone) {
        p2 = pos + upVec * height * 0.4f;
        capsuleCastDist = r * 0.25f;
        sweepBase = pos;
        sweepHeight = pos + upVec * r * 0.25f;
    } else if (crouched) {
        p2 = pos + myUpVec * height * 0.45f;
        capsuleCastDist = r * 0.25f;
        sweepBase = pos;
        sweepHeight = pos + upVec * r * 0.25f;
    } else {
        p2 = pos + myUpVec * height * 0.45f;
        capsuleCastDist = playerHeightMod * 0.2f + 0.5f;
        sweepBase = pos - upVec * r * 0.3f;
        sweepHeight = pos + upVec * r * 0.75f;
    }
    velocity = body.velocity();

    if (hitPoints > 1.0f) updateInput(now, dt, moveX, moveY);
    if (restarting) inputX = inputY = 0.0f;
    inputXSmoothed = engine::lerpUnclamped(inputXSmoothed, inputX, engine::clamp01(dt * InputXLerpSpeed));
    inputYSmoothed = engine::lerpUnclamped(inputYSmoothed, inputY, engine::clamp01(dt * InputYLerpSpeed));

    hideWeapon = (holdingBreath && lowerGunForSwim) || (climbing && lowerGunForClimb) || (holdingObject && lowerGunForHold);

    const float y = pos.y;
    if (!grounded) {
        if (!airTimeState) {
            airTime = now;
            airTimeState = true;
        }
        fallingDistance = fallStartLevel - y;
        if (!falling) {
            falling = true;
            fallStartLevel = y;
        }
    } else {
        airTimeState = false;
        if (falling) {
            fallingDistance = 0.0f;
            landStartTime = now;
            if (fallStartLevel - y > 2.0f) playLandEffects();
            if (y < fallStartLevel - fallDamageThreshold && !inWater) CalculateFallingDamage(fallStartLevel - y);
            falling = false;
        }
        updateSprint(now, dt, moveY);
        updateSpeed(dt);
        updatePosture(dt, hitPoints);
        updateLean(dt, hitPoints);
    }

    // Climbing and swimming set the vertical speed directly.
    if ((climbing || swimming) && !jumping) {
        const float pitch = lookPitch();
        float vertical = 0.0f;
        if (moveY > 0.1f) {
            if (climbing) {
                verticalSpeedAmt = engine::clamp(climbSpeed * 0.25f * (pitch / 48.0f) + 0.2f, -climbSpeed, climbSpeed);
            } else {
                verticalSpeedAmt = engine::clamp(verticalSpeedAmt, -swimSpeed, swimSpeed);
                if (!belowWater) {
                    verticalSpeedAmt = pitch < -55.0f ? 1.0f - swimSpeed * std::fabs(pitch / 48.0f) : 0.0f;
                } else if (pitch <= -15.0f && bottomBelow()) {
                    verticalSpeedAmt = 0.0f;
                } else {
                    verticalSpeedAmt = swimSpeed * (pitch / 48.0f) + 1.0f;
                }
            }
            vertical = verticalSpeedAmt;
        }
        body.setVelocity({velocity.x, vertical, velocity.z});
    }

    if (!(player && player->invulnerable)) updateBreath(now);

    // Ground probe.
    capHit.reset();
    if (physics)
        capHit = physics->capsuleCast(p1, p1 + myUpVec * (capsule ? capsule->radius : 0.5f) * 0.8f, r, -upVec,
                                      capsuleCastHeight, clipMask, engine::QueryTriggers::Ignore);
    grounded = capHit.has_value() || climbing || swimming;

    // Slope: too steep when the ground rises in the direction of travel.
    rayHit.reset();
    if (physics) rayHit = physics->raycast(pos, -upVec, rayCastHeight, clipMask, engine::QueryTriggers::Ignore);
    if (rayHit) {
        const float slope = engine::angle(rayHit->normal, upVec);
        if (slope > static_cast<float>(slopeLimit) && !inWater) {
            const Vec3 ahead = moveDirection.magnitude() < 0.00001f ? Vec3{} : moveDirection.normalized();
            const auto second = physics->raycast(pos + ahead * r, -upVec, rayCastHeight, clipMask,
                                                 engine::QueryTriggers::Ignore);
            rayTooSteep = second && second->point.y - rayHit->point.y >= 0.0f;
        } else {
            rayTooSteep = false;
        }
        if (FootstepsComponent && rayHit->object) engine::fields::set(FootstepsComponent.get(), "onTerrain", 0.0f);
    }

    limitStrafeSpeed = std::fabs(inputX) > 0.5f && std::fabs(inputY) > 0.5f ? diagonalStrafeAmt : 1.0f;

    const bool justLeftGround = !grounded && now < airTime + 0.45f;
    if ((grounded || climbing || swimming || justLeftGround) && hitPoints > 1.0f && !restarting) {
        moveDirection = myTransform->transformDirection(
                            {inputXSmoothed * limitStrafeSpeed, 0.0f, inputYSmoothed * limitStrafeSpeed}) *
                        (speed * speedAmtX * speedAmtY * crouchSpeedAmt * proneSpeedAmt * zoomSpeedAmt);
        if (!(capsuleTooSteep && rayTooSteep && !climbing && !swimming)) {
            const float limit = static_cast<float>(maxVelocityChange);
            velocityChange = moveDirection - velocity;
            velocityChange.x = engine::clamp(velocityChange.x, -limit, limit);
            velocityChange.z = engine::clamp(velocityChange.z, -limit, limit);
            velocityChange.y = 0.0f;
            if (climbing) {
                const bool crouchHold = in && in->crouchHold;
                const bool jumpHold = in && in->jumpHold;
                if (moveY > 0.1f) {
                    velocityChange.y = verticalSpeedAmt;
                } else if (jumpHold) {
                    velocityChange.y = 0.75f * climbSpeed;
                    inputY = 1.0f;
                } else if (crouchHold) {
                    velocityChange.y = -0.75f * climbSpeed;
                    inputY = -1.0f;
                }
            }
            body.addForce(velocityChange, engine::ForceMode::VelocityChange);
        }
    }
    if (SmoothMouseLook* look = SmoothMouseLookComponent.get()) {
        if (hitPoints < 1.0f || restarting) {
            look->setEnabled(false);
            lookDisabledByDeath_ = true;
        } else if (lookDisabledByDeath_) {
            // A stale health value at start must not take the look away for the whole mission.
            look->setEnabled(true);
            lookDisabledByDeath_ = false;
        }
    }

    updateGravity(now);

    const Vec3 v = body.velocity();
    if (v.y > verticalSpeedLimit) body.setVelocity({v.x, engine::clamp(v.y, -500.0f, verticalSpeedLimit), v.z});
}

void krelRigidBodyWalker::updateInput(float now, float dt, float moveX, float moveY) {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    const bool proneLookingUp = prone && lookPitch() > kPronePitchLimit;
    hit2.reset();
    if (physics)
        hit2 = physics->capsuleCast(sweepBase, sweepHeight, capsuleCheckRadius * 0.45f, myTransform->forward(),
                                    capsuleCastDist, clipMask, engine::QueryTriggers::Ignore);
    if (!hit2 || climbing) {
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
            inputY = inputYSmoothed = 0.0f;
        } else {
            inputY = moveY;
        }
        InputYLerpSpeed = swimming ? 3.0f : InputLerpSpeed;
    } else if (((!hit2->rigidbody && grounded) || now < airTime + 0.5f) && !hit2->collider->isTrigger) {
        // A wall ahead: only backing away passes, and forward motion stops at once.
        inputY = moveY < 0.0f && !proneLookingUp ? moveY : 0.0f;
        InputYLerpSpeed = 128.0f;
    } else {
        inputY = proneLookingUp ? 0.0f : moveY;
    }
    InputXLerpSpeed = swimming ? 3.0f : InputLerpSpeed;
    if (sprintActive)
        inputX = std::fabs(moveX) > 0.4f ? moveX : 0.0f;
    else if (proneLookingUp)
        inputX = inputXSmoothed = 0.0f;
    else
        inputX = moveX;
}

void krelRigidBodyWalker::updateSprint(float now, float dt, float moveY) {
    const InputControl* in = InputComponent.get();
    krelplayer* player = FPSPlayerComponent.get();
    engine::Component* weapon = WeaponBehaviorComponent.get();
    const bool sprintHold = in && in->sprintHold;
    const float scale = world().clock().timeScale();

    if (allowSprinting) {
        const bool hasMoveInput = inputY != 0.0f || (inputX != 0.0f && !forwardSprintOnly);
        if (hasMoveInput) {
            if (sprintHold && !sprintStartState) {
                sprintStart = now;
                sprintStartState = true;
                sprintEndState = false;
                if (sprintEnd - now < sprintDelay * scale) sprintActive = !sprintActive;
            } else if (!sprintHold && !sprintEndState) {
                sprintEnd = now;
                sprintEndState = true;
                sprintStartState = false;
                if (now - sprintStart > sprintDelay * scale) sprintActive = false;
            }
        } else if (!sprintHold) {
            sprintActive = false;
            sprintEnd = now;
            sprintEndState = true;
            sprintStartState = false;
        }
    }

    const bool fireHold = in && in->fireHold;
    const bool zoomHold = in && in->zoomHold;
    const bool zoomed = player && player->zoomed;
    // Cleared from the previous step's state, so a cancel stays visible for one step.
    if (!sprintActive && !zoomHold) cancelSprint = false;
    bool cancel = false;
    if (sprintActive) {
        if (fireHold || (zoomHold && engine::fields::flag(weapon, "canZoom"))) cancel = true;
        if (zoomed && fireHold) cancel = true;
        if (forwardSprintOnly && ((inputY <= 0.0f && inputX != 0.0f) || moveY <= 0.0f || inputY < 0.0f)) cancel = true;
        if (jumping && jumpCancelsSprint) cancel = true;
        if (swimming || climbing || engine::fields::flag(weapon, "meleeActive")) cancel = true;
        if (limitedSprint && staminaForSprintAmt <= 0.0f) cancel = true;
        // Reloading while sprinting (the weapon's CheckForReload) joins once the weapon
        // can answer it; its operations return nothing through the type table.
    }
    if (cancel) {
        sprintActive = false;
        cancelSprint = true;
    }

    if (limitedSprint && staminaForSprintAmt <= 0.0f && !breathFxState && player && player->catchBreath &&
        catchBreathSound) {
        breathFxState = true;
    }
    if (limitedSprint && staminaForSprintAmt <= 0.0f) staminaDepleted = true;

    const bool runInput = forwardSprintOnly ? inputY > 0.0f : moving;
    if (sprintActive && runInput && !crouched && !prone && !cancelSprint) {
        canRun = true;
        if (player) player->zoomed = false;
        sprintStopState = true;
        if (limitedSprint && staminaForSprintAmt > 0.0f) staminaForSprintAmt -= dt;
    } else {
        if (sprintStopState) {
            sprintStopTime = now;
            sprintStopState = false;
        }
        canRun = false;
        if (limitedSprint) {
            if (sprintRegenWait) {
                if (staminaDepleted) {
                    if (now > sprintStopTime + sprintRegenTime) {
                        staminaForSprintAmt = staminaForSprint;
                        staminaDepleted = false;
                        breathFxState = false;
                    }
                } else if (staminaForSprintAmt < staminaForSprint) {
                    staminaForSprintAmt = std::min(staminaForSprintAmt + dt, staminaForSprint);
                }
            } else {
                if (staminaForSprintAmt < staminaForSprint)
                    staminaForSprintAmt = std::min(staminaForSprintAmt + dt, staminaForSprint);
                breathFxState = false;
            }
        }
    }
}

void krelRigidBodyWalker::updateSpeed(float dt) {
    if (canRun)
        speed = approach(speed, sprintSpeed, 12.0f, 0.1f, dt);
    else
        speed = approach(speed, swimming ? swimSpeed : walkSpeed * moveSpeedMult, 16.0f, 0.1f, dt);

    const bool lowered = midPos < standingCamHeight;
    zoomSpeedAmt = engine::moveTowards(zoomSpeedAmt, zoomSpeed ? zoomSpeedPercentage : 1.0f, dt);
    crouchSpeedAmt = engine::moveTowards(crouchSpeedAmt, crouched || lowered ? crouchSpeedPercentage : 1.0f, dt);
    proneSpeedAmt = engine::moveTowards(proneSpeedAmt, prone && lowered ? proneSpeedPercentage : 1.0f, dt);
    speedAmtY = engine::moveTowards(speedAmtY, inputY < 0.0f ? backwardSpeedPercentage : 1.0f, dt);
    speedAmtX = engine::moveTowards(speedAmtX, inputX != 0.0f && inputY == 0.0f ? strafeSpeedPercentage : 1.0f, dt);
}

void krelRigidBodyWalker::updatePosture(float dt, float hitPoints) {
    if (!capsule || world().clock().timeSinceSceneLoad() < 0.5) return;
    const float h = playerHeightMod / 2.24f + 1.0f;
    if (prone || hitPoints < 1.0f) {
        midPos = proneCamHeight;
        capsule->height = crouchingCapsuleHeight / 1.15f;
    } else if (crouched) {
        midPos = crouchingCamHeight;
        capsule->height = std::max(capsule->height - h * dt * 4.0f, crouchingCapsuleHeight);
    } else {
        midPos = standingCamHeight;
        capsule->height = std::min(capsule->height + h * 0.9f * dt * 4.0f, standingCapsuleheight);
    }
}

void krelRigidBodyWalker::updateLean(float dt, float hitPoints) {
    const InputControl* in = InputComponent.get();
    if (!allowLeaning) {
        if (leanCol) leanCol->setEnabled(false);
        leanAmt = 0.0f;
        return;
    }
    if (leanDistance <= 0.0f) return;
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    const bool left = in && in->leanLeftHold;
    const bool right = in && in->leanRightHold;
    const bool canLean = world().clock().timeSinceSceneLoad() > 0.5 && hitPoints > 1.0f && !sprintActive && !prone &&
                         grounded;
    leanAmt = 0.0f;
    if (canLean && left != right) {
        const Vec3 pos = myTransform->position();
        const float r = capsuleCheckRadius;
        leanFactorAmt = crouched ? crouchLeanAmt : standLeanAmt;
        leanCheckPos = crouched ? pos : pos + upVec * r;
        leanCheckPos2 = pos + upVec * (capsuleHeight() * 0.5f - r);
        const Vec3 side = left ? -myTransform->right() : myTransform->right();
        const float reach = leanDistance * leanFactorAmt;
        capHit.reset();
        if (physics)
            capHit = physics->capsuleCast(leanCheckPos, leanCheckPos2, r * 0.8f, side, reach, clipMask,
                                          engine::QueryTriggers::Ignore);
        if (!capHit) leanAmt = left ? -reach : reach;
    }
    if (sphereCol && sphereCol->enabled()) sphereCol->center.x = leanAmt;
    leanPos = engine::smoothDamp(leanPos, leanAmt, leanVel, 0.1f, engine::kNoSpeedLimit, dt);
    if (leanCol) {
        leanCol->setEnabled(std::fabs(leanAmt) > 0.1f);
        leanCol->height = crouched ? 0.75f : 1.5f;
    }
}

bool krelRigidBodyWalker::bottomBelow() const {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    return physics && physics->capsuleCast(p1, p2, 0.9f * capsuleCheckRadius, -upVec, capsuleCastHeight, clipMask,
                                           engine::QueryTriggers::Ignore);
}

void krelRigidBodyWalker::updateBreath(float now) {
    krelplayer* player = FPSPlayerComponent.get();
    if (holdingBreath) {
        if (now - diveStartTime > holdBreathDuration / 1.5f) drowning = true;
        if (now - diveStartTime > holdBreathDuration && now > drownStartTime) {
            if (player) player->ApplyDamage(drownDamage);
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
        if (now < swimStartTime + 0.2f) {
            if (now < landStartTime + 0.3f && !bottomBelow())
                body.addForce(upVec * -6.0f, engine::ForceMode::VelocityChange);
            return;
        }
        if (jumpHold) {
            if (belowWater) {
                swimmingVerticalSpeed = engine::moveTowards(swimmingVerticalSpeed, 3.0f, 4.0f * dt);
                if (holdingBreath) canWaterJump = false;
            } else {
                swimmingVerticalSpeed = 0.0f;
            }
        } else if (crouchHold) {
            swimmingVerticalSpeed = engine::moveTowards(swimmingVerticalSpeed, -3.0f, 4.0f * dt);
        } else if (belowWater) {
            swimmingVerticalSpeed = engine::moveTowards(swimmingVerticalSpeed, -0.2f, 4.0f * dt);
        } else {
            swimmingVerticalSpeed = 0.0f;
        }
        if (!belowWater && !jumpHold) canWaterJump = true;
        body.addForce(upVec * swimmingVerticalSpeed, engine::ForceMode::VelocityChange);
    } else {
        body.useGravity = true;
        if (!(grounded && (crouched || prone))) body.addForce(gravity * body.mass, engine::ForceMode::Force);
    }
}

void krelRigidBodyWalker::CalculateFallingDamage(float fallDistance) {
    if (fallDamageMultiplier <= 0.0f) return;
    if (krelplayer* player = FPSPlayerComponent.get()) player->ApplyDamage(fallDamageMultiplier * fallDistance);
}

bool krelRigidBodyWalker::isPlatform(const engine::SceneObject* other) {
    return other && (other->getComponent("MovingPlatform") || other->getComponent("MovingElevator"));
}

void krelRigidBodyWalker::onCollisionEnter(const engine::Collision& collision) {
    if (!myTransform || parentState) return;
    const float limit = capsuleBottom() + capsuleCheckRadius;
    for (const engine::ContactPoint& contact : collision.contacts) {
        if (contact.point.y >= limit) continue;
        if (engine::angle(contact.normal, upVec) < 70.0f && isPlatform(collision.object)) {
            object().setParent(collision.object);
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
        lowpos = std::min(lowpos, contact.point.y);
        capsuleTooSteep = engine::angle(contact.normal, upVec) > static_cast<float>(slopeLimit) && !inWater &&
                          lowpos < bottom - 0.2f;
    }
}

void krelRigidBodyWalker::onCollisionExit(const engine::Collision& collision) {
    if (!myTransform) return;
    if (playerParented && isPlatform(collision.object)) {
        const krelplayer* player = FPSPlayerComponent.get();
        object().setParent(player && player->removePrefabRoot ? nullptr : mainObj.get());
        if (CameraObj) {
            CameraObj->setParent(nullptr);
            CameraObj->transform().setLocalScale(Vec3::one);
        }
        if (VisibleBody) VisibleBody->setParent(nullptr);
        playerParented = false;
    }
    parentState = false;
    inWater = false;
    capsuleTooSteep = false;
    lowpos = myTransform->position().y;
}

}  // namespace game
