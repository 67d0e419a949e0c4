#pragma once
// On the player: places the first-person weapon for the stance (idle, walking, crouching,
// sprinting, prone, swimming, zoomed through the sights), smooths it there with bob, idle sway
// and recoil push-back, sets the field of view of the main and weapon cameras, drives the
// camera-bob amplitudes per stance, and plays the sights sounds.
#include <vector>

#include "engine/audio/audio_clip_field.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "game/weapons/aim_pose.h"

namespace engine {
class Camera;
}

namespace game {

class CameraControl;
class HorizontalBob;
class InputControl;
class PlayerWeapons;
class SmoothMouseLook;
class VerticalBob;
class WeaponBehavior;
class WeaponPivot;
class krelRigidBodyWalker;
class krelplayer;

// The zoom button's modes, read by the player as a number.
namespace zoom_mode {
inline constexpr int hold = 0;
inline constexpr int toggle = 1;
inline constexpr int both = 2;
}  // namespace zoom_mode

// One stance's camera-bob preset.
struct CameraBobPreset {
    float horizontal, vertical, pitch, roll, yaw, speed;
};

class Ironsights : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;

    int zoomMode = zoom_mode::both;
    float defaultFov = 75;
    float sprintFov = 85;
    float weaponCamFovDiff = 20;
    float FovSmoothSpeed = 0.15f;
    float zoomSensitivity = 0.5f;
    bool zoomSfxState = true;
    engine::AudioClipRef sightsUpSnd, sightsDownSnd;
    bool reloading = false;  // a reload is in progress (shared by the inventory and the weapons)
    ObjectRef gun;
    ObjectRef gunObj;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
    float switchMove = 0;  // lowering offset while switching
    float climbMove = 0;   // lowering offset while climbing
    float side = 0;        // written by the gun sway
    float raise = 0;
    float jumpAmt = 0;
    bool usePerlinNoise = true;
    std::vector<engine::Vec3> CamBobAmts;  // per stance: standing, zoomed, crouched, prone, sprinting
    std::vector<float> perlinFactors;
    std::vector<float> perlinScales;
    std::vector<float> perlinSpeeds;
    float perlinHeight = 1;
    float perlinWidth = 1;
    engine::Vec3 camBobPerlinAmt{1, 1, 1};
    float horizontalGunPosAmt = -0.02f;
    float gunup = 0.015f;
    float gunRunSide = 1;
    float gunRunUp = 1;
    float bobDampSpeed = 0.1f;
    engine::Vec3 nextPos;
    engine::Vec3 newPos;
    engine::Vec3 bobPos;
    float zPosRec = 0;
    float zPosRecNext = 0;
    float nextFov = 75;
    float newFov = 75;
    // Offsets other motion adds to the weapon's place (0 unless a clip or script moves them).
    float gunPosSide = 0;
    float gunPosUp = 0;
    float gunPosBack = 0;
    // Smoothing times of the weapon's follow, set per pose.
    float yDampSpeed = 0.18f;
    float zDampSpeed = 0.1f;
    float strafeSideAmt = 0.5f;

    // Read by the camera look and the bobs.
    float idleBobAmt = 1;
    float swimBobAmt = 1;
    float rollReturnSpeed = 4;
    float rollReturnSpeedSwim = 2;
    float sprintStrafeRoll = 2;
    float walkStrafeRoll = 1;
    float btLookRoll = 1;
    float swimLookRoll = 1;
    float lookRoll = 1;

    // Camera-bob presets, per stance.
    float WalkHorizontalBobAmount = 0.05f, WalkVerticalBobAmount = 0.11f, WalkBobPitchAmount = 0.0175f,
          WalkBobRollAmount = 0.01f, WalkBobYawAmount = 0.01f, WalkBobSpeed = 12;
    float CrouchHorizontalBobAmount = 0.075f, CrouchVerticalBobAmount = 0.11f, CrouchBobPitchAmount = 0.025f,
          CrouchBobRollAmount = 0.055f, CrouchBobYawAmount = 0.055f, CrouchBobSpeed = 8;
    float ProneHorizontalBobAmount = 0.25f, ProneVerticalBobAmount = 0.075f, ProneBobPitchAmount = 0.04f,
          ProneBobRollAmount = 0.03f, ProneBobYawAmount = 0.1f, ProneBobSpeed = 8;
    float ZoomHorizontalBobAmount = 0.016f, ZoomVerticalBobAmount = 0.0075f, ZoomBobPitchAmount = 0.001f,
          ZoomBobRollAmount = 0.008f, ZoomBobYawAmount = 0.008f, ZoomBobSpeed = 8;
    float SprintHorizontalBobAmount = 0.135f, SprintVerticalBobAmount = 0.16f, SprintBobPitchAmount = 0.12f,
          SprintBobRollAmount = 0.075f, SprintBobYawAmount = 0.075f, SprintBobSpeed = 19;

    // References, found at start.
    ObjectRef weaponCameraObj;  // the camera that draws only the weapon
    engine::Ref<krelplayer> FPSPlayerComponent;
    engine::Ref<krelRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<WeaponPivot> WeaponPivotComponent;
    engine::Ref<VerticalBob> VerticalBobComponent;
    engine::Ref<HorizontalBob> HorizontalBobComponent;

    void onStart() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<Ironsights>& type);

private:
    struct Frame;  // what one frame reads from the rig
    bool readFrame(Frame& f) const;
    void updateNoise(const Frame& f);
    void updateBobPosition(const Frame& f);
    void updateFollow(const Frame& f);
    void updateFieldOfView(const Frame& f);
    void updateRecoilPushBack(const Frame& f);
    void updateStanceTargets(const Frame& f);
    void updateBobAmplitude(const Frame& f);
    void updateJumpOffset(const Frame& f);
    void updateZoomedPose(const Frame& f);
    void updateHipPose(const Frame& f);
    void updateCameraBobs(const Frame& f, const CameraBobPreset& target, float rate);
    void resetBobPhases();
    void playSightsSound(const engine::AudioClipRef& clip, const Frame& f) const;
    void placeWeapon(const Frame& f);
    engine::Vec3 hipPosition(const Frame& f, float x, float y, float z) const;
    aim::FovInputs fovInputs(const Frame& f, bool zoomPose) const;
    aim::ZoomPoseInputs zoomPoseInputs(const Frame& f) const;
    CameraBobPreset stancePreset(const Frame& f) const;

    engine::Ref<engine::Camera> mainCamera_, weaponCamera_;  // found at start
    // Working state of the frame steps.
    float perlinbobAmt_ = 1, perlinScaleAmt_ = 1, perlinSpeedAmt_ = 1, weaponPerlinAmt_ = 1;
    float bobDeltaAmount_ = 0;
    float yDampSpeedAmt_ = 0.18f;
    engine::Vec3 bobVelocity_, posVelocity_;
    float zPosRecVelocity_ = 0;
    float fovVelocity_ = 0;
    float sprintOffset_ = 0;
    float sprintBob_ = 96;
    float sprintBobAmtX_ = 96, sprintBobAmtY_ = 96;
    float proneSwayX_ = 1, proneSwayY_ = 1;
    float bobMove_ = 0, sideMove_ = 0;
    engine::Vec2 idle_;
    float jumpmove_ = 0;
    bool zoomPose_ = false;
    bool wasZoomPose_ = false;
    float pivotAngle_ = 0, pivotAngleVelocity_ = 0;
};

}  // namespace game
