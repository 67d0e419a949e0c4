/*
 * Places the drawn weapon and sets the field of view and camera bobs for the stance. onUpdate
 * reads the player's state into a Frame once and passes it through numbered steps that communicate
 * by member fields: some set targets, such as nextPos, nextFov and zPosRecNext, and others ease
 * the current values toward them. The easing steps run before the steps that choose the targets,
 * so they work with the targets of the previous update. The zoomed or the hip pose follows, and
 * the last step writes the weapon's transform.
 */
#include "game/weapons/ironsights.h"

#include <algorithm>

#include "engine/anim/clip_state.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/math/noise.h"
#include "engine/render/camera.h"
#include "game/player/camera_control.h"
#include "game/player/horizontal_bob.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/smooth_mouse_look.h"
#include "game/player/vertical_bob.h"
#include "game/state/player_pref.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_pivot.h"

namespace game {

void Ironsights::describe(engine::TypeBuilder<Ironsights>& t) {
    t.field("zoomMode", &Ironsights::zoomMode)
        .field("defaultFov", &Ironsights::defaultFov)
        .field("sprintFov", &Ironsights::sprintFov)
        .field("weaponCamFovDiff", &Ironsights::weaponCamFovDiff)
        .field("FovSmoothSpeed", &Ironsights::FovSmoothSpeed)
        .field("zoomSensitivity", &Ironsights::zoomSensitivity)
        .field("zoomSfxState", &Ironsights::zoomSfxState)
        .field("sightsUpSnd", &Ironsights::sightsUpSnd)
        .field("sightsDownSnd", &Ironsights::sightsDownSnd)
        .field("reloading", &Ironsights::reloading)
        .field("gun", &Ironsights::gun)
        .field("gunObj", &Ironsights::gunObj)
        .field("WeaponBehaviorComponent", &Ironsights::WeaponBehaviorComponent)
        .field("switchMove", &Ironsights::switchMove)
        .field("climbMove", &Ironsights::climbMove)
        .field("side", &Ironsights::side)
        .field("raise", &Ironsights::raise)
        .field("jumpAmt", &Ironsights::jumpAmt)
        .field("usePerlinNoise", &Ironsights::usePerlinNoise)
        .field("CamBobAmts", &Ironsights::CamBobAmts)
        .field("perlinFactors", &Ironsights::perlinFactors)
        .field("perlinScales", &Ironsights::perlinScales)
        .field("perlinSpeeds", &Ironsights::perlinSpeeds)
        .field("perlinHeight", &Ironsights::perlinHeight)
        .field("perlinWidth", &Ironsights::perlinWidth)
        .field("camBobPerlinAmt", &Ironsights::camBobPerlinAmt)
        .field("horizontalGunPosAmt", &Ironsights::horizontalGunPosAmt)
        .field("gunup", &Ironsights::gunup)
        .field("gunRunSide", &Ironsights::gunRunSide)
        .field("gunRunUp", &Ironsights::gunRunUp)
        .field("bobDampSpeed", &Ironsights::bobDampSpeed)
        .field("nextPos", &Ironsights::nextPos)
        .field("newPos", &Ironsights::newPos)
        .field("bobPos", &Ironsights::bobPos)
        .field("zPosRec", &Ironsights::zPosRec)
        .field("zPosRecNext", &Ironsights::zPosRecNext)
        .field("nextFov", &Ironsights::nextFov)
        .field("newFov", &Ironsights::newFov)
        .field("gunPosSide", &Ironsights::gunPosSide)
        .field("gunPosUp", &Ironsights::gunPosUp)
        .field("gunPosBack", &Ironsights::gunPosBack)
        .field("yDampSpeed", &Ironsights::yDampSpeed)
        .field("zDampSpeed", &Ironsights::zDampSpeed)
        .field("strafeSideAmt", &Ironsights::strafeSideAmt)
        .field("idleBobAmt", &Ironsights::idleBobAmt)
        .field("swimBobAmt", &Ironsights::swimBobAmt)
        .field("rollReturnSpeed", &Ironsights::rollReturnSpeed)
        .field("rollReturnSpeedSwim", &Ironsights::rollReturnSpeedSwim)
        .field("sprintStrafeRoll", &Ironsights::sprintStrafeRoll)
        .field("walkStrafeRoll", &Ironsights::walkStrafeRoll)
        .field("btLookRoll", &Ironsights::btLookRoll)
        .field("swimLookRoll", &Ironsights::swimLookRoll)
        .field("lookRoll", &Ironsights::lookRoll)
        .field("WalkHorizontalBobAmount", &Ironsights::WalkHorizontalBobAmount)
        .field("WalkVerticalBobAmount", &Ironsights::WalkVerticalBobAmount)
        .field("WalkBobPitchAmount", &Ironsights::WalkBobPitchAmount)
        .field("WalkBobRollAmount", &Ironsights::WalkBobRollAmount)
        .field("WalkBobYawAmount", &Ironsights::WalkBobYawAmount)
        .field("WalkBobSpeed", &Ironsights::WalkBobSpeed)
        .field("CrouchHorizontalBobAmount", &Ironsights::CrouchHorizontalBobAmount)
        .field("CrouchVerticalBobAmount", &Ironsights::CrouchVerticalBobAmount)
        .field("CrouchBobPitchAmount", &Ironsights::CrouchBobPitchAmount)
        .field("CrouchBobRollAmount", &Ironsights::CrouchBobRollAmount)
        .field("CrouchBobYawAmount", &Ironsights::CrouchBobYawAmount)
        .field("CrouchBobSpeed", &Ironsights::CrouchBobSpeed)
        .field("ProneHorizontalBobAmount", &Ironsights::ProneHorizontalBobAmount)
        .field("ProneVerticalBobAmount", &Ironsights::ProneVerticalBobAmount)
        .field("ProneBobPitchAmount", &Ironsights::ProneBobPitchAmount)
        .field("ProneBobRollAmount", &Ironsights::ProneBobRollAmount)
        .field("ProneBobYawAmount", &Ironsights::ProneBobYawAmount)
        .field("ProneBobSpeed", &Ironsights::ProneBobSpeed)
        .field("ZoomHorizontalBobAmount", &Ironsights::ZoomHorizontalBobAmount)
        .field("ZoomVerticalBobAmount", &Ironsights::ZoomVerticalBobAmount)
        .field("ZoomBobPitchAmount", &Ironsights::ZoomBobPitchAmount)
        .field("ZoomBobRollAmount", &Ironsights::ZoomBobRollAmount)
        .field("ZoomBobYawAmount", &Ironsights::ZoomBobYawAmount)
        .field("ZoomBobSpeed", &Ironsights::ZoomBobSpeed)
        .field("SprintHorizontalBobAmount", &Ironsights::SprintHorizontalBobAmount)
        .field("SprintVerticalBobAmount", &Ironsights::SprintVerticalBobAmount)
        .field("SprintBobPitchAmount", &Ironsights::SprintBobPitchAmount)
        .field("SprintBobRollAmount", &Ironsights::SprintBobRollAmount)
        .field("SprintBobYawAmount", &Ironsights::SprintBobYawAmount)
        .field("SprintBobSpeed", &Ironsights::SprintBobSpeed)
        .field("weaponCameraObj", &Ironsights::weaponCameraObj)
        .field("FPSPlayerComponent", &Ironsights::FPSPlayerComponent)
        .field("FPSWalkerComponent", &Ironsights::FPSWalkerComponent)
        .field("InputComponent", &Ironsights::InputComponent)
        .field("MouseLookComponent", &Ironsights::MouseLookComponent)
        .field("CameraControlComponent", &Ironsights::CameraControlComponent)
        .field("PlayerWeaponsComponent", &Ironsights::PlayerWeaponsComponent)
        .field("WeaponPivotComponent", &Ironsights::WeaponPivotComponent)
        .field("VerticalBobComponent", &Ironsights::VerticalBobComponent)
        .field("HorizontalBobComponent", &Ironsights::HorizontalBobComponent)
        .order(30);  // after the weapon's own frame, so this frame's sway and pose are read
}

namespace {

constexpr float kLevelSettleTime = 0.3f;  // the rig is still landing: the weapon is not placed yet
// The bob's scale into a position: 0.12 over the frame time, held at its 60 Hz value so the
// weapon bobs as far at 30 Hz as at 144 Hz (the camera bobs take the same scale).
constexpr float kBobDeltaAmount = 0.12f * 60.0f;
// Metres of sideways shift per unit of strafe input and of the strafe factor.
constexpr float kStrafeDeltaAmount = 0.02f;

// An index outside the list gives 1, so a list may be short or empty. For perlinFactors a missing
// entry therefore means full noise, not none.
float at(const std::vector<float>& values, int i) {
    return i >= 0 && i < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(i)] : 1.0f;
}

// Zero or negative amounts become 1, which keeps the bob divisions finite when a weapon's amount
// or a smoothed divisor is 0.
float safeDivisor(float amount) { return amount > 0.0f ? amount : 1.0f; }

engine::Camera* cameraOf(const engine::Ref<engine::SceneObject>& obj) {
    return obj ? obj->getComponent<engine::Camera>() : nullptr;
}

}  // namespace

