// Readiness and handling: the sprint gate and pose, the empty click, throw-by-release, the
// off-hand bash, the flashlight and the ammunition display.
#include <algorithm>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/missions/gp_manager.h"
#include "game/player/ammo_text.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/smooth_mouse_look.h"
#include "game/state/player_pref.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace game {

namespace {
constexpr float kFade = 0.35f;
constexpr float kSprintClipLimit = 0.35f;  // past this the sprint pose is too far in to fire or click
constexpr float kClimbLowerGun = -0.4f, kClimbLowerMelee = -1.4f;
constexpr float kMaxFallForSprintPose = 0.75f;
constexpr float kAudioClockSampleInterval = 2.0f;
constexpr float kSteepDownPitch = -70.0f;
constexpr int kAmmoWidgetOfTheView = 1;  // the widget under the heads-up instance that the view shows
constexpr int kMeleeAmmoShown = 5;

// A missing input reads as not held. Passing the flag as a member pointer lets the same null check
// serve fireHold and grenadeHold alike.
bool held(const engine::Ref<InputControl>& input, bool InputControl::*flag) {
    const InputControl* in = input.get();
    return in && in->*flag;
}
}  // namespace

// ---- The sprint gate.

bool WeaponBehavior::inSprintPose() const {
    // The walker is dereferenced without a check, so a caller must have tested it first, as
    // updateSprintGate does. A missing player merely counts as not zoomed.
    const krelRigidBodyWalker& walker = *FPSWalkerComponent;
    const krelplayer* player = FPSPlayerComponent.get();
    const bool fireHeld = held(InputComponent, &InputControl::fireHold);
    // With forwardSprintOnly set, strafing alone does not count while standing: inputX = 1 with
    // inputY = 0 gives false. Prone, the same input gives true through the last clause, so
    // crawling sideways still lowers the weapon.
    const bool movingForPose = (walker.forwardSprintOnly && walker.inputY != 0) ||
                               (!walker.forwardSprintOnly && walker.moving) || (walker.inputX != 0 && walker.prone);
    // Prone stands in for sprinting here, so crawling takes the pose without sprintActive. Held
    // fire breaks the pose for a standing player but not for a prone one, and zoom breaks it for
    // guns but not for melee weapons.
    return (walker.sprintActive || walker.prone) && (!reloading() || walker.sprintReload) && !walker.crouched &&
           !(player && player->zoomed && !isMelee()) && !walker.cancelSprint && (walker.grounded || !walker.jumping) &&
           walker.fallingDistance <= kMaxFallForSprintPose && (!fireHeld || walker.prone) && movingForPose;
}

// Decides canShoot for the frame. onUpdate must call it before updateEmptyClick and
// updateSprintPose, since both read canShoot and would otherwise act on the previous frame's
// answer.
void WeaponBehavior::updateSprintGate() {
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (!walker) return;
    PlayerWeapons* holder = PlayerWeaponsComponent.get();
    Ironsights* sights = IronsightsComponent.get();
    auto ready = [this](bool clearSprintReload) {
        // recoveryTime is stamped on the change from lowered to ready, not on later ready frames,
        // so it keeps the moment the weapon came back up. Both ways of lowering the weapon clear
        // sprintState to arm this stamp.
        if (!sprintState) {
            recoveryTime = now();
            sprintState = true;
        }
        if (clearSprintReload) sprintReloadState = false;
        canShoot = true;
    };
    if (walker->hideWeapon) {
        pullAnimState = false;
        fireHoldTimer = 0;
        fireOnReleaseState = false;
        // While this flag is up, updateThrowByRelease returns at once, so a hidden weapon can
        // neither start nor finish a throw.
        hideAnimState = true;
        // A pull cut short by hiding releases the holder's throw, or every switch would stay refused.
        if (holder && (holder->pullGrenadeState || holder->offhandThrowActive)) {
            holder->pullGrenadeState = false;
            holder->offhandThrowActive = false;
        }
        // A climb blocks shooting, while a weapon hidden for another reason stays ready
        // underneath. The latter passes false, which leaves sprintReloadState as it was.
        if (walker->lowerGunForClimb) {
            if (sights) sights->climbMove = isMelee() ? kClimbLowerMelee : kClimbLowerGun;
            canShoot = false;
            sprintState = false;
        } else {
            ready(false);
        }
        return;
    }
    if (hideAnimState && !(holder && holder->offhandThrowActive) && WeaponAnimationComponent) hideAnimState = false;
    if (sights) sights->climbMove = 0;
    if (inSprintPose()) {
        sprintState = false;
        canShoot = false;
        return;
    }
    ready(true);
}

// ---- The sprint pose clip.

