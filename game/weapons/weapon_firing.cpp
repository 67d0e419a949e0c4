// The fire input, the fire-mode button, the gates of a shot and the shot itself.
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/camera.h"
#include "game/player/camera_control.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/smooth_mouse_look.h"
#include "game/state/player_pref.h"
#include "game/weapons/arrow_object.h"
#include "game/weapons/grenade_object.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_ballistics.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_effects.h"

namespace game {

namespace {

// These names are the keys by which a sequence is started and stopped. Fire must use the same one
// for both, or a pending shot would not be cancelled by the next.
constexpr std::string_view kFireOneShot = "FireOneShot";
constexpr std::string_view kReload = "Reload";
constexpr float kSprintClipGate = 0.35f;  // past this the weapon is on its way into the sprint pose
// Measured along the player's own up axis, this is the origin of third-person rays and projectiles
// and the point aimFromChest measures from.
constexpr float kChestHeight = 0.8f;
// Multiplies camForward + direction, not a unit vector. With the weapon facing the way the camera
// does and little spread, that sum is about 2 long, so the fallback point lies about 40 units out.
constexpr float kAimFallbackDistance = 20;
constexpr float kTracerForward = 0.15f;      // the tracer starts this far ahead of the camera
constexpr float kTracerAboveThirdPerson = 0.2f;

// Draws come from the shared global generator, so reordering the calls in WeaponKick or
// launchProjectile changes which number each axis gets.
float randomRange(ballistics::Range r) { return engine::globalRandom().range(r.min, r.max); }

}  // namespace

// ---- Helpers of the firing code.

float WeaponBehavior::gameTime() const { return static_cast<float>(world().clock().time()); }

// Without a camera control the answer is false, so aiming and rays take the first-person path.
bool WeaponBehavior::thirdPersonView() const {
    return CameraControlComponent && CameraControlComponent->thirdPersonActive;
}

bool WeaponBehavior::reloadRunning() const { return IronsightsComponent && IronsightsComponent->reloading; }

bool WeaponBehavior::deadZoneAiming() const { return MouseLookComponent && MouseLookComponent->dzAiming; }

// Gives the progress of the sprint clip the weapon uses, chosen by PistolSprintAnim. A missing
// player or clip counts as 0, which passes both sprint gates below.
float WeaponBehavior::ownSprintClipTime() const {
    if (!AnimationComponent) return 0;
    const engine::ClipState* clip = AnimationComponent->state(PistolSprintAnim ? "PistolSprinting" : "RifleSprinting");
    return clip ? static_cast<float>(clip->normalizedTime()) : 0;
}

void WeaponBehavior::playClick(const engine::AudioClipRef& clip, float volume) const {
    if (firefx && PlayerPref::IsSoundOn) firefx->playOneShot(clip, volume);
}

// ---- Fire input, every frame.

void WeaponBehavior::updateFireInput() {
    const InputControl* input = InputComponent.get();
    if (!input) return;
    const bool fireHold = input->fireHold;

    // Letting go clears both latches, so the next press can fire a semi-automatic shot or start a
    // burst. A burst already under way carries on, because burstState is left alone.
    if (!fireHold && !fireOnRelease) {
        semiState = burstHold = false;
    } else {
        // A release weapon fires on doReleaseFire instead of the held trigger, and waterFireState
        // holds it back after a refusal under water. Other weapons need the trigger held and no
        // bash in progress.
        const bool wanted = fireOnRelease ? doReleaseFire && !waterFireState : fireHold && !meleeActive;
        if (!wanted) {
            semiState = burstHold = false;
        } else if (burstFire) {
            // burstHold stays set while the trigger is held, so one press gives one burst: when
            // burstState drops at the end, this condition still fails until release.
            if (!burstState && !burstHold) {
                burstState = true;
                if (burstShotsFired < burstShots) burstHold = true;
            }
        } else if (semiAuto) {
            // The latch must be set after the call, because Fire itself refuses a semi-automatic
            // shot while semiState is true. It is set even if Fire turned the shot down, so that
            // press is used up.
            if (!semiState) {
                Fire();
                semiState = true;
            }
        } else {
            // Full automatic asks for a shot every frame; the rate step inside Fire decides which
            // of these calls becomes one.
            Fire();
        }
    }

    // The burst runs without looking at the trigger. Fire is called every frame, but
    // burstShotsFired rises in FireOneShot, so calls refused by the rate do not count. With
    // burstShots at 3, the calls go on until three shots have left, then the state and the count
    // are reset.
    if (burstState && burstFire) {
        const bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
        // The weapon's own sprint clip, pistol pose or rifle pose alike.
        const bool interrupted = !canShoot || reloadRunning() || switching || ownSprintClipTime() > kSprintClipGate ||
                                 gameTime() < startTime + readyTimeAmt;
        if (interrupted || burstShotsFired >= burstShots) {
            burstState = false;
            burstShotsFired = 0;
        } else {
            Fire();
        }
    }

    // Keeps the flag up for 0.2 game seconds after the last shot, so it does not flicker between
    // the shots of quick fire.
    if (gameTime() - shootStartTime > 0.2f) shooting = false;
}

// ---- Fire-mode button.

void WeaponBehavior::updateFireModeButton() {
    const InputControl* input = InputComponent.get();
    if (!input) return;
    // fireModeState means the button has been up since the last change. It is rearmed here and
    // spent at the end of a change, so holding the button steps one mode only.
    if (!input->fireModePress && !input->xboxDpadUpPress) {
        fireModeState = true;
        return;
    }
    // A refusal leaves fireModeState set, so a button still held takes effect as soon as the
    // weapon is ready.
    if (!fireModeState || !canShoot || reloadRunning() || ownSprintClipTime() >= kSprintClipGate) return;
    // Unfinished bursts and pending release shots are dropped before the mode changes, so neither
    // carries over into the new mode.
    burstState = false;
    burstShotsFired = 0;
    doReleaseFire = false;
    if (!fireModeSelectable) return;

    // With burstAndAuto the order is semi, burst, auto, semi; without it, semi and auto alternate.
    // Leaving semi gives a reduction of 6.5 and the other steps 3.5, but a weapon with several
    // projectiles gets 2 in every mode.
    float reduction = 3.5f;
    if (semiAuto) {
        semiAuto = false;
        burstFire = burstAndAuto;
        reduction = 6.5f;
    } else if (burstAndAuto && burstFire) {
        burstFire = false;
    } else {
        semiAuto = true;
        burstFire = false;
    }
    muzzleFlashReduction = projectileCount > 1 ? 2.0f : reduction;
    fireModeState = false;
    playClick(noammoSnd, 1);
}

// ---- Fire: may a shot leave now?

void WeaponBehavior::Fire() {
    // The gates run in order and the first refusal returns. A bash skips the ammunition, water,
    // reload and recovery gates, but still obeys the third-person orbit, the ready time and the
    // fire rate.
    if (unarmed) return;
    const bool bash = meleeActive;
    const float gameNow = gameTime();
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();

    // 1. Ammunition.
    if (!bash) {
        // Weapons that reload count the rounds in bulletsLeft; the others draw straight from ammo.
        // FireOneShot takes the round from the same counter.
        if (doReload ? bulletsLeft < 1 : ammo < 1) return;
        if (semiAuto && semiState) return;
    }
    // 2. Third-person orbit.
    if (CameraControlComponent && CameraControlComponent->rotating) return;
    // 3. Water.
    if (!bash && walker && walker->holdingBreath && (!fireableUnderwater || walker->lowerGunForSwim)) {
        // Clearing cantFireState makes a held trigger click once instead of every frame. Setting
        // waterFireState also stops updateFireInput from asking for the release shot again.
        if (cantFireState) {
            playClick(noammoSnd, 1);
            cantFireState = false;
            waterFireState = true;
        }
        return;
    }
    // 4. Reload interplay: only a shell-by-shell reload, far enough along, gives way to fire.
    if (!bash && (doReload || ammo < 1)) {
        // A magazine reload blocks the shot outright. A shell-by-shell one is allowed through here
        // and is ended further down, once the shot has passed the remaining gates.
        if (!reloadRunning()) {
            if (bulletsLeft < 1) return;
        } else if (!loadsShellByShell() || !fireInterruptsShellReload()) {
            return;
        }
    }
    // 5. Readiness.
    const bool released = doReleaseFire || bash;
    const bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
    // A released shot or a bash may leave while canShoot is false, during a weapon switch or
    // before recovery is over. The ready time after startTime has no such exception.
    if ((!canShoot || switching) && !released) return;
    if (gameNow <= recoveryTime + recoveryTimeAmt && !released) return;
    if (gameNow <= startTime + readyTimeAmt) return;

    // 6. Clock: the audio clock, or game time while it stands still; each on its own schedule.
    const engine::AudioSystem* audio = engine::AudioSystem::of(world());
    const double audioNow = audio ? audio->time() : gameNow;
    // The schedules are copied into a local set, worked on there and written back below. The set
    // has to outlive choice, whose clock is used by releaseShot.
    ballistics::FireClocks clocks{{lastFireTime, nextFireTime}, {lastFireGameTime, nextFireGameTime}, oldTime,
                                  audioDisabled};
    const ballistics::ClockChoice choice = ballistics::chooseFireClock(clocks, audioNow, gameNow);
    time = choice.t;

    // 7. Rate.
    const float timeScale = world().clock().timeScale();
    // In slow motion, the shot also waits for fireRate game seconds since the last one. With
    // fireRate 0.1 and a shot at 10.0, it is held until 10.1, which takes 0.2 real seconds at half
    // speed.
    const bool slowMotionHold = timeScale < 1 && gameNow < shootStartTime + fireRate;
    const std::optional<double> due = ballistics::releaseShot(
        *choice.clock, {fireRate, firingPauseMinimumTime, schedulingTime}, choice.t, slowMotionHold);
    // The write-back comes before the test of due, so that changes to the schedules and to
    // audioDisabled survive a frame in which no shot is released.
    lastFireTime = clocks.audio.lastFireTime;
    nextFireTime = clocks.audio.nextFireTime;
    lastFireGameTime = clocks.game.lastFireTime;
    nextFireGameTime = clocks.game.nextFireTime;
    audioDisabled = clocks.audioDisabled;
    if (!due) return;

    // 8. Sound. (9, the schedule's advance, happened in releaseShot.)
    firePitch = engine::globalRandom().range(0.96f, 1.0f);
    // At normal speed the sound is scheduled for the exact due time, so its rhythm does not depend
    // on frame times. At other time scales it starts at once, and a bash plays its own sound and
    // counts as silent.
    if (!bash) {
        if (timeScale == 1) {
            // A shot timed on game time has no audio-clock due time: its sound starts now.
            PlayerAltAutoFireSources(choice.onGameTime ? audioNow : *due);
        } else if (firefx) {
            firefx->clip = fireSnd;
            if (PlayerPref::IsSoundOn) firefx->playOneShot(fireSnd, fireVol);
        }
        silentShots = initialSilentShots;
    } else {
        if (firefx && PlayerPref::IsSoundOn) firefx->playOneShot(meleeSnd, fireVol);
        silentShots = true;
    }

    // 10. A shot cuts a shell-by-shell loading short.
    if (loadsShellByShell()) {
        bulletsReloaded = 0;
        reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
    }

    // 11. One shot in flight per weapon.
    stopSequence(kFireOneShot);
    // The previous sequence has been stopped, so a swing still waiting for its delay never lands
    // once a new attack starts. Stopping the reload sequence and clearing reloading belong
    // together: reloadRunning reads that flag and would otherwise keep blocking fire.
    startSequence(FireOneShot(), kFireOneShot);
    stopSequence(kReload);
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    if (otherfx) {
        otherfx->stop();
        otherfx->clip = {};
    }

    // 12. Guns: the string count, the muzzle flash and the case.
    if (!isMelee() && !bash) {
        // Counts trigger shots, not pellets. recoilGrowth and viewClimb take this number together
        // with shotsBeforeRecoil to work out how spread and climb build up.
        ++bulletsJustFired;
        if (!thirdPersonView()) MuzzFlash();
        if (spawnShell) startShellEjection();
    }

    // 13.
    if (!walker || !walker->holdingObject) {
        // While the walker holds an object these fields keep their old values, so shooting is not
        // raised and doReleaseFire is not spent.
        shootStartTime = gameNow;
        shooting = true;
        doReleaseFire = false;
    }
}

// ---- The shot's sound on the audio clock.

void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
    // Two sources take turns, so scheduling a shot does not cut off the previous one while it
    // still sounds. The turn passes on even if the chosen source is missing or sound is off.
    if (firefx) firefx->clip = fireSnd;
    if (autoFireAsource2) autoFireAsource2->clip = fireSnd;
    engine::AudioSource* source = nullptr;
    if (!curAutofireAsource) {
        source = autoFireAsource2.get();
        curAutofireAsource = true;
    } else {
        source = autoFireAsource1.get();
        curAutofireAsource = false;
    }
    if (!source) return;
    source->volume = fireVol;
    if (PlayerPref::IsSoundOn) source->playScheduled(playTime);
}

