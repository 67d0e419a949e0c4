/*
 * Turns the camera's rotation into weapon sway. Each update compares the camera's angles with
 * smoothed reference angles, turns the difference into a sideways and a vertical offset, clamps
 * both to limits for the stance and writes them to the Ironsights component, which adds them to
 * the weapon's position later in the frame. The same differences, the bob phase and the shot kick
 * make up this object's own local rotation. The references are updated after they have been read,
 * because smoothing them first would shrink the measured turn.
 */
#include "game/weapons/gun_sway.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "game/player/camera_control.h"
#include "game/player/horizontal_bob.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/smooth_mouse_look.h"
#include "game/player/vertical_bob.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_pivot.h"

namespace game {

void GunSway::describe(engine::TypeBuilder<GunSway>& t) {
    t.field("dampSpeed", &GunSway::dampSpeed)
        .field("swingAmt", &GunSway::swingAmt)
        .field("swingSpeed", &GunSway::swingSpeed)
        .field("gunBobRoll", &GunSway::gunBobRoll)
        .field("gunBobYaw", &GunSway::gunBobYaw)
        .field("swayAmount", &GunSway::swayAmount)
        .field("rollSwayAmount", &GunSway::rollSwayAmount)
        .field("walkBobYawAmount", &GunSway::walkBobYawAmount)
        .field("walkBobRollAmount", &GunSway::walkBobRollAmount)
        .field("sprintBobYawAmount", &GunSway::sprintBobYawAmount)
        .field("sprintBobRollAmount", &GunSway::sprintBobRollAmount)
        .field("dzAiming", &GunSway::dzAiming)
        .field("localSide", &GunSway::localSide)
        .field("localRaise", &GunSway::localRaise)
        .field("zDamp", &GunSway::zDamp)
        .field("cameraObj", &GunSway::cameraObj)
        .field("PlayerWeaponsComponent", &GunSway::PlayerWeaponsComponent)
        .field("FPSPlayerComponent", &GunSway::FPSPlayerComponent)
        .field("FPSWalkerComponent", &GunSway::FPSWalkerComponent)
        .field("InputComponent", &GunSway::InputComponent)
        .field("MouseLookComponent", &GunSway::MouseLookComponent)
        .field("IronsightsComponent", &GunSway::IronsightsComponent)
        .order(15);  // after the holder, before the weapons and the sights that read the sway
}

namespace {

// How far the weapon may swing, and how fast it rolls, for the stance.
struct SwingLimits {
    // side and raise are the largest offsets in local position; roll is degrees of roll per degree
    // per second of yaw.
    float side, raise, roll;
};

// Critically damped smoothing of an angle, the short way round.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // From 350 to a target of 10 the difference is 20, so the smoothing heads for 370 and does not
    // swing back through 180. The stored angle may pass 360; the differences taken from it are
    // wrapped.
    const float unwrapped = current + engine::deltaAngle(current, target);
    return engine::smoothDamp(current, unwrapped, velocity, smoothTime, engine::kNoSpeedLimit, dt);
}

}  // namespace

// Fills in references that are still empty, going from the main camera to its parent and, through
// CameraControl, to the player. The reference angles start at the camera's present angles, so the
// first update does not see a turn from zero.
void GunSway::onStart() {
    if (engine::Camera* main = engine::Camera::main(world())) {
        if (!cameraObj) cameraObj = &main->object();
        if (!MouseLookComponent)
            if (engine::SceneObject* rig = main->object().parent()) MouseLookComponent = rig->getComponent<SmoothMouseLook>();
        if (const CameraControl* control = main->object().getComponent<CameraControl>(); control && control->playerObj) {
            engine::SceneObject& player = *control->playerObj;
            if (!FPSPlayerComponent) FPSPlayerComponent = player.getComponent<krelplayer>();
            if (!FPSWalkerComponent) FPSWalkerComponent = player.getComponent<krelRigidBodyWalker>();
            if (!InputComponent) InputComponent = player.getComponent<InputControl>();
            if (!IronsightsComponent) IronsightsComponent = player.getComponent<Ironsights>();
        }
    }
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = object().getComponentInParent<PlayerWeapons>();
    if (cameraObj) {
        const engine::Vec3 angles = cameraObj->transform().eulerAngles();
        refPitch_ = angles.x;
        refYaw_ = angles.y;
        refRoll_ = angles.z;
    }
}