float WeaponBehavior::sprintClipTime() const {
    // A weapon without the sprint clip gets 0, which is below kSprintClipLimit, so the missing
    // clip does not block the empty click.
    const engine::ClipState* clip = clipState(AnimationComponent.get(), sprintClipName());
    return clip ? static_cast<float>(clip->normalizedTime()) : 0.0f;
}

// One clip serves both directions: positive speed takes the weapon into the pose, negative speed
// brings it out. sprintAnimState remembers which way was started last, so the fade and the
// sprintSwitchTime stamp happen once per change and not on each frame.
void WeaponBehavior::updateSprintPose() {
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (!walker) return;
    PlayerWeapons* holder = PlayerWeaponsComponent.get();
    engine::ClipPlayer* clips = AnimationComponent.get();
    engine::ClipState* clip = clipState(clips, sprintClipName());
    const float speed = PistolSprintAnim ? 4.0f : 2.0f;
    // canShoot being false is not enough, as a climb clears it too; the other terms rule out a
    // hidden, crouched, reloading or standing-still player. The height term also waits for the
    // body to be back at standing height, unless proneRisen is still false.
    const bool pose = !canShoot && !walker->hideWeapon && !walker->crouched &&
                      (walker->midPos >= walker->standingCamHeight || !walker->proneRisen) && !reloading() &&
                      !walker->cancelSprint && walker->moving;
    if (pose) {
        if (sprintAnimState) return;
        if (holder) holder->sprintSwitchTime = now();
        if (clip) {
            // Time may have run below 0 while the clip played backwards. Starting from -0.3, it
            // would have to play 0.3 of its length before the pose began to move.
            if (clip->normalizedTime() < 0) clip->setNormalizedTime(0);
            clip->speed = speed;
            clips->crossFade(sprintClipName(), kFade);
        }
        sprintAnimState = true;
        if (holder && holder->switching && reloading())
            if (engine::ClipPlayer* mesh = WeaponAnimationComponent.get(); mesh && mesh->hasClip("Reload"))
                mesh->crossFade("Reload", kFade);
        return;
    }
    if (!sprintAnimState) return;
    if (holder) holder->sprintSwitchTime = now();
    if (clip) {
        // The mirror of the clamp above: from 1.3 the way back would first spend 0.3 of the clip's
        // length above its end.
        if (clip->normalizedTime() > 1) clip->setNormalizedTime(1);
        clip->speed = -speed;
        clips->crossFade(sprintClipName(), kFade);
    }
    sprintAnimState = false;
}

// ---- The empty click.

void WeaponBehavior::updateEmptyClick() {
    if (!held(InputComponent, &InputControl::fireHold)) {
        waterFireState = false;
        // Letting go of fire re-arms the click, and playing it disarms it, so holding the trigger
        // on an empty gun clicks once per press.
        cantFireState = true;
        // The audio clock is sampled at most once per interval and not while fire is held.
        // oldTimeChecked is in game time and oldTime in audio time, so the two must not be
        // compared with each other.
        if (now() - oldTimeChecked > kAudioClockSampleInterval) {
            if (const engine::AudioSystem* audio = engine::AudioSystem::of(world())) oldTime = audio->time();
            oldTimeChecked = now();
        }
        return;
    }
    // Both the magazine and the reserve must be empty. A weapon with meleeIfNoAmmo stays silent
    // here because updateOffhandBash turns the same press into a bash.
    if (canShoot && cantFireState && bulletsLeft < 1 && doReload && ammo < 1 && !meleeIfNoAmmo &&
        sprintClipTime() < kSprintClipLimit) {
        playOnce(firefx.get(), noammoSnd);
        shooting = false;
        cantFireState = false;
    }
}

// ---- Throw-by-release.

bool WeaponBehavior::isHolderGrenade() const {
    const PlayerWeapons* holder = PlayerWeaponsComponent.get();
    return holder && (holder->GrenadeWeaponBehaviorComponent.get() == this || holder->weaponAt(holder->grenadeWeapon) == this);
}