// One update's view of the world. The pointers are borrowed for that update; after readFrame
// returns true, player and walker are set, while the others may still be null.
struct Ironsights::Frame {
    float now = 0, dt = 0, smoothDt = 0, timeScale = 0, sinceLoad = 0;
    krelplayer* player = nullptr;
    krelRigidBodyWalker* walker = nullptr;
    const InputControl* input = nullptr;
    WeaponBehavior* weapon = nullptr;
    const PlayerWeapons* weapons = nullptr;
    SmoothMouseLook* look = nullptr;
    VerticalBob* vbob = nullptr;
    HorizontalBob* hbob = nullptr;
    const WeaponPivot* pivot = nullptr;
    bool zoomed = false;   // the player's sights button state
    bool withGun = false;  // a weapon that shoots: not melee, not empty hands
    bool moving = false, crouched = false, prone = false, sprinting = false, swimming = false, grounded = true;
    // Wider than sprinting, since a moving crawl counts too, yet narrower, since a jump, a longer
    // fall or zooming ends it.
    bool sprintPose = false;
    bool dzAiming = false;
    bool backstab = false;
};

// Fills in the references that are still empty. The order matters: the weapon camera object must
// be known before its camera is fetched, and PlayerWeapons before the pivot is looked up among its
// children.
void Ironsights::onStart() {
    engine::SceneObject& self = object();
    if (!FPSPlayerComponent) FPSPlayerComponent = self.getComponent<krelplayer>();
    if (!FPSWalkerComponent) FPSWalkerComponent = self.getComponent<krelRigidBodyWalker>();
    if (!InputComponent) InputComponent = self.getComponent<InputControl>();
    if (engine::Camera* main = engine::Camera::main(world())) {
        engine::SceneObject& camObj = main->object();
        if (!CameraControlComponent) CameraControlComponent = camObj.getComponent<CameraControl>();
        if (engine::SceneObject* rig = camObj.parent()) {
            if (!MouseLookComponent) MouseLookComponent = rig->getComponent<SmoothMouseLook>();
            if (!VerticalBobComponent) VerticalBobComponent = rig->getComponent<VerticalBob>();
            if (!HorizontalBobComponent) HorizontalBobComponent = rig->getComponent<HorizontalBob>();
        }
        if (!weaponCameraObj)
            for (engine::SceneObject* child : camObj.children())
                if (child->getComponent<engine::Camera>()) weaponCameraObj = child;
        // The field of view is eased before a target is first chosen, so both values start at the
        // camera's own and the first update leaves it still.
        newFov = nextFov = main->fieldOfView;
        mainCamera_ = main;
    }
    if (!PlayerWeaponsComponent && FPSPlayerComponent && FPSPlayerComponent->weaponObj)
        PlayerWeaponsComponent = FPSPlayerComponent->weaponObj->getComponent<PlayerWeapons>();
    weaponCamera_ = cameraOf(weaponCameraObj);
    if (!WeaponPivotComponent && PlayerWeaponsComponent)
        WeaponPivotComponent = PlayerWeaponsComponent->object().getComponentInChildren<WeaponPivot>(true);
    yDampSpeedAmt_ = yDampSpeed;
}