// ---- FireOneShot: the shot itself.

engine::Sequence WeaponBehavior::FireOneShot() {
    // Read once, before the first wait, so that the choice between bash and shot stays the same
    // for the whole sequence even if meleeActive changes meanwhile.
    const bool bash = meleeActive;
    ++shotsFired;
    if (bash && FPSWalkerComponent && FPSWalkerComponent->sprintActive) co_await engine::wait::GameSeconds{0.15};
    // Reset once per attack and not per pellet, so all pellets of one shot share the hit count and
    // the head-shot flag.
    hitCount = 0;
    headShotCounted_ = false;

    // The swing animation starts first and the cast follows after the delay, so the hit lands
    // partway through the movement.
    if (isMelee() || bash) {
        swingMelee(bash);
        co_await engine::wait::GameSeconds{bash ? offhandMeleeDelay : meleeSwingDelay};
    } else {
        // The clip is rewound so that quick fire restarts it on each shot. The kick comes before
        // the spray and draws from the same generator, so swapping them would change the spread of
        // a seeded run.
        if (useWeaponKick) {
            if (engine::ClipState* fire = WeaponAnimationComponent ? WeaponAnimationComponent->state("Fire") : nullptr) {
                WeaponAnimationComponent->rewind("Fire");
                fire->speed = fireAnimSpeed;
                WeaponAnimationComponent->crossFade("Fire", fireAnimFadeSpeed);
            }
            WeaponKick();
        }
        // One round is spent per shot whatever projectileCount is: a shell with 8 pellets costs 1.
        // A count below 1 still spends the round and then launches nothing.
        if (doReload)
            --bulletsLeft;
        else
            --ammo;
        if (burstFire) ++burstShotsFired;
    }

    if (projectileCount < 1) co_return;
    // Pool index 0 stands for "no projectile, cast a ray", so the pool's entry 0 cannot be
    // launched by a weapon.
    const bool hitscan = projectilePoolIndex == 0 && !isMelee() && !bash;
    for (int pellet = 0; pellet < projectileCount; ++pellet) {
        // Order matters: aimFromChest reads the new direction to find lookDirection, and the
        // third-person ray or projectile then uses lookDirection. Each pellet gets its own spread.
        direction = SprayDirection();
        aimFromChest();
        if (hitscan) {
            fireRay(pellet);
        } else if (isMelee() || bash) {
            meleeCast();
            // A bash casts once, however many projectiles the weapon has.
            if (bash) break;
        } else {
            launchProjectile();
        }
    }
}