// Runs a throw in three stages over several frames: holding starts the pull, letting go starts the
// throw clip, and once releaseTime has passed doReleaseFire is raised. onUpdate calls
// updateFireInput after this, so the flag is already up in the same frame.
void WeaponBehavior::updateThrowByRelease() {
    if (!fireOnRelease || ammo <= 0 || meleeActive || hideAnimState) return;
    PlayerWeapons* holder = PlayerWeaponsComponent.get();
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    if ((holder && holder->displayingGrenade) || (walker && (walker->holdingObject || walker->hideWeapon))) return;
    engine::ClipPlayer* mesh = WeaponAnimationComponent.get();
    engine::ClipPlayer* camera = CameraAnimationComponent.get();
    const bool offhand = holder && holder->offhandThrowActive;
    const bool holderGrenade = isHolderGrenade();
    const bool grenadePull = holderGrenade && holder->pullGrenadeState;
    // During an off-hand throw the fire button is ignored, and the holder's pullGrenadeState plays
    // the part of the held button. grenadePull being true also proves that holder is not null,
    // which the unchecked write further down relies on.
    const bool holding = (held(InputComponent, &InputControl::fireHold) && !offhand) || grenadePull;
    const float t = now();

    if (holding && t - shootStartTime > fireRate && t > releaseTimer + releaseTime) {
        // Cooking: the hold counts up to maxHoldTime; a setting of zero or less cooks nothing.
        if (maxHoldTime > 0 && fireHoldTimer < maxHoldTime) {
            fireHoldTimer += world().clock().deltaTime();
            // The last step can overshoot, hence the cap. With maxHoldTime 2 and a timer of 1.99,
            // a 0.02 s frame gives 2.01 / 2 = 1.005, stored as 1.
            fireHoldMult = std::min(fireHoldTimer / maxHoldTime, 1.0f);
        }
        // Both flags must be down, so the pull starts once per throw. releaseAnimState stays up
        // until the throw has gone off, which keeps a renewed hold from restarting the pull
        // midway.
        if (!pullAnimState && !releaseAnimState) {
            if (engine::ClipState* pull = clipState(mesh, "Pull")) {
                pull->layer = 1;
                replayClip(mesh, "Pull", PullAnimSpeed * (offhand ? 1.25f : 1.0f), kFade);
            }
            if (doCamPullAnim1) replayClip(camera, "CameraMeleeSwingRight", CamPullAnim1speed, kFade);
            if (doCamPullAnim2) replayClip(camera, "CameraSwitch", CamPullAnim2speed, 0.1f);
            playOnce(otherfx.get(), pullSnd);
            // The release waits for pullTime counted from here, so a quick tap still shows the
            // whole pull. With pullTime 0.6, a tap of 0.1 s begins its release just after 0.6 s.
            pullTimer = t;
            pullAnimState = releaseAnimState = true;
            fireOnReleaseState = true;
        }
        // holding was worked out before this write, so the release branch is reached on the next
        // frame at the earliest.
        if (grenadePull && !held(InputComponent, &InputControl::grenadeHold)) holder->pullGrenadeState = false;
    } else if (fireOnReleaseState && t > pullTimer + pullTime && t > startTime + readyTimeAmt) {
        pullAnimState = false;
        // Starts the wait between the throw clip and the throw itself. With releaseTime 0.3 and a
        // release at 10.0, doReleaseFire rises on the first frame after 10.3.
        releaseTimer = t;
        // A reload in progress suppresses the throw clip here and doReleaseFire below, yet the
        // state flags still unwind so that the next pull can start.
        if (!(reloading() && doReload)) {
            if (engine::ClipState* fire = clipState(mesh, "Fire")) {
                fire->setTime(0);
                fire->layer = 1;
                replayClip(mesh, "Fire", fireAnimSpeed, 0.15f);
            }
            if (doCamReleaseAnim1) replayClip(camera, "CameraMeleeSwingRight", CamReleaseAnim1speed, kFade);
            if (doCamReleaseAnim2) replayClip(camera, "CameraSwitch", CamReleaseAnim2speed, 0.1f);
        }
        fireOnReleaseState = false;
    }

    if (fireOnReleaseState || t <= releaseTimer + releaseTime || !releaseAnimState) return;
    if (!(reloading() && doReload)) doReleaseFire = true;
    if (engine::AudioSource* other = otherfx.get()) other->stop();
    releaseAnimState = false;
    if (offhand && holderGrenade) holder->grenadeThrownState = true;
}

void WeaponBehavior::CancelWeaponPull() {
    fireOnReleaseState = false;
    pullAnimState = false;
    fireHoldTimer = 0;
}

// ---- The off-hand bash.