// Returns false while the game is paused or while player or walker is missing; onUpdate then
// returns at once and the weapon keeps its pose. The stance flags are copied here so that the
// steps of one update agree on them.
bool Ironsights::readFrame(Frame& f) const {
    const engine::Clock& clock = world().clock();
    f.timeScale = clock.timeScale();
    f.dt = clock.deltaTime();
    f.smoothDt = clock.smoothDeltaTime();
    if (f.timeScale <= 0.0f || f.dt <= 0.0f || f.smoothDt <= 0.0f) return false;
    f.now = static_cast<float>(clock.time());
    f.sinceLoad = static_cast<float>(clock.timeSinceSceneLoad());
    f.player = FPSPlayerComponent.get();
    f.walker = FPSWalkerComponent.get();
    f.input = InputComponent.get();
    f.weapon = WeaponBehaviorComponent.get();
    f.weapons = PlayerWeaponsComponent.get();
    f.look = MouseLookComponent.get();
    f.vbob = VerticalBobComponent.get();
    f.hbob = HorizontalBobComponent.get();
    f.pivot = WeaponPivotComponent.get();
    if (!f.player || !f.walker) return false;
    f.zoomed = f.player->zoomed;
    f.withGun = f.weapon && !f.weapon->isMelee() && !f.weapon->unarmed;
    const krelRigidBodyWalker& w = *f.walker;
    f.moving = w.moving;
    f.prone = w.prone;
    f.crouched = w.crouched;
    f.swimming = w.swimming;
    f.grounded = w.grounded;
    f.sprinting = w.sprintActive && !w.crouched && !w.prone;
    f.sprintPose = (f.sprinting || w.proneMove) && !w.jumping && w.fallingDistance < 0.75f && !f.zoomed;
    f.dzAiming = f.player->dzAiming;
    f.backstab = f.player->canBackstab && !(f.weapon && f.weapon->shooting);
    return true;
}

// Steps 2 to 4 use what steps 5 to 10 left behind in the previous update. Steps 6 to 8 must come
// before the pose, which adds up their idle, stance and jump offsets, and step 6 also decides
// zoomPose_ for the branch below. Placing comes last, though newPos was eased before the new
// target was set.
void Ironsights::onUpdate() {
    Frame f;
    if (!readFrame(f)) return;
    updateNoise(f);
    updateBobPosition(f);
    updateFollow(f);
    updateFieldOfView(f);
    updateRecoilPushBack(f);
    updateStanceTargets(f);
    updateBobAmplitude(f);
    updateJumpOffset(f);
    if (zoomPose_) updateZoomedPose(f);
    else updateHipPose(f);
    placeWeapon(f);
}