void WeaponBehavior::swingMelee(bool bash) {
    engine::ClipPlayer* camera = CameraAnimationComponent.get();
    engine::ClipPlayer* weapon = WeaponAnimationComponent.get();
    // A missing player or clip is passed over, so a weapon without one of these animations still
    // swings.
    const auto play = [](engine::ClipPlayer* player, std::string_view name, float speed, float fade, bool rewind) {
        engine::ClipState* clip = player ? player->state(name) : nullptr;
        if (!clip) return;
        if (rewind) player->rewind(name);
        clip->speed = speed;
        player->crossFade(name, fade);
    };
    const bool canBackstab = FPSPlayerComponent && FPSPlayerComponent->canBackstab;
    // Swings alternate: with swingSide false the left one plays and sets it, and the next plays
    // right and clears it. A possible backstab always swings right and makes the next ordinary
    // swing a left one. A bash uses the left camera clip and leaves swingSide alone.
    if (bash || (!swingSide && !canBackstab)) {
        play(camera, "CameraMeleeSwingLeft", 1.6f, 0.35f, true);
        if (bash) {
            play(weapon, "Melee", meleeAnimSpeed, 0.1f, false);
        } else {
            play(weapon, "MeleeSwingLeft", fireAnimSpeed, 0.1f, false);
            swingSide = true;
        }
    } else {
        play(camera, "CameraMeleeSwingRight", 1.7f, 0.35f, false);
        play(weapon, "MeleeSwingRight", fireAnimSpeed, 0.1f, false);
        swingSide = false;
    }
}