void WeaponBehavior::updateOffhandBash() {
    const float t = now();
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    const InputControl* input = InputComponent.get();
    const SmoothMouseLook* look = MouseLookComponent.get();
    // A pitch of -75 refuses the bash unless allowDownwardMelee is set; -60 allows it. Without a
    // mouse look there is no limit.
    const bool lookAllows = !look || look->inputY > kSteepDownPitch || allowDownwardMelee;
    if (offhandMeleeAttack && input && !(walker && walker->holdingObject) && lookAllows) {
        const bool emptyGunFire =
            meleeIfNoAmmo && !isMelee() && ammo == 0 && bulletsLeft == 0 && input->firePress;
        const PlayerWeapons* holder = PlayerWeaponsComponent.get();
        // fireHoldMult must be 0 so that a bash cannot interrupt a throw being cooked. The
        // startTime term holds it back until the weapon has finished being drawn.
        const bool start = (input->meleePress || emptyGunFire) && !meleeActive && t - shootStartTime > fireRate &&
                           t > lastMeleeTime + meleeAttackTime && !(holder && holder->offhandThrowActive) &&
                           fireHoldMult == 0 && t > startTime + readyTimeAmt &&
                           !(walker && walker->prone && walker->moving) && !burstState;
        if (start) {
            // Must be set before Fire(): HitObject reads it to choose offhandMeleeDamage over the
            // weapon's own damage and to draw a melee impact.
            meleeActive = true;
            lastMeleeTime = t;
            meleeBlendState = true;
            lastFireTime = nextFireTime = 0;
            // The reload is abandoned as a whole: its sequence, its flag and the pending magazine
            // fill go together, as they do in InitializeWeapon. Leaving one behind would let part
            // of the old reload outlive the bash.
            stopSequence("Reload");
            setReloading(false);
            magazineFillPending_ = false;
            if (engine::AudioSource* other = otherfx.get()) {
                other->clip = {};
                other->stop();
            }
            engine::ClipPlayer* camera = CameraAnimationComponent.get();
            if (camera && camera->hasClip("Reload")) camera->rewind("Reload");
            setClipToEnd(WeaponAnimationComponent.get(), "Reload");
            setClipToEnd(WeaponAnimationComponent.get(), "Fire");
            for (std::string_view clip : {"CameraReloadAK47", "CameraReloadPistol", "CameraReloadMP5"})
                if (camera && camera->hasClip(clip)) camera->rewind(clip);
            Fire();
        }
    }
    // The bash ends on its own time, whatever gated its start.
    if (t > lastMeleeTime + meleeAttackTime) meleeActive = false;
    // When a bash starts above, this runs later in the same call. Putting Ready at its end after
    // the fade begins makes the mesh blend towards the finished pose instead of replaying the
    // draw.
    if (meleeBlendState && loadsShellByShell()) {
        if (engine::ClipPlayer* mesh = WeaponAnimationComponent.get(); mesh && mesh->hasClip("Ready")) {
            mesh->crossFade("Ready", kFade);
            setClipToEnd(mesh, "Ready");
        }
        meleeBlendState = false;
    }
}

// ---- The flashlight.

void WeaponBehavior::setLight(bool on) {
    // The cone, the spot and the point light are each optional. The cone's renderer is switched,
    // not the object, so its other components are left alone.
    if (engine::SceneObject* cone = lightConeMesh.get())
        if (auto* renderer = cone->getComponent<engine::MeshRenderer>()) renderer->setEnabled(on);
    if (engine::Light* light = spot.get()) light->setEnabled(on);
    if (engine::Light* light = point.get()) light->setEnabled(on);
}

void WeaponBehavior::updateFlashlight() {
    if (!useLight) return;
    engine::Light* light = spot.get();
    const engine::SceneObject* base = lightBaseObj.get();
    if (!light || !base) return;
    const engine::Quat facing = base->transform().rotation();
    // The aim is renewed before the button is looked at, so the light follows its base on frames
    // without a press. The half turn is multiplied on the right, which makes it a turn about the
    // base's own vertical axis.
    light->transform().setRotation(flipLightFacing ? facing * engine::Quat::euler({0, 180, 0}) : facing);
    const InputControl* input = InputComponent.get();
    if (!input || !(input->flashlightPress || (useZoomSwitch && input->zoomPress))) return;
    playOnce(otherfx.get(), noammoSnd);
    lightOn = !lightOn;
    setLight(lightOn);
}

// ---- The ammunition display.

void WeaponBehavior::updateAmmoDisplay() {
    // Melee weapons and bare hands show the fixed kMeleeAmmoShown in both fields, whatever their
    // real counts.
    const bool gun = !isMelee() && !unarmed;
    auto show = [&](AmmoText* text) {
        if (!text) return;
        text->ammoGui = gun ? bulletsLeft : kMeleeAmmoShown;
        text->ammoGui2 = gun ? ammo : kMeleeAmmoShown;
        text->horizontalOffsetAmt = text->horizontalOffset;
        text->verticalOffsetAmt = text->verticalOffset;
        // Left untouched for melee, so the widget keeps the value from the last gun shown.
        if (gun) text->showMags = doReload;
        text->refresh();
    };
    show(AmmoText1.get());
    if (AmmoText2.size() > kAmmoWidgetOfTheView) show(AmmoText2[kAmmoWidgetOfTheView].get());
    // Unlike the widgets, these receive the real counts even for a melee weapon. They are written
    // before the manager is called, so whatever it reads from here is current.
    PlayerPref::BulletLeft = bulletsLeft;
    PlayerPref::Ammo = ammo;
    if (GP_manager* manager = Ob_GPmanaer.get()) manager->Ammo();
}

}  // namespace game