// 1. The noise that keeps the bob from looking mechanical.
void Ironsights::updateNoise(const Frame& f) {
    // With the noise off all factors become 1, which leaves the bob waves unchanged.
    if (!usePerlinNoise) {
        perlinbobAmt_ = perlinScaleAmt_ = perlinSpeedAmt_ = weaponPerlinAmt_ = 1;
        perlinHeight = perlinWidth = 1;
        camBobPerlinAmt = {1, 1, 1};
        return;
    }
    const int i = aim::stanceIndex(f.zoomed, f.sprinting, f.crouched, f.prone);
    perlinbobAmt_ = at(perlinFactors, i);
    camBobPerlinAmt = i < static_cast<int>(CamBobAmts.size()) ? CamBobAmts[static_cast<std::size_t>(i)]
                                                                 : engine::Vec3{1, 1, 1};
    perlinScaleAmt_ = at(perlinScales, i);
    perlinSpeedAmt_ = at(perlinSpeeds, i);
    weaponPerlinAmt_ = f.weapon ? at(f.weapon->perlinBobAmts, i) : 1.0f;
    const float t = f.now * perlinSpeedAmt_;
    // The two samples run along different axes of the noise, so height and width vary apart from
    // each other.
    const float v = perlinScaleAmt_ * engine::perlinNoise(0.0f, t);
    const float h = perlinScaleAmt_ * engine::perlinNoise(t, 0.0f);
    // The weight mixes the noise with a constant 1: noise 0.5 at weight 0.3 gives 0.5 * 0.3 + 0.7
    // = 0.85, and weight 0 gives exactly 1.
    perlinHeight = v * perlinbobAmt_ + (1.0f - perlinbobAmt_);
    perlinWidth = h * perlinbobAmt_ + (1.0f - perlinbobAmt_);
}

// 2. The weapon's bob follows the camera's bob waves.
void Ironsights::updateBobPosition(const Frame& f) {
    bobDeltaAmount_ = kBobDeltaAmount;
    const float bobDirection = 1.0f;
    const float hPhase = f.hbob ? f.hbob->translateChange : 0.0f;
    const float vPhase = f.vbob ? f.vbob->translateChange : 0.0f;
    // The divisors come from step 7, and a larger one means a smaller bob: with gunRunSide, the
    // weapon's amounts, the sway and the noise at 1, a phase of 1 gives 7.2 / 216 = 0.033 walking
    // but 7.2 / 96 = 0.075 while zoomed and walking. The wave itself belongs to the camera bobs,
    // so weapon and view swing in step.
    const engine::Vec3 target{
        bobDirection * gunRunSide * bobDeltaAmount_ * (hPhase / safeDivisor(sprintBobAmtX_)) * proneSwayX_ *
            perlinWidth * weaponPerlinAmt_,
        bobDirection * gunRunUp * bobDeltaAmount_ * (vPhase / safeDivisor(sprintBobAmtY_)) * proneSwayY_ *
            perlinHeight * weaponPerlinAmt_,
        0.0f};
    bobPos.x = engine::smoothDamp(bobPos.x, target.x, bobVelocity_.x, yDampSpeedAmt_, engine::kNoSpeedLimit, f.smoothDt);
    bobPos.y = engine::smoothDamp(bobPos.y, target.y, bobVelocity_.y, yDampSpeedAmt_, engine::kNoSpeedLimit, f.smoothDt);
    // The poses switch yDampSpeed between values such as 0.09 and 0.18; the time in use follows at
    // 1 per second, so that change takes 0.09 s instead of one jump.
    yDampSpeedAmt_ = engine::moveTowards(yDampSpeedAmt_, yDampSpeed, f.dt);
}

// 3. The weapon follows its target; when a script has just set the view, it snaps with it.
void Ironsights::updateFollow(const Frame& f) {
    const float lookMovedTime = f.look ? f.look->playerMovedTime : -16.0f;
    if (f.now < lookMovedTime + 0.1f && !f.moving) {
        newPos = nextPos;
        // Speed left from before the snap would carry the weapon past its new place.
        posVelocity_ = {};
    } else {
        newPos.x = engine::smoothDamp(newPos.x, nextPos.x, posVelocity_.x, yDampSpeedAmt_, engine::kNoSpeedLimit, f.smoothDt);
        newPos.y = engine::smoothDamp(newPos.y, nextPos.y, posVelocity_.y, yDampSpeedAmt_, engine::kNoSpeedLimit, f.smoothDt);
        // Depth has its own smoothing time, and the recoil offset below is eased apart from
        // newPos, so a snap does not cancel a kick.
        newPos.z = engine::smoothDamp(newPos.z, nextPos.z, posVelocity_.z, zDampSpeed, engine::kNoSpeedLimit, f.smoothDt);
    }
    zPosRec = engine::smoothDamp(zPosRec, zPosRecNext, zPosRecVelocity_, 0.25f, engine::kNoSpeedLimit, f.smoothDt);
}

// 4. Field of view of the view and of the weapon layer.
void Ironsights::updateFieldOfView(const Frame& f) {
    engine::Camera* main = mainCamera_.get();
    if (!main) return;
    // Starts from the camera's actual value, not from newFov, so a field of view set by other code
    // is eased from there. The weapon camera is derived from the same result and stays matched to
    // the view.
    newFov = engine::smoothDamp(main->fieldOfView, nextFov, fovVelocity_, FovSmoothSpeed, engine::kNoSpeedLimit,
                                f.smoothDt);
    if (engine::Camera* weaponCam = weaponCamera_.get()) weaponCam->fieldOfView = aim::weaponCameraFov(newFov, weaponCamFovDiff);
    main->fieldOfView = newFov;
}