void GunSway::onUpdate() {
    const engine::Clock& clock = world().clock();
    const float dt = clock.deltaTime();
    // Paused: the sway is measured per second of game time, so there is nothing to measure.
    if (dt <= 0.0f || clock.timeScale() <= 0.0f) return;
    Ironsights* sights = IronsightsComponent.get();
    const krelplayer* player = FPSPlayerComponent.get();
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (!sights || !player || !walker || !cameraObj) return;
    const WeaponBehavior* weapon = sights->WeaponBehaviorComponent.get();
    const float now = static_cast<float>(clock.time());
    dzAiming = player->dzAiming;

    const bool zoomed = player->zoomed;
    const bool sprinting = walker->sprintActive && walker->moving;
    const float sway = zoomed ? swayAmount * 0.5f : swayAmount;
    const float unzoomed = weapon ? weapon->swayAmountUnzoomed : 1.0f;
    const float zoomedAmt = weapon ? weapon->swayAmountZoomed : 1.0f;
    // Zooming halves swayAmount first: with all amounts at 1 the side limit is 0.035 at the hip,
    // 0.025 * 0.5 = 0.0125 zoomed and 0.02 sprinting. Zoomed wins over sprinting.
    SwingLimits limits{0.035f * sway * unzoomed, 0.00015f * sway * unzoomed, rollSwayAmount * 0.025f * sway * unzoomed};
    if (zoomed) limits = {0.025f * sway * zoomedAmt, 0.0001f * sway * zoomedAmt, 0.075f};
    else if (sprinting) limits = {0.02f * sway * unzoomed, 0.000025f * sway * unzoomed, 0.0f};

    const float yawTarget = sprinting ? 12.0f * sprintBobYawAmount : -16.0f * walkBobYawAmount;
    const float rollTarget = sprinting ? 15.0f * sprintBobRollAmount : 15.0f * walkBobRollAmount;
    // At 60 units per second, a yaw going from -16 walking to 12 sprinting takes 28 / 60, about
    // 0.47 s, so a change of stance does not jump.
    gunBobYaw = engine::moveTowards(gunBobYaw, yawTarget, 60.0f * dt);
    gunBobRoll = engine::moveTowards(gunBobRoll, rollTarget, 60.0f * dt);

    const engine::Vec3 angles = cameraObj->transform().eulerAngles();
    const float yawChange = engine::deltaAngle(refYaw_, angles.y);
    const float pitchChange = engine::deltaAngle(refPitch_, angles.x);
    const float rollChange = engine::deltaAngle(refRoll_, angles.z);
    // A view snapped by a script move is not a turn the weapon should lag behind.
    const SmoothMouseLook* look = MouseLookComponent.get();
    // The wait shrinks with the time scale: at half speed it is 0.1 s of game time.
    const bool lookSettled = !look || now >= look->playerMovedTime + 0.2f * clock.timeScale();
    const InputControl* input = InputComponent.get();
    if (dzAiming) {
        localSide = input ? input->lookX * -0.002f : 0.0f;
        localRaise = input ? input->lookY * -0.002f : 0.0f;
    } else if (lookSettled) {
        // Against the turn: the weapon lags behind the view.
        localSide = -yawChange * swingSpeed / dt;
        localRaise = pitchChange * swingSpeed / dt;
    } else {
        localSide = localRaise = 0;
    }
    // With swingSpeed 9 and a limit of 0.035, about 0.004 degrees per second already reaches the
    // clamp, so in a real turn the limits set the size of the sway. The unclamped values stay in
    // localSide and localRaise.
    sights->side = std::clamp(localSide, -limits.side, limits.side);
    sights->raise = std::clamp(localRaise, -limits.raise, limits.raise);

    const float blend = engine::clamp01(5.0f * dt);
    const float yawRate = lookSettled ? yawChange / dt : 0.0f;
    // At the hip, with amounts of 1, a yaw rate of 40 degrees per second rolls the weapon toward
    // -1 degree.
    swayRoll_ = engine::lerp(swayRoll_, rollChange * 3.0f - yawRate * limits.roll, blend);
    swayPitch_ = engine::lerp(swayPitch_, lookSettled ? pitchChange * 3.0f : 0.0f, blend);
    refYaw_ = smoothDampAngle(refYaw_, angles.y, refYawVelocity_, dampSpeed, dt);
    refPitch_ = smoothDampAngle(refPitch_, angles.x, refPitchVelocity_, 0.075f, dt);
    refRoll_ = smoothDampAngle(refRoll_, angles.z, refRollVelocity_, 0.075f, dt);

    const float kick = weapon && weapon->shooting ? weapon->randZkick : 0.0f;
    zDamp = engine::lerp(zDamp, kick, blend);

    const HorizontalBob* hbob = sights->HorizontalBobComponent.get();
    const float bobPhase = hbob ? hbob->translateChange : 0.0f;
    // The rotation is set afresh from its parts, so nothing adds up from frame to frame; without a
    // HorizontalBob the phase is 0 and the bob parts drop out.
    object().transform().setLocalEulerAngles(
        {swayPitch_, gunBobYaw * bobPhase, swayRoll_ + gunBobRoll * bobPhase + zDamp});
}

}  // namespace game
