/*
 * Declares the component that moves the player, the layer mask its probes start from, and the text
 * names of its sprint modes. Control enters through the public callbacks; the private helpers
 * split the work by topic, and most of them return nothing and leave their results in the class's
 * fields. A later helper therefore sees whatever an earlier one wrote, so reordering calls can
 * change the outcome. Clock, hit points and movement input travel separately, gathered into a
 * StepInput, while the crouch and prone helpers are handed a room probe.
 */
#pragma once
// Moves the player's rotation-frozen capsule body with velocity changes and forces: walking,
// strafing, sprinting with stamina, crouch and prone with head room, jumping, leaning, swimming,
// climbing, breath and drowning, falling damage, slopes and riding platforms. Many components read
// its public state every frame.
#include <optional>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "game/player/named_fields.h"
#include "game/player/walker_motion.h"

namespace game {

// These classes are named here only as handle arguments, so declarations are enough. A source file
// that calls into them needs their full headers.
class SmoothMouseLook;
class krelplayer;
class InputControl;

// The numbers are written out, so reordering the names does not change the value behind each one.
enum class sprintType { hold = 0, toggle = 1, both = 2 };

// World geometry for the player's probes unless the scene says otherwise: everything but the
// ignore-raycast layer and the player's own layers, so head-room checks never find the player.
inline constexpr engine::LayerMask kPlayerClipMask =
    engine::kAllLayers & ~(engine::layerBit(2) | engine::layerBit(8) | engine::layerBit(11) | engine::layerBit(20));

}  // namespace game

// An explicit specialisation has to sit in a namespace that encloses the engine's template, which
// is why namespace game is closed above and reopened below. It must also be visible before any
// code uses the names of this enum.
template <>
struct engine::EnumNames<game::sprintType> {
    // One row per enumerator. The strings are written by hand, so a new enumerator needs its own
    // row here and a renamed one does not update its text.
    static constexpr std::pair<std::string_view, game::sprintType> values[] = {
        {"hold", game::sprintType::hold},
        {"toggle", game::sprintType::toggle},
        {"both", game::sprintType::both},
    };
};

namespace game {

// The fields are public and mutable, so other components can write them as well as read them. A
// helper must not assume that a field still holds what this class stored in it a step ago.
class krelRigidBodyWalker : public engine::Component {
public:
    // References.
    engine::Ref<SmoothMouseLook> SmoothMouseLookComponent;
    engine::Ref<krelplayer> FPSPlayerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<engine::Component> FootstepsComponent;   // Footsteps, when present
    // Held as the plain Component base, like the footsteps above, so the concrete class's own
    // members cannot be reached through this type. The weapon fields and the footsteps field
    // handle at the end of the class are kept apart for that kind of access.
    engine::Ref<engine::Component> WeaponBehaviorComponent;
    engine::Ref<engine::SceneObject> mainObj;
    engine::Ref<engine::SceneObject> weaponObj;
    engine::Ref<engine::SceneObject> CameraObj;
    engine::Ref<engine::SceneObject> VisibleBody;
    engine::Ref<engine::SceneObject> leanObj;
    // A raw pointer among handles: it is null until assigned, and nothing in it shows whether its
    // target still exists.
    engine::Transform* myTransform = nullptr;
    engine::Ref<engine::SceneObject> mainCamTransform;  // the main camera's object
    engine::Ref<engine::ClipPlayer> CameraAnimationComponent;
    engine::Ref<engine::Rigidbody> RigidbodyComponent;
    engine::Ref<engine::CapsuleCollider> capsule;
    engine::Ref<engine::SphereCollider> sphereCol;
    engine::Ref<engine::CapsuleCollider> leanCol;
    engine::PhysicsMaterial playerPhysicMaterial;  // the capsule's material as found at start

    // Input smoothing.
    float inputX = 0.0f;
    float inputY = 0.0f;
    float inputXSmoothed = 0.0f;
    float inputYSmoothed = 0.0f;
    float InputXLerpSpeed = 12.0f;
    float InputYLerpSpeed = 12.0f;
    float InputLerpSpeed = 12.0f;

