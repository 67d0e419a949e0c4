// The weapon model's own motion: third-person hide, pose smoothing, the roll, shading.
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "game/player/camera_control.h"
#include "game/player/horizontal_bob.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/weapons/aim_pose.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_pivot.h"

namespace game {

namespace {

// Small rather than zero, since a zero scale has no inverse and positions could not be converted
// back into the mesh's space.
constexpr float kHiddenScale = 0.001f;
// How far the shade test looks toward the sun: past this, nothing shades the weapon.
constexpr float kShadeRayLength = 200.0f;
constexpr std::string_view kColor = "_Color";

}  // namespace

// Shrinks the mesh in third person and restores it in first person. thirdPersonHidden_ lets each
// branch run once per change of view. Without it, the second hidden frame would save 0.001 as the
// initial scale and the weapon would stay tiny.
void WeaponBehavior::updateThirdPersonScale() {
    engine::SceneObject* mesh = weaponMesh.get();
    const CameraControl* control = CameraControlComponent.get();
    if (!mesh || !control) return;
    engine::Transform& t = mesh->transform();
    if (control->thirdPersonActive && !thirdPersonHidden_) {
        initialWeaponMeshScale = t.localScale();
        t.setLocalScale({kHiddenScale, kHiddenScale, kHiddenScale});
        thirdPersonHidden_ = true;
    } else if (!control->thirdPersonActive && thirdPersonHidden_) {
        t.setLocalScale(initialWeaponMeshScale);
        thirdPersonHidden_ = false;
    }
}

// Eases the weapon's angles toward gunAnglesTarget, with the pivot's animOffsetTarg.y added to the
// yaw; the z of the same offset goes into updateRoll. poseVelocity_ carries the motion from frame
// to frame, so a new target bends the movement instead of restarting it.
void WeaponBehavior::updatePoseSmoothing() {
    if (unarmed) return;
    const float smoothDt = world().clock().smoothDeltaTime();
    if (smoothDt <= 0.0f) return;
    const WeaponPivot* pivot = WeaponPivotComponent.get();
    const float clipYaw = pivot ? pivot->animOffsetTarg.y : 0.0f;
    const engine::Vec3 target{gunAnglesTarget.x, gunAnglesTarget.y + clipYaw, gunAnglesTarget.z};
    poseAngles_ = engine::smoothDamp(poseAngles_, target, poseVelocity_, 0.14f, engine::kNoSpeedLimit, smoothDt);
    object().transform().setLocalEulerAngles(poseAngles_);
}

// Works in three steps: take off last frame's roll, advance the angle rollRot, then turn the mesh
// by the whole of it. On a frame with no elapsed time it returns before the first step, so a
// paused weapon keeps its rolled pose.
void WeaponBehavior::updateRoll() {
    engine::SceneObject* mesh = weaponMesh.get();
    const krelplayer* player = FPSPlayerComponent.get();
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    const Ironsights* sights = IronsightsComponent.get();
    const engine::Clock& clock = world().clock();
    const float dt = clock.deltaTime();
    const float smoothDt = clock.smoothDeltaTime();
    if (!mesh || !player || !walker || !sights || dt <= 0.0f || smoothDt <= 0.0f) return;
    engine::Transform& t = mesh->transform();
    // Each frame rolls from the unrolled pose, so the roll never builds up.
    if (meshRolled_) {
        t.setLocalPosition(meshBasePos_);
        t.setLocalRotation(meshBaseRot_);
        meshRolled_ = false;
    }
    // Comes after the restore, so switching the roll off or entering dead-zone aim leaves the mesh
    // unrolled. rollRot keeps its value and the roll resumes from there.
    if (!doWeaponRoll || player->dzAiming) return;

    const float time = static_cast<float>(clock.time());
    const bool zoomed = player->zoomed;
    const bool gun = !isMelee() && !unarmed;
    // Sprinting while moving wins over zoom. A zoomed melee weapon, or a gun zoomed during a
    // reload, falls through to the walking amount.
    const float rollBobAmt = walker->sprintActive && walker->moving ? sprintRollBob
                             : zoomed && gun && !reloading()     ? zoomRollBob
                                                                 : walkRollBob;
    const float rollSmoothSpeedAmt = zoomed && isMelee() ? 0.2f : rollSmoothSpeed;
    const bool blocking = zoomed && zoomIsBlock;
    float weapRollAmt = 0;
    // The target roll stays 0 until fireRate has passed since the last shot: with a shot at 10 s
    // and a rate of 0.5, the backstab or block roll can return at 10.5 s. Backstab wins over
    // block.
    if (time >= shootStartTime + fireRate) weapRollAmt = player->canBackstab ? backstabRoll : blocking ? blockRoll : 0.0f;
    // At a step of 0.02 s this closes 0.14 of the gap to the strafe input. The clamp keeps a long
    // frame from overshooting it.
    smoothedStrafe_ = engine::lerp(smoothedStrafe_, walker->inputX, engine::clamp01(7.0f * smoothDt));

    const WeaponPivot* pivot = WeaponPivotComponent.get();
    const HorizontalBob* hbob = sights->HorizontalBobComponent.get();
    const float pivotRoll = pivot ? pivot->animOffsetTarg.z : 0.0f;
    const float bobPhase = hbob ? hbob->translateChange : 0.0f;
    const float neutralTerm = (weapRollAmt - rollRot) * rollSmoothSpeedAmt;
    float drive = neutralTerm;
    // Zoomed without blocking, sway, strafe and bob drop out and just the pull toward the target
    // roll remains, while the mesh slides home at 0.05 units a second.
    if (zoomed && !blocking) {
        t.setLocalPosition(engine::moveTowards(t.localPosition(), weaponMeshInitalPos, 0.05f * smoothDt));
    } else {
        drive += sights->side * rollSwayAmt + pivotRoll - strafeRoll * smoothedStrafe_ - 2.5f * rollBobAmt * bobPhase;
    }
    // The factor 60 * dt is 1 at 60 frames a second. With a smoothing of 0.2, a gun 10 degrees off
    // its target then turns 2 degrees in that frame.
    rollRot += 60.0f * dt * drive;

    const engine::SceneObject* axisObj = shotOrigin ? shotOrigin.get() : muzzleFlash.get();
    // Saved after the slide above and before the turn below, so the next frame undoes the roll but
    // keeps the slide. Position is saved too, because turning about an axis away from the mesh's
    // own origin also moves it.
    meshBasePos_ = t.localPosition();
    meshBaseRot_ = t.localRotation();
    meshRolled_ = true;
    if (!axisObj) return;
    aim::rotateAround(t, axisObj->transform().position(), axisObj->transform().forward(), rollRot);
}

// Decides whether the weapon is in shade, then blends its materials toward the matching tint. With
// shading off or no sun, shaded is cleared and the colours fade back to their own.
void WeaponBehavior::updateShading() {
    const engine::Clock& clock = world().clock();
    const float time = static_cast<float>(clock.time());
    // The scene's sun, found once when the holder names none.
    if (!sunLightObj && shadeWeapon)
        if (engine::Light* found = engine::Light::firstActiveDirectional(world())) sunLightObj = &found->object();
    const engine::SceneObject* sunObj = sunLightObj.get();
    const engine::Light* sun = sunObj ? sunObj->getComponent<engine::Light>() : nullptr;
    const bool shading = shadeWeapon && sun;
    if (!shading) {
        shaded = false;
    } else if (!manualShadingMode && time >= lastShadeCheck_ + updateInterval) {
        // Stamped before the lookups, so a missing camera or physics world also waits out the
        // interval, and shaded keeps its last answer.
        lastShadeCheck_ = time;
        const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
        if (const engine::Camera* cam = engine::Camera::main(world()); physics && cam) {
            // A sun has a direction, not a place: look back along its light.
            const engine::Vec3 from = cam->object().transform().position() - engine::Vec3{0, 0.25f, 0};
            const engine::Vec3 towardSun = -sun->object().transform().forward();
            shaded = physics->raycast(from, towardSun, kShadeRayLength, bulletMask).has_value();
        }
    }
    // The tint multiplies each material's own colour, which stands for the model's texture: white
    // leaves the model as it was made.
    if (shadedBaseColors_.size() != shadedMaterials_.size()) {
        // Must run before the blend below first writes a colour, or a tinted colour would be taken
        // as the base.
        shadedBaseColors_.clear();
        for (const engine::Material* material : shadedMaterials_) shadedBaseColors_.push_back(material->getColor(kColor));
    }
    const PlayerWeapons* holder = PlayerWeaponsComponent.get();
    // The holder's shade colour takes precedence; the weapon's own serves when there is no holder.
    const engine::Color tint = shading && shaded ? (holder ? holder->shadeColor : shadeColor) : engine::Color::white;
    const float blend = engine::clamp01(5.0f * clock.smoothDeltaTime());
    for (std::size_t i = 0; i < shadedMaterials_.size(); ++i) {
        engine::Material& material = *shadedMaterials_[i];
        engine::Color target = shadedBaseColors_[i] * tint;
        // Alpha comes from the base colour, so the tint's alpha cannot make the weapon
        // transparent.
        target.a = shadedBaseColors_[i].a;
        material.setColor(kColor, engine::lerp(material.getColor(kColor), target, blend));
    }
}

}  // namespace game