// 5. The model kicks back after a shot.
void Ironsights::updateRecoilPushBack(const Frame& f) {
    if (!f.weapon) return;
    aim::RecoilInputs in;
    in.now = f.now;
    in.lastShotTime = f.weapon->shootStartTime;
    in.zoomed = f.zoomed;
    in.kickBackAmtZoom = f.weapon->kickBackAmtZoom;
    in.kickBackAmtUnzoom = f.weapon->kickBackAmtUnzoom;
    in.pullBackAmt = f.weapon->pullBackAmt;
    in.fireHoldMult = f.weapon->fireHoldMult;
    zPosRecNext = aim::recoilPushBack(in);
}

// 6. The pose the stance asks for.
void Ironsights::updateStanceTargets(const Frame& f) {
    const WeaponBehavior* w = f.weapon;
    const krelRigidBodyWalker& walker = *f.walker;
    const float unzoomX = w ? w->weaponUnzoomXPosition : -0.02f;
    // Reset on each update; sprinting below and the zoomed pose in step 9 replace it.
    nextFov = defaultFov;
    idle_ = {};
    // Three cases are told apart: standing still, the sprint pose and other movement. They set the
    // offsets bobMove_ and sideMove_, the bob divisor sprintBob_ and the sprint offset that the
    // later steps combine; values a branch does not mention keep their last state.
    if (!f.moving) {
        horizontalGunPosAmt = unzoomX;
        // Slower than the 16 per second used on the move: an offset of 0.1 takes 0.4 s to go when
        // the player stops.
        sprintOffset_ = engine::moveTowards(sprintOffset_, 0.0f, 0.25f * f.dt);
        sprintBob_ = 96;
        // dampOrg counts too: with a standing height of 1, below 0.85 is low, so the crouch offset
        // lasts while the view is still rising.
        const bool low = walker.crouched || (f.vbob && f.vbob->dampOrg < 0.85f * walker.standingCamHeight);
        if (low && !f.zoomed && !reloading) {
            bobMove_ = w ? w->weaponCrouchYPosition : 0.0f;
            sideMove_ = -0.0125f;
        } else {
            bobMove_ = sideMove_ = 0;
        }
        if (w)
            idle_ = aim::idleSway(f.now, aim::idleSwayFactors(f.zoomed && f.withGun, f.swimming, w->idleSwayAmt,
                                                              w->zoomIdleSwayAmt, w->swimIdleSwayAmt));
    } else if (f.sprintPose) {
        // sprintBob_ ends up as a divisor, so for equal weapon amounts 128 lets the weapon swing
        // further than the 216 of walking; outside a reload gunRunSide doubles that again.
        sprintBob_ = 128;
        if (reloading) {
            sprintBob_ = 216;
            gunRunSide = gunRunUp = 1;
            bobMove_ = 0;
            sprintOffset_ = engine::moveTowards(sprintOffset_, 0.0f, 16.0f * f.dt);
        } else if (walker.cancelSprint) {
            bobMove_ = -0.01f;
        } else {
            nextFov = aim::fovTarget(fovInputs(f, false));
            sprintOffset_ = engine::moveTowards(sprintOffset_, w ? w->weaponSprintXPosition : 0.0f, 16.0f * f.dt);
            gunRunSide = 2;
            // From 1 this climbs by 0.25 a second and reaches the cap of 1.4 after 1.6 s.
            gunRunUp = std::min(gunRunUp + 0.25f * f.dt, 1.4f);
            bobMove_ = gunup + (w ? w->weaponSprintYPosition : 0.0f);
            sideMove_ = 0;
        }
    } else {
        gunRunSide = gunRunUp = 1;
        sprintOffset_ = engine::moveTowards(sprintOffset_, 0.0f, 16.0f * f.dt);
        sprintBob_ = 216;
        if (f.crouched) {
            bobMove_ = w ? w->crouchWalkYPosition : 0.0f;
            sideMove_ = -0.0125f;
        } else {
            bobMove_ = w ? w->weaponWalkYPosition : 0.0f;
            sideMove_ = 0;
        }
        // bobMove_ is added to the sights position as well, so the walking offset has to go or it
        // would shift the aimed weapon.
        if (f.zoomed && f.withGun) {
            bobMove_ = 0;
            sprintBob_ = 96;
        }
        if (reloading) bobMove_ = 0;
    }
    horizontalGunPosAmt = sprintOffset_ + unzoomX;
    zoomPose_ = aim::zoomPoseApplies(zoomPoseInputs(f));
}