    // Speeds and factors.
    float walkSpeed = 4.0f;
    float sprintSpeed = 9.0f;
    float swimSpeed = 4.0f;
    float jumpSpeed = 4.0f;
    float climbSpeed = 4.0f;
    float moveSpeedMult = 1.0f;
    float speed = 0.0f;
    float limitStrafeSpeed = 1.0f;
    // About 1 / sqrt(2). Full input on both axes, (1, 1), has length 1.414; scaling both by this
    // brings it back to about 1, the length of a straight move.
    float diagonalStrafeAmt = 0.7071f;
    // The Percentage fields hold fractions, not percents: 0.6 of a speed of 4 is 2.4, whereas 60
    // would give 240. Matching factors such as crouchSpeedAmt start at 1, which leaves a product
    // unchanged.
    float backwardSpeedPercentage = 0.6f;
    float crouchSpeedPercentage = 0.55f;
    float crouchSpeedAmt = 1.0f;
    float proneSpeedPercentage = 0.45f;
    float proneSpeedAmt = 1.0f;
    float strafeSpeedPercentage = 0.8f;
    float speedAmtY = 1.0f;
    float speedAmtX = 1.0f;
    bool zoomSpeed = false;
    float zoomSpeedPercentage = 0.6f;
    float zoomSpeedAmt = 1.0f;
    // An integer, so a fractional setting is cut: assigning 5.5 stores 5. The same holds for
    // slopeLimit.
    int maxVelocityChange = 5;
    float verticalSpeedLimit = 9.0f;
    float verticalSpeedAmt = 4.0f;
    float antiBunnyHopFactor = 0.35f;

    // Sprint and stamina.
    bool allowSprinting = true;
    sprintType sprintMode = sprintType::both;
    float sprintDelay = 0.4f;
    bool limitedSprint = true;
    bool sprintRegenWait = true;
    float sprintRegenTime = 3.0f;
    float staminaForSprint = 5.0f;
    // Starts equal to staminaForSprint, but the two defaults are separate literals, so changing
    // one here does not move the other.
    float staminaForSprintAmt = 5.0f;
    bool breathFxState = false;
    bool catchBreathSound = true;
    bool staminaDepleted = false;
    bool forwardSprintOnly = true;
    bool sprintReload = false;
    bool jumpCancelsSprint = false;
    bool canRun = true;
    bool sprintActive = false;
    float sprintStart = -2.0f;
    float sprintEnd = 0.0f;
    bool sprintStartState = false;
    bool sprintEndState = false;
    bool cancelSprint = false;
    float sprintStopTime = 0.0f;
    bool sprintStopState = true;

    // Posture.
    bool allowCrouch = true;
    bool allowProne = true;
    bool allowJumping = true;
    // Posture is spread over several flags, and setting one does not clear another. The private
    // posture() gives it as a single value.
    bool crouched = false;
    bool crouchRisen = false;
    bool crouchState = false;
    bool prone = false;
    bool proneRisen = false;
    bool proneState = false;
    bool proneMove = false;
    bool moving = false;
    float camDampSpeed = 0.1f;
    float midPos = 0.9f;
    float standingCamHeight = 0.89f;
    float crouchingCamHeight = 0.45f;
    // Negative, so it lies below the level the camera heights are measured from; going from
    // standing to prone lowers the camera by 0.89 + 0.2 = 1.09.
    float proneCamHeight = -0.2f;
    float standingCapsuleheight = 2.0f;
    // Shorter than the standing capsule by 2.0 - 1.25 = 0.75, so a ceiling that clears a crouched
    // body can still be too low to stand under. Rising therefore depends on a room check.
    float crouchingCapsuleHeight = 1.25f;
    float capsuleCastHeight = 0.75f;
    float capsuleCastDist = 0.4f;
    float rayCastHeight = 2.6f;
    float playerHeightMod = 0.0f;
    float capsuleCheckRadius = 0.5f;
    float lowpos = 0.0f;
    float stepHeight = 0.3f;  // the highest riser the body is lifted onto

    // Leaning.
    bool allowLeaning = true;
    float leanDistance = 0.75f;
    float standLeanAmt = 1.0f;
    float crouchLeanAmt = 1.0f;
    float leanFactorAmt = 1.0f;
    float leanAmt = 0.0f;
    float leanPos = 0.0f;
    float leanVel = 0.0f;
    engine::Vec3 leanCheckPos;
    engine::Vec3 leanCheckPos2;

    // Weapon lowering.
    bool lowerGunForClimb = true;
    bool lowerGunForSwim = true;
    bool lowerGunForHold = true;
    bool holdingObject = false;
    float dropTime = 0.0f;
    bool hideWeapon = false;

    // Jumping and landing.
    bool jumpingAnims = true;
    bool jumping = false;
    float jumpTimer = 0.0f;
    bool jumpfxstate = true;
    bool jumpBtn = true;
    float landStartTime = 0.0f;
    engine::AudioClipRef landfx;
    bool landState = false;

    // Falling.
    float airTime = 0.0f;
    bool airTimeState = false;
    float fallDamageThreshold = 5.5f;
    float fallDamageMultiplier = 2.0f;
    float fallStartLevel = 0.0f;
    float fallingDistance = 0.0f;
    bool falling = false;