// Finds the unit direction from the player's chest to what the camera is looking at, so that
// third-person shots leave the body yet land near the centre of the view.
void WeaponBehavior::aimFromChest() {
    const engine::SceneObject* player = playerObj.get();
    const engine::SceneObject* camera = mainCamTransform.get();
    if (!player || !camera) return;
    const engine::Vec3 chest = player->transform().position() + player->transform().up() * kChestHeight;
    const engine::Vec3 camPos = camera->transform().position();
    const engine::Vec3 camForward = camera->transform().forward();
    // The ray starts this far ahead of the camera, level with the player. With the camera 3 units
    // from the chest it skips the first 3 units, so things between camera and player are not taken
    // as the target.
    const float d = engine::distance(chest, camPos);
    engine::Vec3 aimPoint = camPos + (camForward + direction) * kAimFallbackDistance;
    if (const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world()))
        if (const auto hit = physics->raycast(camPos + camForward * d, camForward + direction, range, bulletMask))
            aimPoint = hit->point;
    const engine::Vec3 toAim = aimPoint - chest;
    // A target practically at the chest has no usable direction, so zero is stored rather than
    // dividing by a length near 0.
    lookDirection = toAim.magnitude() < 0.00001f ? engine::Vec3::zero : toAim.normalized();
}

