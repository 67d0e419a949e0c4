// The weapon's creation, its drawing (InitializeWeapon) and the order of its frame.
#include <algorithm>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/missions/gp_manager.h"
#include "game/player/ammo_text.h"
#include "game/player/camera_control.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/smooth_mouse_look.h"
#include "game/state/player_pref.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/reload_steps.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_calls.h"
#include "game/weapons/weapon_pivot.h"

namespace game {

namespace {
constexpr int kWaterLayer = 18;
// Sources of the holder: 0 fire, 1 other (reload, draw), 2 the second auto-fire source.
constexpr std::size_t kFireSource = 0, kOtherSource = 1, kSecondAutoFireSource = 2;
constexpr double kLevelSettleTime = 2.0;  // no draw timing or reload in the first seconds of a level
constexpr float kReadyFade = 0.35f;
constexpr float kLookAheadDistance = 20.0f;

// A holder with too few sources yields null instead of reading past the end; the code that uses
// these sources checks for null.
engine::AudioSource* sourceAt(const std::vector<engine::Ref<engine::AudioSource>>& sources, std::size_t i) {
    return i < sources.size() ? sources[i].get() : nullptr;
}
}  // namespace

// ---- Small helpers shared by the weapon's files.

float WeaponBehavior::now() const { return static_cast<float>(world().clock().time()); }

// The reload flag lives in the Ironsights component, not in the weapon. Without that component
// this answers false and setReloading has no effect, so code here cannot rely on the flag
// sticking.
bool WeaponBehavior::reloading() const {
    const Ironsights* sights = IronsightsComponent.get();
    return sights && sights->reloading;
}

void WeaponBehavior::setReloading(bool on) {
    if (Ironsights* sights = IronsightsComponent.get()) sights->reloading = on;
}

bool WeaponBehavior::soundOn() const { return PlayerPref::IsSoundOn; }

void WeaponBehavior::playOnce(engine::AudioSource* source, const engine::AudioClipRef& clip) const {
    if (source && clip && soundOn()) source->playOneShot(clip, 1.0f);
}

engine::ClipState* WeaponBehavior::clipState(engine::ClipPlayer* player, std::string_view name) {
    return player ? player->state(name) : nullptr;
}

// A missing player or clip makes this do nothing, so callers need not check. The rewind comes
// before the fade so that a clip still playing starts over, and the speed stays on the clip state
// until something sets it again.
void WeaponBehavior::replayClip(engine::ClipPlayer* player, std::string_view name, float speed, float fade) {
    engine::ClipState* clip = clipState(player, name);
    if (!clip) return;
    player->rewind(name);
    clip->speed = speed;
    player->crossFade(name, fade);
}

void WeaponBehavior::setClipToEnd(engine::ClipPlayer* player, std::string_view name) {
    // Normalized time runs from 0 to 1 whatever the clip's length, so 1.0 is the end of a short
    // clip and a long one alike.
    if (engine::ClipState* clip = clipState(player, name)) clip->setNormalizedTime(1.0);
}

void WeaponBehavior::setClipSpeed(engine::ClipPlayer* player, std::string_view name, float speed) {
    if (engine::ClipState* clip = clipState(player, name)) clip->speed = speed;
}

std::string_view WeaponBehavior::sprintClipName() const {
    return PistolSprintAnim ? "PistolSprinting" : "RifleSprinting";
}

void WeaponBehavior::resetKickAngles() {
    gunAnglesTarget = {};
    randZkick = 0;
}

// ---- Creation.

void WeaponBehavior::findReferences() {
    // Runs at creation and again at each InitializeWeapon. A lookup guarded by an if keeps the
    // earlier reference when it finds nothing.
    engine::World& w = world();
    myTransform = &transform();
    if (engine::SceneObject* cam = w.find("Main Camera")) {
        mainCamTransform = cam;
        if (auto* control = cam->getComponent<CameraControl>()) {
            CameraControlComponent = control;
            // The camera's own references win over those already held. The search by name and the
            // holder's object further down are fallbacks for when they are still unset.
            if (control->playerObj) playerObj = control->playerObj;
            if (control->weaponObj) weaponObj = control->weaponObj;
        }
        if (auto* clips = cam->getComponent<engine::ClipPlayer>()) CameraAnimationComponent = clips;
    }
    if (!playerObj)
        if (engine::SceneObject* player = w.find("FPS Player")) playerObj = player;
    if (auto* holder = object().getComponentInParent<PlayerWeapons>()) {
        PlayerWeaponsComponent = holder;
        if (!weaponObj) weaponObj = &holder->object();
    }
    // Depends on playerObj, so it must follow both ways of finding it. Without a player, the
    // walker, sights and input are not looked up here.
    if (engine::SceneObject* player = playerObj.get()) {
        if (auto* hub = player->getComponent<krelplayer>()) {
            FPSPlayerComponent = hub;
            MouseLookComponent = hub->MouseLookComponent;
        }
        if (auto* sights = player->getComponent<Ironsights>()) IronsightsComponent = sights;
        if (auto* walker = player->getComponent<krelRigidBodyWalker>()) FPSWalkerComponent = walker;
        if (auto* input = player->getComponent<InputControl>()) InputComponent = input;
        // Used when there is no krelplayer, or when its own mouse look is unset.
        if (!MouseLookComponent) MouseLookComponent = w.findComponent<SmoothMouseLook>();
    }
    if (engine::SceneObject* holder = weaponObj.get())
        if (engine::Component* effects = holder->getComponent(weapon_calls::WeaponEffects))
            WeaponEffectsComponent = effects;
    if (auto* pivot = object().getComponentInParent<WeaponPivot>()) WeaponPivotComponent = pivot;
    if (auto* clips = object().getComponent<engine::ClipPlayer>()) AnimationComponent = clips;
    if (engine::SceneObject* mesh = weaponMesh.get())
        if (auto* clips = mesh->getComponent<engine::ClipPlayer>()) WeaponAnimationComponent = clips;
    // Must come after the walker lookup, from which the capsule is copied.
    if (const krelRigidBodyWalker* walker = FPSWalkerComponent.get()) capsule = walker->capsule;
    // The manager is sought when this preference is on. If it was never found, updateAmmoDisplay
    // skips its call.
    if (PlayerPref::is_apply_chang)
        if (engine::SceneObject* manager = w.find("GP_Manager"))
            if (auto* gp = manager->getComponent<GP_manager>()) Ob_GPmanaer = gp;
}

void WeaponBehavior::setUpAmmoWidgets() {
    // Needs the holder from findReferences, so onCreate calls that first. Without a holder or its
    // widget instance, the weapon has no counters to write to.
    const PlayerWeapons* holder = PlayerWeaponsComponent.get();
    if (!holder || !holder->ammoGuiObjInstance) return;
    ammoGuiObj = holder->ammoGuiObjInstance;
    AmmoText1 = ammoGuiObj->getComponent<AmmoText>();
    // Cleared first so that a second run does not list the widgets twice. The search includes
    // inactive children, which keeps the index of the view's widget independent of what is
    // switched on.
    AmmoText2.clear();
    for (AmmoText* text : ammoGuiObj->getComponentsInChildren<AmmoText>(true)) AmmoText2.emplace_back(text);
    const krelplayer* player = FPSPlayerComponent.get();
    if (!player || player->showAmmo) return;
    // Disables the text and not the widget, so updateAmmoDisplay can go on writing counts into it.
    auto hideText = [](AmmoText* widget) {
        if (!widget) return;
        if (engine::Text* text = widget->guiTextComponent.get()) text->setEnabled(false);
    };
    hideText(AmmoText1.get());
    if (AmmoText2.size() > 1) hideText(AmmoText2[1].get());
}

void WeaponBehavior::onCreate() {
    findReferences();
    if (engine::SceneObject* mesh = weaponMesh.get()) {
        // Recorded before the rest of the setup runs, so these hold the mesh's place and scale as
        // the weapon was created with them.
        weaponMeshInitalPos = mesh->transform().localPosition();
        initialWeaponMeshScale = mesh->transform().localScale();
    }
    setUpAmmoWidgets();

    if (const PlayerWeapons* holder = PlayerWeaponsComponent.get()) {
        firefx = sourceAt(holder->aSources, kFireSource);
        otherfx = sourceAt(holder->aSources, kOtherSource);
        // The first auto-fire source is the fire source itself, so stopping or retuning one
        // affects the other.
        autoFireAsource1 = firefx;
        autoFireAsource2 = sourceAt(holder->aSources, kSecondAutoFireSource);
        shadeColor = holder->shadeColor;
        sunLightObj = holder->sunLightObj;
    }
    if (engine::AudioSource* fire = firefx.get()) fire->clip = fireSnd;
    // The list holds the addresses of the renderers' materials, so it is valid for as long as
    // those renderers live. With ignoreMeshShading set, it stays empty.
    shadedMaterials_.clear();
    if (engine::SceneObject* mesh = weaponMesh.get(); mesh && !ignoreMeshShading)
        for (engine::MeshRenderer* renderer : mesh->getComponentsInChildren<engine::MeshRenderer>(true))
            shadedMaterials_.push_back(&renderer->material);
    updateMuzzleOrigin();

    // Bare hands stop here, so the clamps, masks and clip speeds below are not set up for them.
    if (unarmed) return;
    if (!isMelee()) {
        setUpMuzzle();
        // The inner max keeps the upper bound from falling below 0, which std::clamp does not
        // allow. With bulletsPerClip 30, a stored 40 becomes 30; with -1, any count becomes 0.
        bulletsLeft = std::clamp(bulletsLeft, 0, std::max(0, bulletsPerClip));
    } else {
        bulletsLeft = bulletsPerClip;
    }
    // The projectile count is tested first, so a semi-automatic weapon firing several projectiles
    // gets 2.0 and not 3.5.
    muzzleFlashReduction = projectileCount > 1 ? 2.0f : semiAuto ? 3.5f : 6.5f;
    // The bullet mask without the water layer, for rays that must pass through the surface.
    liquidMask = bulletMask & ~engine::layerBit(kWaterLayer);
    // Lets a weapon act from the start of the clock. At time 0 with fireRate 0.5, 0 - (-1) = 1
    // exceeds the rate, whereas a start value of 0 would hold back the first pull or bash.
    shootStartTime = -1;
    shotSpreadAmt = shotSpread;
    resetKickAngles();
    // Negative speed is the direction that leads out of the sprint pose, so both clips start out
    // towards the ready position. updateSprintPose sets its own speed on the first real change.
    setClipSpeed(AnimationComponent.get(), "RifleSprinting", -1.5f);
    setClipSpeed(AnimationComponent.get(), "PistolSprinting", -1.5f);
    engine::ClipPlayer* mesh = WeaponAnimationComponent.get();
    setClipSpeed(mesh, "Fire", fireAnimSpeed);
    setClipSpeed(mesh, "Ready", readyAnimSpeed);
    setClipSpeed(mesh, "Reload", reloadAnimSpeed);
    initialSilentShots = silentShots;
    ammo = std::clamp(ammo, 0, std::max(0, maxAmmo));
    bulletsToReload = clampBulletsToReload(bulletsToReload, bulletsPerClip);
    if (loadsShellByShell()) setClipSpeed(mesh, "Neutral", 1.5f);
    recoveryTimeAmt = PistolSprintAnim ? 0.2f : 0.4f;
}

// ---- Drawing.

void WeaponBehavior::InitializeWeapon() {
    // References are looked up again at each draw because the scene may have changed since
    // creation.
    findReferences();
    if (const PlayerWeapons* holder = PlayerWeaponsComponent.get()) {
        firefx = sourceAt(holder->aSources, kFireSource);
        otherfx = sourceAt(holder->aSources, kOtherSource);
        autoFireAsource1 = firefx;
        autoFireAsource2 = sourceAt(holder->aSources, kSecondAutoFireSource);
    }
    if (engine::AudioSource* fire = firefx.get()) {
        // The sources belong to the holder, so another weapon may have left its own clip there.
        // Without this line the drawn weapon could fire with that sound.
        fire->clip = fireSnd;
        fire->spatialBlend = 0;
        fire->panStereo = 0;
    }
    fireOnReleaseState = false;
    pullAnimState = false;
    fireHoldTimer = 0;
    // A hide left over from the last time it was out would hold back an off-hand throw for good.
    hideAnimState = false;
    firingPauseMinimumTime = fireRate;

    krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    // True for a weapon that neither reloads nor is marked nonReloadWeapon once its reserve is
    // gone. hideWhenOutOfAmmo repeats the same test each frame.
    const bool outOfThrows = !doReload && !nonReloadWeapon && ammo < 1;
    if (!unarmed && outOfThrows && walker) walker->hideWeapon = true;

    // lightOn survives while the weapon is away, so the lamp comes back in the state it was left
    // in.
    if (useLight) setLight(lightOn);
    // The counts show from the frame the weapon is drawn in, the level's first included.
    updateAmmoDisplay();

    const PlayerWeapons* holder = PlayerWeaponsComponent.get();
    const bool nothingToDraw = ammo < 1 && !doReload && !isMelee();
    // What stands above runs at every call, but draw timing, sound and clip need a real switch
    // after the settle time. Returning here leaves startTime and readyTimeAmt as they were.
    if (unarmed || nothingToDraw || world().clock().timeSinceSceneLoad() <= kLevelSettleTime ||
        !holder || !holder->switching)
        return;

    stopSequence("Reload");
    setReloading(false);
    magazineFillPending_ = false;
    // Opens the ready period: the bash and the release of a throw wait until startTime +
    // readyTimeAmt has passed.
    startTime = now();
    resetKickAngles();

    engine::ClipPlayer* mesh = WeaponAnimationComponent.get();
    if (fireOnRelease || loadsShellByShell()) {
        if (mesh) mesh->playAutomatically = true;
        setClipToEnd(mesh, "Ready");
        setClipToEnd(mesh, "Fire");
    }
    if (isOffhandThrow) {
        // The flag serves a single draw, so it is cleared as it is used. The ready time is scaled,
        // for example 0.8 with a modifier of 0.5 gives 0.4, and neither the sound nor the Ready
        // clip plays.
        isOffhandThrow = false;
        readyTimeAmt = readyTime * offhandThrowReadyMod;
        return;
    }
    readyTimeAmt = readyTime;
    playOnce(otherfx.get(), readySnd);
    // holder cannot be null here, as the guard above returned in that case. An active off-hand
    // throw keeps the sound but skips the clip.
    if (!holder->offhandThrowActive) replayClip(mesh, "Ready", readyAnimSpeed, kReadyFade);
}

// ---- The frame.

void WeaponBehavior::updateWeaponRay() {
    if (const krelRigidBodyWalker* walker = FPSWalkerComponent.get()) {
        horizontal = walker->inputX;
        vertical = walker->inputY;
    }
    const engine::SceneObject* cam = mainCamTransform.get();
    const WeaponPivot* pivot = WeaponPivotComponent.get();
    if (!cam || !pivot) return;
    const engine::Transform* axis = pivot->transform().parent();
    // Taking the parent's forward keeps the pivot's own local rotation out of the shot's
    // direction. A pivot without a parent falls back to its own forward.
    engine::Vec3 forward = axis ? axis->forward() : pivot->transform().forward();
    // A vector too short to normalize becomes zero, so the ray then has no direction at all.
    forward = forward.magnitude() < 0.00001f ? engine::Vec3{} : forward.normalized();
    // The ray starts at the camera but points along the pivot's axis, so origin and direction come
    // from different objects.
    weaponRayOrigin = cam->transform().position();
    weaponRayDirection = forward;
    // The unit direction from the camera to a point down the ray, which is the ray's own.
    const engine::Vec3 ahead = forward * kLookAheadDistance;
    weaponLookDirection = ahead.magnitude() < 0.00001f ? engine::Vec3{} : ahead.normalized();
}

// onUpdate calls this before updateSprintGate, which reads hideWeapon, so the weapon is put away
// in the same frame this finds the reserve empty. It raises the flag but does not lower it again.
void WeaponBehavior::hideWhenOutOfAmmo() {
    if (!doReload && !nonReloadWeapon && ammo < 1)
        if (krelRigidBodyWalker* walker = FPSWalkerComponent.get()) walker->hideWeapon = true;
}

void WeaponBehavior::updateAudioPitch() {
    // Sounds follow the time scale: a firePitch of 0.9 at half speed plays at 0.45. Without a fire
    // source, the auto-fire sources keep their old pitch.
    const float scale = world().clock().timeScale();
    if (engine::AudioSource* other = otherfx.get()) other->pitch = scale;
    engine::AudioSource* fire = firefx.get();
    if (!fire) return;
    fire->pitch = firePitch * scale;
    if (engine::AudioSource* a = autoFireAsource1.get()) a->pitch = fire->pitch;
    if (engine::AudioSource* b = autoFireAsource2.get()) b->pitch = fire->pitch;
}

void WeaponBehavior::stopClipsOnDeath() {
    engine::ClipPlayer* mesh = WeaponAnimationComponent.get();
    if (mesh && mesh->hasClip("Pull")) mesh->stop("Pull");
    // A throw that was due when the player died will not be carried out, since updateFireInput is
    // skipped on death. The holder's flag is dropped so that it does not outlive the throw.
    if (doReleaseFire)
        if (PlayerWeapons* holder = PlayerWeaponsComponent.get()) holder->offhandThrowActive = false;
    if (mesh && mesh->hasClip("Fire")) mesh->stop("Fire");
}

void WeaponBehavior::onUpdate() {
    const engine::Clock& clock = world().clock();
    // A stopped clock skips the whole frame, the flashlight included, which also means
    // updateAudioPitch does not set a pitch of 0.
    if (clock.timeScale() <= 0) return;
    const krelplayer* player = FPSPlayerComponent.get();
    // Without a player component the hit points count as 0, so an armed weapon takes the death
    // branch in step 9.
    const float hitPoints = player ? player->hitPoints : 0;
    if (clock.deltaTime() > 0) {
        updateWeaponRay();          // 1
        updateThirdPersonScale();   // 2
        hideWhenOutOfAmmo();        // 3
        updateShading();            // 4
        updateMuzzleOrigin();       // 5
        updateAmmoDisplay();        // 6
        if (!unarmed && hitPoints >= 1) {  // 7
            lastReload = now() < reloadLastStartTime + reloadLastTime;
            updateAutoReloadAndCancel();
            // The order matters: the gate settles canShoot, then the empty click and the sprint
            // pose below read it.
            updateSprintGate();
            updateEmptyClick();
            updateFireModeButton();
            // The count of recent shots restarts after a pause longer than the fire rate plus 0.2
            // s; at a rate of 0.1 that is 0.3 s without a shot.
            if (now() - shootStartTime > fireRate + 0.2f) bulletsJustFired = 0;
            updateSprintPose();
        }
        updateAudioPitch();         // 8
        if (!unarmed) {             // 9
            if (hitPoints <= 0) {
                stopClipsOnDeath();
            } else {
                updateMuzzleFlashFade();
                updateBarrelSmoke();
                updateReloadButton();
                // The throw and the bash come before updateFireInput so that it sees this frame's
                // doReleaseFire and meleeActive, not last frame's.
                updateThrowByRelease();
                updateOffhandBash();
                updateFireInput();
            }
        }
    }
    // Outside the deltaTime test, so these two also run on a frame of zero length as long as time
    // is not stopped. They run for bare hands and after death as well.
    updatePoseSmoothing();          // 10
    updateFlashlight();
}

void WeaponBehavior::onLateUpdate() { updateRoll(); }

}  // namespace game