    // Ground and slope.
    bool grounded = false;
    bool rayTooSteep = false;
    bool capsuleTooSteep = false;
    int slopeLimit = 40;
    // Each walker has its own copy, so changing it affects neither kPlayerClipMask nor other
    // walkers. A replacement must still leave out the player's own layers, or roomFor would count
    // the player's own body as an obstacle and report no room.
    engine::LayerMask clipMask = kPlayerClipMask;
    // This and the two hits below are empty until assigned and keep their last value until
    // overwritten. Test for a value before dereferencing, because reading through an empty
    // optional is undefined behaviour.
    std::optional<engine::RaycastHit> rayHit;
    std::optional<engine::RaycastHit> capHit;
    std::optional<engine::RaycastHit> hit2;
    engine::Vec3 p1;
    engine::Vec3 p2;
    engine::Vec3 sweepBase;
    engine::Vec3 sweepHeight;
    engine::Vec3 moveDirection;
    engine::Vec3 velocityChange;
    engine::Vec3 velocity;
    engine::Vec3 upVec = engine::Vec3::up;
    engine::Vec3 myUpVec = engine::Vec3::up;
    bool lowerMoveFriction = true;
    bool frictionState = false;

    // Water and climbing, set by the world volumes.
    bool inWater = false;
    bool holdingBreath = false;
    bool belowWater = false;
    bool swimming = false;
    bool canWaterJump = true;
    float swimmingVerticalSpeed = 0.0f;
    float swimStartTime = 0.0f;
    float diveStartTime = 0.0f;
    bool drowning = false;
    float drownStartTime = 0.0f;
    float holdBreathDuration = 15.0f;
    float drownDamage = 7.0f;
    bool climbing = false;
    bool noClimbingSfx = false;

    // Platforms and the visible body.
    bool playerParented = false;
    bool parentState = false;
    bool displayVisibleBody = true;

    // The helpers further down are private, so their work is reached through these callbacks
    // rather than called directly by other components.
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;

    // Static, because it describes the type rather than one walker and needs no instance.
    static void describe(engine::TypeBuilder<krelRigidBodyWalker>& type);

private:
    void CalculateFallingDamage(float fallDistance);

    float capsuleHeight() const;
    float capsuleBottom() const;
    // A room check: true when nothing in clipMask overlaps the capsule (triggers ignored).
    bool roomFor(engine::Vec3 a, engine::Vec3 b, float radius) const;
    float lookPitch() const;
    float playerHitPoints() const;
    bool bottomBelow() const;
    // Static, so it sees only the object passed in and no walker's state; recording the result in
    // fields such as playerParented is left to the caller.
    static bool isPlatform(const engine::SceneObject* other);
    void crossFadeCamera(const char* clip);
    void playLandEffects();
    // One reading of time, hit points and input, passed on by const reference so that helpers
    // given the same one agree with each other. The members have no initialisers, so fill in every
    // one: a plain local StepInput starts with indeterminate values.
    struct StepInput {
        float now, dt, hitPoints;
        bool restarting;
        float moveX, moveY;
    };
    walker::Posture posture() const;
    void followRigYaw();
    // The probe comes from the caller and is taken as const, so one probe can serve several room
    // questions and the posture updates without being altered between them.
    bool roomToStand(const walker::RoomProbe& room) const;
    bool roomToStandFromCrouch(const walker::RoomProbe& room) const;
    void updateCrouch(const walker::RoomProbe& room, bool crouchHold);
    void updateProne(const walker::RoomProbe& room, bool proneHold);
    void trackCameraRise();
    void updateFriction();
    StepInput readStepInput() const;
    void placeProbes();
    void smoothInput(const StepInput& step);
    void trackFall(float now);
    void land(float now);
    void climbOrSwim(float moveY);
    void probeGround();
    void probeSlope();
    void move(const StepInput& step);
    void stepUp();
    void keepLookWhileAlive(const StepInput& step);
    void limitVerticalSpeed();
    void updateJumping(float now);
    // All four parameters are floats, so the compiler accepts them in any order; keep to time,
    // time step, sideways input, forward input.
    void updateInput(float now, float dt, float moveX, float moveY);
    void updateSprint(float now, float dt, float moveY);
    // Const, so it only answers the question; cancelSprint and the other sprint fields have to be
    // written by its caller.
    bool sprintCancelled(float moveY) const;
    void updateSpeed(float dt);
    void updatePosture(float dt, float hitPoints);
    void updateLean(float dt, float hitPoints);
    void updateBreath(float now);
    void updateGravity(float now);

    bool lookDisabledByDeath_ = false;
    WeaponFields weaponFields_;          // the current weapon's, followed every step
    engine::FieldHandle footstepsOnTerrain_;  // resolved at start
};

}  // namespace game