// 7. The bob's depth for the stance, and the crawl's wider sway.
void Ironsights::updateBobAmplitude(const Frame& f) {
    const WeaponBehavior* w = f.weapon;
    const bool canRun = f.walker->canRun;
    const float divX = w ? (canRun ? w->sprintBobAmountX : w->walkBobAmountX) : 1.0f;
    const float divY = w ? (canRun ? w->sprintBobAmountY : w->walkBobAmountY) : 1.0f;
    // The divisor moves by 128 a second: from 216 to 96, with a weapon amount of 1, takes 120 /
    // 128, about 0.94 s. A larger weapon amount gives a smaller divisor and so a wider bob.
    sprintBobAmtX_ = engine::moveTowards(sprintBobAmtX_, sprintBob_ / safeDivisor(divX), 128.0f * f.dt);
    sprintBobAmtY_ = engine::moveTowards(sprintBobAmtY_, sprintBob_ / safeDivisor(divY), 128.0f * f.dt);
    // Crawling multiplies the weapon's bob in step 2, less for weapons that use the pistol sprint
    // clip.
    if (f.prone && f.moving) {
        const bool pistol = w && w->PistolSprintAnim;
        proneSwayX_ = pistol ? 1.5f : 3.5f;
        proneSwayY_ = pistol ? 2.5f : 4.5f;
    } else {
        proneSwayX_ = proneSwayY_ = 1;
    }
}

// 8. A hop up at take-off, then down while in the air.
void Ironsights::updateJumpOffset(const Frame& f) {
    const krelRigidBodyWalker& walker = *f.walker;
    // A fall must exceed 1.25 before it counts, so walking off a low ledge does not move the
    // weapon.
    if (walker.jumping || walker.fallingDistance > 1.25f) {
        // At the sights the offset is a constant small dip. At the hip it is 0.015 up until 0.175
        // after airTime, then 0.025 down while still airborne.
        if (f.zoomed) jumpmove_ = -0.01f;
        else jumpmove_ = f.now < walker.airTime + 0.175f ? 0.015f : -0.025f;
    } else {
        jumpmove_ = 0;
    }
}

// 9. Through the sights.
void Ironsights::updateZoomedPose(const Frame& f) {
    // Relies on a weapon being present; zoomPoseInputs hands over bare defaults when there is
    // none.
    WeaponBehavior& w = *f.weapon;
    // The phases restart on the update that enters the pose and not after, or the bob would stand
    // still.
    if (!wasZoomPose_) resetBobPhases();
    wasZoomPose_ = true;
    const float strafeInput = f.walker->inputX;
    strafeSideAmt = engine::moveTowards(strafeSideAmt, reloading ? 0.0f : w.strafeSideZoom, 16.0f * f.dt);
    if (f.dzAiming) {
        // Uses the weapon's own x and not horizontalGunPosAmt, so a sprint offset still fading
        // does not shift the weapon.
        nextPos = hipPosition(f, w.weaponUnzoomXPosition, w.weaponUnzoomYPosition, w.weaponUnzoomZPosition);
    } else {
        // The pose can also apply for a backstab without the sights button, and then the weapon's
        // backstab position is used.
        const bool stab = f.backstab && !f.zoomed;
        const engine::Vec3 zoom = stab ? engine::Vec3{w.weaponBackstabXPosition, w.weaponBackstabYPosition,
                                                      w.weaponBackstabZPosition}
                                       : engine::Vec3{w.weaponZoomXPosition, w.weaponZoomYPosition,
                                                      w.weaponZoomZPosition};
        // Sway counts for two thirds at the sights: a side of 0.012 moves the weapon by 0.008.
        // Lean, sideMove_ and the forward bob of the hip formula are left out.
        nextPos = {gunPosSide + idle_.x + zoom.x + side / 1.5f + strafeInput * kStrafeDeltaAmount * strafeSideAmt,
                   idle_.y + zoom.y + raise / 1.5f + bobMove_ + switchMove + climbMove + jumpAmt + jumpmove_ + gunPosUp,
                   zoom.z + gunPosBack};
    }
    nextFov = aim::fovTarget(fovInputs(f, true));
    if (aim::sightsSoundStep(zoomSfxState, true, f.withGun) == aim::SightsSound::up) playSightsSound(sightsUpSnd, f);
    // Both poses write these three smoothing times on each update, so values set elsewhere do not
    // last. They take effect in the easing steps of the next update.
    FovSmoothSpeed = 0.09f;
    yDampSpeed = 0.09f;
    zDampSpeed = 0.15f;
    const bool stabbing = f.backstab && !f.zoomed;
    if (!stabbing) {
        f.walker->zoomSpeed = true;
        // The look applies it to its own sensitivity each frame; the scope view has its own table.
        if (f.look) f.look->zoomSensitivityScale = w.zoomIsBlock ? 1.0f : w.zoomSensitivity;
    }
    CameraBobPreset zoomPreset{ZoomHorizontalBobAmount, ZoomVerticalBobAmount, ZoomBobPitchAmount,
                               ZoomBobRollAmount,       ZoomBobYawAmount,      ZoomBobSpeed};
    updateCameraBobs(f, zoomPreset, 1.0f);
}