void WeaponBehavior::fireRay(int /*pellet*/) {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    const engine::SceneObject* camera = mainCamTransform.get();
    if (!physics || !camera) return;

    engine::Vec3 start;
    engine::Vec3 along;
    engine::Vec3 hitDirection;
    // Third person shoots from the chest along lookDirection, which already includes the spread.
    // First person shoots from the camera along direction, adding weaponLookDirection when
    // dead-zone aiming is on.
    if (thirdPersonView()) {
        const engine::SceneObject* player = playerObj.get();
        if (!player) return;
        start = player->transform().position() + player->transform().up() * kChestHeight;
        along = lookDirection;
        hitDirection = lookDirection;
    } else {
        start = camera->transform().position();
        along = deadZoneAiming() ? weaponLookDirection + direction : direction;
        hitDirection = weaponLookDirection + direction;
    }
    // The second cast gets the range that is left: with range 100 and water at 30, it covers 70
    // beyond the surface and tests liquidMask. The last argument of HitObject marks that second
    // hit.
    if (const auto hit = physics->raycast(start, along, range, bulletMask)) {
        HitObject(*hit, hitDirection, false);
        // Water slows nothing: the ray goes on to what lies behind it, with no second impact.
        if (hit->object && hit->object->compareTag("Water"))
            if (const auto behind = physics->raycast(hit->point, direction, range - hit->distance, liquidMask))
                HitObject(*behind, hitDirection, true);
    }
    // Tracers are drawn whether or not the ray hit something. The cast gives null for a missing or
    // differently typed component, and then none are drawn.
    if (auto* effects = dynamic_cast<WeaponEffects*>(WeaponEffectsComponent.get()); effects && useTracers) {
        if (thirdPersonView()) {
            effects->BulletTracers(lookDirection, start + engine::Vec3::up * kTracerAboveThirdPerson, tracerDistTp, 0, true);
        } else {
            // The start is built from the camera's right and up axes for x and y, while z runs
            // along weaponLookDirection, so the tracer follows the weapon when it points away from
            // the view.
            const engine::Transform& cam = camera->transform();
            const engine::Vec3 from = cam.position() + cam.right() * tracerOffset.x + cam.up() * tracerOffset.y +
                                      cam.forward() * kTracerForward + weaponLookDirection * tracerOffset.z;
            effects->BulletTracers(weaponLookDirection + direction, from, tracerDist, tracerSwimDist, true);
        }
    }
}

