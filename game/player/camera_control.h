/*
 * Keeps the state that must last between frames for both views and for the dip. References to
 * other components are looked up at start, and single fields of components known only by name are
 * reached through handles. Several values come in pairs, a goal and the eased value that chases
 * it, and the flags remember what the previous update did so that a transition runs once.
 */
#pragma once
// On the main camera: follows the player's body smoothly in first person with lean, roll and
// animated offsets, orbits behind the player in third person, and drives the landing dip.
#include <optional>

#include "engine/anim/clip_player.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"
#include "game/player/krel_rigid_body_walker.h"

namespace game {

class krelRigidBodyWalker;
class SmoothMouseLook;
class krelplayer;
class InputControl;
class VerticalBob;

class CameraControl : public engine::Component {
public:
    engine::Ref<engine::SceneObject> playerObj;
    engine::Ref<engine::SceneObject> weaponObj;
    // Null until onStart has run; the late update does nothing before then.
    engine::Transform* myTransform = nullptr;
    engine::Ref<krelRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<engine::Component> IronsightsComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    engine::Ref<engine::Component> WorldRecenterComponent;
    engine::Ref<engine::Component> VisibleBodyComponent;
    engine::Ref<krelplayer> FPSPlayerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<engine::Component> GunSwayComponent;
    engine::Ref<engine::ClipPlayer> AnimationComponent;

    // Driven by the camera's animation clips; 0 otherwise.
    float CameraYawAmt = 0.0f;
    float CameraPitchAmt = 0.0f;
    float CameraRollAmt = 0.0f;
    // Degrees added to the camera's local rotation in first person, with x and z subtracted and y
    // added.
    engine::Vec3 bobAngles;
    engine::Vec3 tempCamAngles;
    // Recomputed on each first-person update, so a value set from outside does not last.
    float returnSpeedAmt = 4.0f;

    // Landing dip.
    bool landState = false;
    float landStartTime = 0.0f;
    float landElapsedTime = 0.0f;
    float landTime = 0.35f;
    float landAmt = 20.0f;
    // Zero or below for most of the dip, and set back to exactly 0 when it ends, which removes
    // rounding left over from uneven frames.
    float landValue = 0.0f;
    float gunDown = 0.0f;

    float dampOriginX = 0.0f;
    float dampOriginY = 0.0f;
    bool allowThirdPerson = true;
    engine::Vec3 dampVel;
    float camSmoothSpeed = 0.075f;
    // A smoothing time in seconds despite its name: smaller follows more tightly.
    float lerpSpeedAmt = 0.0f;
    engine::Ref<engine::SceneObject> playerObjTransform;
    engine::Ref<engine::SceneObject> mainCameraTransform;
    // Clock time that opens the 0.75 window of unsmoothed following; this class reads it and does
    // not write it.
    float movingTime = 0.0f;
    engine::Vec3 targetPos;
    engine::Vec3 targetPos2;
    engine::Vec3 camPos;
    // The smoothed follow point both views start from, before eye height or boom is added.
    engine::Vec3 tempLerpPos;
    float rollAmt = 0.0f;
    float lookRollAmt = 0.0f;

    // Third person.
    float horizontalRotateSpeed = 5.0f;
    float verticalRotateSpeed = 5.0f;
    engine::Vec2 offset;
    // Chases offset in third person, and moves to 0 and fpZoomHeadHeight on the way back.
    engine::Vec2 offsetAmt;
    float minZoom = 1.45f;
    float maxZoom = 10.0f;
    float vertical = 0.0f;
    float horizontal = 0.0f;
    float verticalMin = -25.0f;
    float verticalMax = 85.0f;
    // True while the rig carries the third-person view, false while the camera orbits on its own.
    bool angleState = false;
    // Trails thirdPersonActive until the matching update has done its handover.
    bool tpState = false;
    bool thirdPersonActive = false;
    float tpPressTime = 0.0f;
    // True once the current press has been used up, so its release has no further effect.
    bool tpPressState = true;
    bool rotating = false;
    bool idleRotating = false;
    bool rotated = false;
    float zoomDistance = 0.0f;
    float sphereSizeTpCol = 0.3f;
    // Negative, so the camera stops short of what the cast hit.
    float rayTestPadding = -0.5f;
    float smoothedDistance = 0.0f;
    float targetDistance = 0.0f;
    // Correction added to smoothedDistance, not a length of its own; negative when something
    // blocks the boom.
    float currentDistance = 0.0f;
    std::optional<engine::RaycastHit> hit;
    engine::Vec3 direction;
    engine::Quat camRotation = engine::Quat::identity;
    bool tpSwitching = false;
    float fpZoomHeadHeight = 1.27f;
    float tpModeSwitchZoomDist = 0.65f;
    float distanceVelocity = 0.0f;
    bool viewUnderwater = false;
    engine::LayerMask clipMask = kPlayerClipMask;

    static float ClampAngle(float angle, float min, float max);

    void onStart() override;
    void onLateUpdate() override;

    static void describe(engine::TypeBuilder<CameraControl>& type);

private:
    float AdjustLineOfSight(engine::Vec3 target, engine::Vec3 direction);
    void toggleThirdPerson(float now);
    void updateFirstPerson(float now);
    void updateThirdPerson(float now);
    void updateLandingDip(float now);
    float eyeHeight() const;
    engine::Vec3 followedPosition() const;
    void resolveFields();

    engine::Ref<engine::Rigidbody> playerBody_;
    engine::Ref<VerticalBob> verticalBob_;  // on the rig: the damped camera height and its bob

    // Fields of the sights, the recentring and the gun sway, resolved at start.
    struct SightsFields {
        engine::FieldHandle rollReturnSpeed, rollReturnSpeedSwim, btLookRoll, sprintStrafeRoll, walkStrafeRoll;
        engine::FieldHandle swimLookRoll, lookRoll, perlinHeight, side, jumpAmt;
    };
    SightsFields sights_;
    engine::FieldHandle worldRecenterTime_;
    engine::FieldHandle gunSwayLocalSide_;
    engine::FieldHandle offhandThrowActive_;
    engine::FieldHandle camModeSwitchedTime_;
};

}  // namespace game