// 10. At the hip.
void Ironsights::updateHipPose(const Frame& f) {
    const bool leavingZoom = wasZoomPose_;
    if (leavingZoom) resetBobPhases();
    wasZoomPose_ = false;
    FovSmoothSpeed = 0.18f;
    const bool switching = f.weapons && f.weapons->switching;
    yDampSpeed = switching ? 0.2f : 0.18f;
    zDampSpeed = 0.1f;
    const WeaponBehavior* w = f.weapon;
    // Reloading comes first and takes the strafe shift away; sprinting uses its own amount unless
    // the player zooms or shoots.
    const float strafeTarget = reloading ? 0.0f
                               : f.sprinting && !f.zoomed && !(w && w->shooting)
                                   ? (w ? w->strafeSideSprint : 0.2f)
                                   : (w ? w->strafeSideUnzoom : 0.5f);
    strafeSideAmt = engine::moveTowards(strafeSideAmt, strafeTarget, 16.0f * f.dt);
    if (w) nextPos = hipPosition(f, horizontalGunPosAmt, w->weaponUnzoomYPosition, w->weaponUnzoomZPosition);
    // The zoomed pose sets this and the look scale; the hip pose undoes both here.
    f.walker->zoomSpeed = false;
    if (aim::sightsSoundStep(zoomSfxState, false, f.withGun) == aim::SightsSound::down)
        playSightsSound(sightsDownSnd, f);
    if (f.look) f.look->zoomSensitivityScale = 1.0f;
    updateCameraBobs(f, stancePreset(f), 1.0f);
}

// The hip formula, shared by the hip pose and the dead-zone zoom.
engine::Vec3 Ironsights::hipPosition(const Frame& f, float x, float y, float z) const {
    const WeaponBehavior* w = f.weapon;
    const float lean = f.walker->leanAmt;
    const float strafeInput = f.walker->inputX;
    const float zBob = w ? (f.sprinting ? w->zBobSprint : w->zBobWalk) : 0.0f;
    const float hPhase = f.hbob ? f.hbob->translateChange : 0.0f;
    const float bobDirection = 1.0f;
    // With zBob and phase at 1 the weapon moves 7.2 * 0.003 = 0.0216 along z; lying down removes
    // it.
    const float forwardBob = f.prone ? 0.0f : zBob * hPhase * bobDeltaAmount_ * bobDirection * 0.003f;
    // strafeSideAmt must already be updated by the calling pose. Full strafe input at an amount of
    // 0.5 shifts the weapon 1 * 0.02 * 0.5 = 0.01 sideways.
    return {strafeInput * kStrafeDeltaAmount * strafeSideAmt + lean / 60.0f + x + sideMove_ + gunPosSide + idle_.x +
                side,
            y + idle_.y + raise + gunPosUp + jumpmove_ + jumpAmt + switchMove + climbMove + bobMove_,
            z + gunPosBack + forwardBob};
}

// Gathers what aim::fovTarget decides from. Step 6 calls it for the sprint pose and step 9 for the
// zoomed pose, which the zoomPose argument tells apart.
aim::FovInputs Ironsights::fovInputs(const Frame& f, bool zoomPose) const {
    aim::FovInputs in;
    const krelRigidBodyWalker& walker = *f.walker;
    in.moving = f.moving;
    in.sprintPose = f.sprintPose;
    in.sprintCancelled = walker.cancelSprint;
    in.reloadBlocksSprint = reloading;
    in.prone = f.prone;
    in.strafeOnlyForwardSprint = walker.forwardSprintOnly && walker.inputY == 0.0f && walker.inputX != 0.0f;
    in.zoomPose = zoomPose;
    in.deadzoneAiming = f.dzAiming;
    in.sniper = PlayerPref::CurrentWeaponName == "Sniper";
    in.sharedFov = static_cast<float>(PlayerPref::Fov);
    if (f.weapon) {
        in.zoomFOV = f.weapon->zoomFOV;
        in.zoomFOVDz = f.weapon->zoomFOVDz;
    }
    in.defaultFov = defaultFov;
    in.sprintFov = sprintFov;
    return in;
}

aim::ZoomPoseInputs Ironsights::zoomPoseInputs(const Frame& f) const {
    aim::ZoomPoseInputs in;
    const WeaponBehavior* w = f.weapon;
    if (!w) return in;
    in.zoomed = f.zoomed;
    in.canBackstab = f.player->canBackstab;
    in.shooting = w->shooting;
    in.hitPoints = f.player->hitPoints;
    in.now = f.now;
    // With a switch at 10 and a readyTime of 0.5 the weapon is ready from 10.5; without
    // PlayerWeapons the switch time counts as 0.
    in.readyAt = (f.weapons ? f.weapons->switchTime : 0.0f) + w->readyTime;
    in.reloading = reloading;
    // Without clips or a state of that name sprintClipTime keeps its default.
    if (const engine::ClipPlayer* clips = w->AnimationComponent.get())
        if (const engine::ClipState* clip = clips->state(w->PistolSprintAnim ? "PistolSprinting" : "RifleSprinting"))
            in.sprintClipTime = static_cast<float>(clip->normalizedTime());
    in.slot = f.weapons ? f.weapons->currentWeapon : w->weaponNumber;
    in.zoomIsBlock = w->zoomIsBlock;
    in.shootFromBlock = w->shootFromBlock;
    in.lastSwingTime = w->shootStartTime;
    in.fireRate = w->fireRate;
    // A weapon not loaded shell by shell passes at once. Otherwise the last step must be over:
    // started at 20 and lasting 0.5, it is done after 20.5.
    in.shellClosingDone = !w->loadsShellByShell() || f.now > w->reloadLastStartTime + w->reloadLastTime;
    return in;
}