void WeaponBehavior::meleeCast() {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    const engine::SceneObject* camera = mainCamTransform.get();
    if (!physics || !camera) return;
    rangeAmt = meleeActive ? offhandMeleeRange : range;
    // The sweep is 30 percent as thick as the capsule: a radius of 0.5, also assumed when there is
    // none, gives 0.15.
    const float radius = (capsule ? capsule->radius : 0.5f) * 0.3f;
    const float heightMod = FPSWalkerComponent ? FPSWalkerComponent->playerHeightMod : 0.0f;
    const engine::Vec3 camPos = camera->transform().position();

    engine::Vec3 along;
    float sweepLength = 0;
    float rayLength = 0;
    engine::Vec3 hitDirection;
    if (!thirdPersonView()) {
        along = weaponLookDirection + direction;
        // With a range of 2 and a height modifier of 0.2, the sweep is 2 * 1.1 = 2.2 long and the
        // ray 2. The extra half of the modifier applies to the sweep alone.
        sweepLength = rangeAmt * (1 + heightMod * 0.5f);
        rayLength = rangeAmt;
        hitDirection = direction;
    } else {
        const float zoomDistance = CameraControlComponent ? CameraControlComponent->zoomDistance : 0.0f;
        along = camera->transform().forward();
        // The third-person camera stands back by zoomDistance, so that is added to keep the reach
        // in front of the player. Range 2, zoom 3 and modifier 0.2 give a sweep of 5.2 and a ray
        // of 5.
        sweepLength = rangeAmt + zoomDistance + rangeAmt * heightMod * 0.5f;
        rayLength = rangeAmt + zoomDistance;
        hitDirection = along;
    }
    auto hit = physics->sphereCast(camPos, radius, along, sweepLength, bulletMask);
    // The thin ray is a second chance, tried when the sweep found nothing, so one cast reports at
    // most one hit.
    if (!hit) hit = physics->raycast(camPos, along, rayLength, bulletMask);
    if (hit) HitObject(*hit, hitDirection, false);
}

void WeaponBehavior::launchProjectile() {
    const engine::SceneObject* camera = mainCamTransform.get();
    const engine::SceneObject* player = playerObj.get();
    KrelObjectPool* pool = KrelObjectPool::instance(world());
    if (!camera || !player || !pool) return;
    const bool deadZone = deadZoneAiming();
    const float spawnDistance = deadZone ? 0.5f : projSpawnForward;
    const bool thirdPerson = thirdPersonView();
    const engine::Transform& from = thirdPerson ? player->transform() : camera->transform();
    engine::Vec3 position = from.position() + from.forward() * spawnDistance;
    if (thirdPerson) position += from.up() * kChestHeight;

    engine::SceneObject* launched = pool->SpawnPooledObj(projectilePoolIndex, position, from.rotation());
    // Stored even when the pool gives nothing, so the handle does not keep pointing at the
    // previous projectile.
    projectile.reset(launched);
    if (!launched) return;
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    const engine::Collider* collider = launched->getComponentInChildren<engine::Collider>();
    // The projectile starts close to the capsule and would otherwise collide with it on the way
    // out.
    if (physics && collider && capsule) physics->ignoreCollision(*collider, *capsule);

    // Worked out from fireHoldMult before that is zeroed at the end; moving the reset up would
    // lose the strength of the draw.
    const ballistics::ProjectileLaunch launch = ballistics::projectileLaunch(
        {projectileForce, pullProjectileForce, minimumProjForce, fireHoldMult, fuseTime});
    if (ArrowObject* arrow = launched->getComponent<ArrowObject>()) {
        // Initialised before the fields below are written, so it cannot overwrite them. The extra
        // damage scales with the hold: a damageAdd of 40 at fireHoldMult 0.5 adds 20.
        arrow->InitializeProjectile();
        arrow->damageAddAmt = arrow->damageAdd * fireHoldMult;
        arrow->velFactor = launch.velFactor;
        arrow->objectPoolIndex = projectilePoolIndex;
        const engine::Camera* lens = camera->getComponent<engine::Camera>();
        const bool nearClipClear = lens && lens->nearClip >= 0.1f && !thirdPerson;
        arrow->visibleDelay = nearClipClear || deadZone ? 0.0f : 0.2f;
    }
    projectileForceAmt = launch.forceAmt;
    engine::Rigidbody* body = launched->getComponent<engine::Rigidbody>();
    projBody.reset(body);
    if (body) {
        // Pooled bodies may still carry motion from their last flight. Both velocities are zeroed
        // before the impulse, which would otherwise add to what was left.
        body->setPosition(position);
        body->setRotation(from.rotation());
        body->setVelocity(engine::Vec3::zero);
        body->setAngularVelocity(engine::Vec3::zero);
        body->addForce((thirdPerson ? lookDirection : direction) * projectileForceAmt, engine::ForceMode::Impulse);
        // The spin limit is set before the torques so that it applies to them. Each torque is
        // drawn between its setting and 1.5 times that: a projRotSide of 2 gives 2 to 3, and a
        // setting of 0 gives none.
        if (projRotUp > 0 || projRotSide > 0) {
            body->maxAngularVelocity = 10;
            body->addRelativeTorque(engine::Vec3::up * randomRange({projRotSide, 1.5f * projRotSide}));
            body->addRelativeTorque(engine::Vec3::right * randomRange({projRotUp, 1.5f * projRotUp}));
        }
    }
    if (GrenadeObject* grenade = launched->getComponent<GrenadeObject>()) grenade->fuseTimeAmt = launch.fuseTimeAmt;
    fireHoldTimer = fireHoldMult = 0;
}

