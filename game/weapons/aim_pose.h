#pragma once
// The maths of aiming and weapon motion, as free functions over plain structs: which stance
// the sights are in and the field of view it asks for, whether the zoomed pose may apply, the
// idle sway, the recoil push-back, the sights sounds' latch and the dead-zone accumulation.
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {
class Transform;
}

namespace game::aim {

// Index into the per-stance arrays (noise factors, camera-bob noise, the weapon's noise).
namespace stance {
inline constexpr int standing = 0;
inline constexpr int zoomed = 1;
inline constexpr int crouched = 2;
inline constexpr int prone = 3;
inline constexpr int sprinting = 4;
}  // namespace stance

int stanceIndex(bool zoomed, bool sprinting, bool crouched, bool prone);

// What the field of view depends on this frame.
struct FovInputs {
    bool moving = false;
    bool sprintPose = false;        // sprinting upright or crawling prone, on the ground, not zoomed
    bool sprintCancelled = false;
    bool reloadBlocksSprint = false;
    bool prone = false;
    bool strafeOnlyForwardSprint = false;  // only strafing while sprint is forward-only
    bool zoomPose = false;
    bool deadzoneAiming = false;
    bool sniper = false;  // the drawn weapon is the sniper: the heads-up zoom value rules
    float sharedFov = 0;
    float zoomFOV = 55;
    float zoomFOVDz = 53;
    float defaultFov = 75;
    float sprintFov = 85;
};

float fovTarget(const FovInputs& in);
// The weapon camera draws the weapon narrower than the view, so it looks the same size at every zoom.
inline float weaponCameraFov(float mainFov, float weaponCamFovDiff) { return mainFov - weaponCamFovDiff; }

// What may keep the sights from coming up.
struct ZoomPoseInputs {
    bool zoomed = false;
    bool canBackstab = false;
    bool shooting = false;
    float hitPoints = 0;
    float now = 0;
    float readyAt = 0;  // the drawn weapon's switch time + ready time
    bool reloading = false;
    float sprintClipTime = 0;  // normalized time of the weapon's sprint clip
    int slot = 0;
    bool zoomIsBlock = false;
    bool shootFromBlock = false;
    float lastSwingTime = -16;
    float fireRate = 0;
    bool shellClosingDone = true;
};

// A back-stab takes the pose even when the sights are down, as long as the player is not shooting.
inline bool backstabPose(const ZoomPoseInputs& in) { return !in.zoomed && in.canBackstab && !in.shooting; }
bool zoomPoseApplies(const ZoomPoseInputs& in);

// Idle sway: a slow figure the weapon drifts through while the player stands still.
struct IdleSwayFactors {
    float k, a;
};
IdleSwayFactors idleSwayFactors(bool zoomedWithGun, bool swimming, float idleSwayAmt, float zoomIdleSwayAmt,
                                float swimIdleSwayAmt);
engine::Vec2 idleSway(float time, IdleSwayFactors f);

// The model's push-back target after a shot, or a drawn bow's pull.
struct RecoilInputs {
    float now = 0;
    float lastShotTime = -16;
    bool zoomed = false;
    float kickBackAmtZoom = -0.0175f;
    float kickBackAmtUnzoom = -0.025f;
    float pullBackAmt = 0;
    float fireHoldMult = 0;
};
float recoilPushBack(const RecoilInputs& in);

// The sights sounds play once per zoom in and once per zoom out, for guns only. `armed` is true
// while the next sound due is the sights-up one.
enum class SightsSound { none, up, down };
SightsSound sightsSoundStep(bool& armed, bool zoomPose, bool isGun);

// Dead-zone looking: the weapon moves within [lo, hi] degrees; what goes past turns the view.
struct DeadzoneStep {
    float sum;
    float excess;
};
DeadzoneStep accumulateDeadzone(float sum, float delta, float lo, float hi);

// Turns `t` by `degrees` about the world `axis` through the world `point`, as a rigid rotation.
void rotateAround(engine::Transform& t, engine::Vec3 point, engine::Vec3 axis, float degrees);

}  // namespace game::aim