CameraBobPreset Ironsights::stancePreset(const Frame& f) const {
    // In the air the amplitudes go to zero while the speed stays, so the camera bob fades and does
    // not stop dead; swimming counts as supported.
    if (!f.grounded && !f.swimming) return {0, 0, 0, 0, 0, WalkBobSpeed};
    if (f.sprinting && f.moving)
        return {SprintHorizontalBobAmount, SprintVerticalBobAmount, SprintBobPitchAmount,
                SprintBobRollAmount,       SprintBobYawAmount,      SprintBobSpeed};
    if (f.prone)
        return {ProneHorizontalBobAmount, ProneVerticalBobAmount, ProneBobPitchAmount,
                ProneBobRollAmount,       ProneBobYawAmount,      ProneBobSpeed};
    if (f.crouched)
        return {CrouchHorizontalBobAmount, CrouchVerticalBobAmount, CrouchBobPitchAmount,
                CrouchBobRollAmount,       CrouchBobYawAmount,      CrouchBobSpeed};
    return {WalkHorizontalBobAmount, WalkVerticalBobAmount, WalkBobPitchAmount,
            WalkBobRollAmount,       WalkBobYawAmount,      WalkBobSpeed};
}

// The camera bobs take the stance's amplitudes gradually and its speed at once.
void Ironsights::updateCameraBobs(const Frame& f, const CameraBobPreset& target, float rate) {
    const float step = rate * f.smoothDt;
    const float swimFactor = f.swimming ? 0.5f : 1.0f;
    if (HorizontalBob* h = f.hbob) {
        h->bobbingAmount = engine::moveTowards(h->bobbingAmount, target.horizontal, step);
        // Half the vertical speed: a preset speed of 10 gives 5 sideways and 10 vertically, and
        // swimming halves both to 2.5 and 5.
        h->bobbingSpeed = target.speed * 0.5f * swimFactor;
    }
    if (VerticalBob* v = f.vbob) {
        v->bobbingAmount = engine::moveTowards(v->bobbingAmount, target.vertical, step);
        v->pitchingAmount = engine::moveTowards(v->pitchingAmount, target.pitch, step);
        v->rollingAmount = engine::moveTowards(v->rollingAmount, target.roll, step);
        v->yawingAmount = engine::moveTowards(v->yawingAmount, target.yaw, step);
        v->bobbingSpeed = target.speed * swimFactor;
    }
}

// Sets the timers back together so that the sideways and vertical waves start the new pose in
// step.
void Ironsights::resetBobPhases() {
    if (VerticalBob* v = VerticalBobComponent.get()) v->timer = v->timerRoll = 0;
    if (HorizontalBob* h = HorizontalBobComponent.get()) h->timer = 0;
}

void Ironsights::playSightsSound(const engine::AudioClipRef& clip, const Frame& f) const {
    if (!PlayerPref::IsSoundOn || !clip) return;
    engine::AudioSource* source = f.player->otherfx.get();
    if (!source) return;
    // The pitch follows the time scale, so in slow motion the sound is lower and slower.
    source->pitch = f.timeScale;
    source->playOneShot(clip, 1.0f);
}

// 11. Place the drawn weapon, and tilt it about the pivot with the pivot's bob clip.
void Ironsights::placeWeapon(const Frame& f) {
    engine::SceneObject* weaponObj = gun.get();
    if (!weaponObj || !f.weapon || f.weapon->unarmed || f.sinceLoad < kLevelSettleTime) return;
    engine::Transform& t = weaponObj->transform();
    // Follow position, bob and recoil are eased separately and meet here. The position is set
    // before the tilt, which turns the weapon about the pivot and so moves it again.
    t.setLocalPosition({newPos.x + bobPos.x, newPos.y + bobPos.y, newPos.z + zPosRec});
    if (!f.pivot) return;
    engine::Transform& pivotT = f.pivot->object().transform();
    const engine::Vec3 rest = pivotT.localPosition();
    // Drifts back to the origin by 0.005 a second, so an offset of 0.01 takes 2 s.
    pivotT.setLocalPosition(engine::moveTowards(rest, {}, 0.005f * f.smoothDt));
    const WeaponBehavior& w = *f.weapon;
    // Mouse movement tilts the weapon fully at the hip, by half in dead-zone aiming and not at all
    // at the sights, where the clip's offset alone remains.
    const float pivotBobAmt = !zoomPose_ ? w.pivotBob : f.dzAiming ? w.pivotBob * 0.5f : 0.0f;
    const float target = f.pivot->animOffsetTarg.x - f.pivot->mouseOffsetTarg.x * pivotBobAmt;
    pivotAngle_ = engine::smoothDamp(pivotAngle_, target, pivotAngleVelocity_, bobDampSpeed, engine::kNoSpeedLimit,
                                     f.smoothDt);
    const engine::SceneObject* point = f.pivot->pivot.get();
    const engine::Transform& pointT = point ? point->transform() : pivotT;
    aim::rotateAround(t, pointT.position(), pointT.right(), pivotAngle_);
}

}  // namespace game