// ---- Spread and kick.

engine::Vec3 WeaponBehavior::SprayDirection() {
    const bool crouched = FPSWalkerComponent && FPSWalkerComponent->crouched;
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed && !isMelee();
    // Aiming down the sights narrows nothing for melee weapons, because zoomed is forced to false
    // for them above.
    shotSpreadAmt = ballistics::shotSpreadAmount({shotSpread, zoomed, fireModeSelectable && semiAuto, crouched});
    const float growth =
        ballistics::recoilGrowth({useRecoilIncrease, bulletsJustFired, shotsBeforeRecoil, aimDirRecoilIncrease});
    engine::Random& random = engine::globalRandom();
    // Drawn into named values because C++ leaves the evaluation order of function arguments open;
    // two calls inside the argument list could swap the axes between builds.
    const float r1 = random.value();
    const float r2 = random.value();
    const engine::Vec2 offset = ballistics::sprayOffset(growth, shotSpreadAmt, r1, r2);
    // The offset tilts a forward vector of length 1: an x of 0.05 turns the shot about 2.9 degrees
    // sideways. The result is slightly longer than a unit vector.
    return transform().transformDirection({offset.x, offset.y, 1});
}

void WeaponBehavior::WeaponKick() {
    engine::SceneObject* camera = mainCamTransform.get();
    if (thirdPersonView() || !camera) return;
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    const bool prone = walker && walker->prone;
    const bool zoomed = FPSPlayerComponent && FPSPlayerComponent->zoomed;
    const bool crouchedMoving = walker && walker->crouched && (horizontal != 0 || vertical != 0);

    // Lying prone counts as zoomed here, so both stances get the same kick strengths.
    const ballistics::KickStrengths strengths =
        ballistics::kickStrengths({kickUp, kickSide, kickRoll, zoomed || prone, isMelee(), crouchedMoving});
    kickUpAmt = strengths.up;
    kickSideAmt = strengths.side;
    kickRollAmt = strengths.roll;

    engine::Random& random = engine::globalRandom();
    const float side = randomRange(ballistics::kickSideRange(kickSideAmt));
    const float up = randomRange(ballistics::kickUpRange(kickUpAmt));
    const bool dz = deadZoneAiming();
    // Dead-zone aiming draws no roll, and randZkick then keeps its earlier value.
    if (!dz) {
        const bool rollRight = random.value() > 0.5f;
        randZkick = 1.5f * randomRange(ballistics::kickRollRange(kickRollAmt, rollRight));
    }

    engine::Transform& cam = camera->transform();
    const engine::Vec3 angles = cam.localEulerAngles();
    // The camera moves a tenth of the way to the kicked rotation. With a pitch of 10 and an up
    // kick of 5, the target is 5 and the camera ends near 9.5; the full target stays in
    // kickRotation.
    kickRotation = engine::Quat::euler(angles.x - up, angles.y - side, angles.z);
    cam.setLocalRotation(engine::slerp(cam.localRotation(), kickRotation, 0.1f));

    if (!useViewClimb || dz || !MouseLookComponent) return;
    const ballistics::RecoilStep climb = ballistics::viewClimb({useRecoilIncrease, bulletsJustFired, shotsBeforeRecoil,
                                                                viewKickIncrease, prone, up, side, viewClimbUp,
                                                                viewClimbSide, viewClimbRight});
    // Climb is added to what mouse look already holds, so successive shots push the view further.
    // It uses the same up and side draws as the camera kick, which keeps the two in step.
    MouseLookComponent->recoilX += climb.x;
    MouseLookComponent->recoilY += climb.y;
}

}  // namespace game
