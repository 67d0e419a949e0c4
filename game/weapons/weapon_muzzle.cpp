// The muzzle side of a gun: the flash and its light, the puff of smoke at each shot, the smoke
// trail after sustained fire, and the cases it ejects.
#include <cmath>
#include <string_view>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/smooth_mouse_look.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/shell_ejection.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_pivot.h"

namespace game {

namespace {
constexpr std::string_view kTintColor = "_TintColor";
constexpr std::string_view kSpawnShell = "SpawnShell";
constexpr float kMuzzleLightIntensity = 8;
constexpr float kBarrelSmokeWait = 0.45f;
constexpr float kShootingWindow = 0.1f;  // the barrel does not smoke within this of a shot while fire is held

// An emitter's per-call count: its rate, rounded to the nearest whole number, halves to even.
int emitCount(const engine::ParticleSystem& emitter) {
    return static_cast<int>(std::nearbyint(emitter.emissionRate));
}
}  // namespace

// ---- Creation.

void WeaponBehavior::setUpMuzzle() {
    flashRenderers_.clear();
    if (engine::SceneObject* flash = muzzleFlash.get()) {
        flashRenderers_ = flash->getComponentsInChildren<engine::MeshRenderer>(true);
        if (const auto* renderer = flash->getComponent<engine::MeshRenderer>())
            muzzleFlashColor = renderer->material.getColor(kTintColor);
    }
    if (engine::SceneObject* light = muzzleLightObj.get())
        muzzleLight_.reset(light->getComponentInChildren<engine::Light>(true));
    if (engine::SceneObject* smoke = muzzleSmokeParticles.get())
        muzzleSmoke_.reset(smoke->getComponentInChildren<engine::ParticleSystem>(true));
    if (engine::SceneObject* smoke = barrelSmokeParticles.get())
        barrelSmoke_.reset(smoke->getComponentInChildren<engine::ParticleSystem>(true));
    if (unarmed || isMelee() || !muzzleFlash) return;
    muzzleFlash->setActive(false);
    if (engine::Light* light = muzzleLight_.get()) light->setEnabled(false);
}

// ---- Every frame.

void WeaponBehavior::updateMuzzleOrigin() {
    if (const engine::SceneObject* shot = shotOrigin.get()) {
        origin = shot->transform().position();
    } else if (engine::SceneObject* flash = muzzleFlash.get()) {
        origin = flash->transform().position() - flash->transform().forward() * shotOriginDist;
        flash->transform().setLocalRotation(engine::Quat::identity);
    }
}

void WeaponBehavior::updateMuzzleFlashFade() {
    engine::SceneObject* flash = muzzleFlash.get();
    engine::Light* light = muzzleLight_.get();
    if (thirdPersonView()) {
        if (flash) flash->setActive(false);
        // A light left on by a shot just before the view changed would glow on with no flash.
        if (light) light->setEnabled(false);
        return;
    }
    const float dt = world().clock().deltaTime();
    if (flash && flash->activeSelf()) {
        if (muzzleFlashColor.a <= 0) {
            flash->setActive(false);
        } else {
            muzzleFlashColor.a = std::max(0.0f, muzzleFlashColor.a - muzzleFlashReduction * dt);
            setFlashTint(muzzleFlashColor);
        }
    }
    if (light && light->enabled()) {
        if (light->intensity <= 0)
            light->setEnabled(false);
        else if (now() - shootStartTime > muzzleLightDelay)
            light->intensity -= muzzleLightReduction * dt;
    }
}

// ---- A shot in first-person view.

void WeaponBehavior::MuzzFlash() {
    engine::SceneObject* flash = muzzleFlash.get();
    if (!flash) return;
    const bool submerged = underWater();
    if (!submerged) {
        if (engine::Light* light = muzzleLight_.get()) {
            light->setEnabled(true);
            light->intensity = kMuzzleLightIntensity;
        }
        if (engine::ParticleSystem* smoke = muzzleSmoke_.get(); useMuzzleSmoke && smoke) {
            smoke->startColor = {muzzleSmokeColor.r, muzzleSmokeColor.g, muzzleSmokeColor.b, muzzleSmokeAlpha};
            smoke->transform().setPosition(smokePosition(muzzleSmokeOffset, zoomedView()));
            smoke->emit(emitCount(*smoke));
        }
    }
    if (barrelSmoke_ && bulletsJustFired >= barrelSmokeShots && !barrelSmokeActive) BarrelSmoke();

    engine::Random& random = engine::globalRandom();
    engine::Color tint = engine::Color::white;
    if (submerged)
        if (const PlayerWeapons* holder = PlayerWeaponsComponent.get()) tint = holder->waterMuzzleFlashColor;
    tint.a = random.range(0.4f, 0.5f);
    muzzleFlashColor = tint;
    setFlashTint(muzzleFlashColor);
    engine::Transform& t = flash->transform();
    t.setLocalRotation(t.localRotation() * engine::Quat::angleAxis(random.range(0.0f, 360.0f), engine::Vec3::forward));
    flash->setActive(true);
}

void WeaponBehavior::setFlashTint(engine::Color tint) {
    for (engine::MeshRenderer* renderer : flashRenderers_) renderer->material.setColor(kTintColor, tint);
}

bool WeaponBehavior::underWater() const {
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    return walker && walker->holdingBreath;
}

bool WeaponBehavior::zoomedView() const {
    const krelplayer* player = FPSPlayerComponent.get();
    return player && player->zoomed;
}

// In front of the camera, by the emitter's offsets; the zoomed form sits on the view's axis.
engine::Vec3 WeaponBehavior::smokePosition(engine::Vec3 offset, bool zoomedForm) const {
    const engine::SceneObject* camera = mainCamTransform.get();
    if (!camera) return origin;
    const engine::Transform& cam = camera->transform();
    engine::Vec3 at = cam.position() + cam.forward() * smokeForward + weaponLookDirection * offset.z;
    if (!zoomedForm) at += cam.right() * offset.x + cam.up() * offset.y;
    return at;
}

// ---- Barrel smoke: a trail in the pauses of sustained fire. It is advanced by the weapon's
// frame rather than run as a timed sequence, so a long firefight makes nothing for it.

void WeaponBehavior::BarrelSmoke() {
    barrelSmokeStartTime_ = now();
    barrelSmokeActive = true;
}

void WeaponBehavior::updateBarrelSmoke() {
    engine::ParticleSystem* smoke = barrelSmoke_.get();
    if (!barrelSmokeActive) return;
    const float t = now();
    if (t < barrelSmokeStartTime_ + kBarrelSmokeWait) return;

    const bool meleeRunning = t <= lastMeleeTime + meleeAttackTime;
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    const PlayerWeapons* holder = PlayerWeaponsComponent.get();
    if (!smoke || t >= barrelSmokeStartTime_ + barrelSmokeDuration || meleeRunning ||
        (walker && walker->sprintActive) || (holder && holder->offhandThrowActive)) {
        barrelSmokeActive = false;
        return;
    }
    const bool fireHeld = InputComponent && InputComponent->fireHold;
    if (fireHeld && !reloadRunning() && t - shootStartTime <= kShootingWindow) return;

    const bool deadzoneZooming = WeaponPivotComponent && WeaponPivotComponent->deadzoneZooming;
    smoke->transform().setPosition(smokePosition(barrelSmokeOffset, zoomedView() && !deadzoneZooming));
    if (world().clock().timeScale() > 0) smoke->emit(emitCount(*smoke));
}

// ---- Shell ejection.

// Without a delay the case leaves at once, with no sequence to make for it.
void WeaponBehavior::startShellEjection() {
    if (shellEjectDelay > 0)
        startSequence(SpawnShell(), kSpawnShell);
    else
        ejectShellNow();
}

engine::Sequence WeaponBehavior::SpawnShell() {
    if (shellEjectDelay > 0) co_await engine::wait::GameSeconds{shellEjectDelay};
    ejectShellNow();
}

void WeaponBehavior::ejectShellNow() {
    // 2. The eject point. In third person it is the visible body's weapon mesh, which the body
    // does not have yet: a missing eject point skips the case (the first-person model is hidden
    // by scale then, and a case parented to it would shrink away with it).
    const bool thirdPerson = thirdPersonView();
    const bool deadzoneZooming = WeaponPivotComponent && WeaponPivotComponent->deadzoneZooming;
    if (thirdPerson)
        shellEjectPos.reset();
    else
        shellEjectPos = shellEjectPositionZoom && zoomedView() && !deadzoneZooming ? shellEjectPositionZoom
                                                                                  : shellEjectPosition;
    const engine::SceneObject* ejectPoint = shellEjectPos.get();
    KrelObjectPool* pool = KrelObjectPool::instance(world());
    if (!ejectPoint || !pool) return;

    // 3. A case from the pool, told who ejected it.
    const engine::Transform& point = ejectPoint->transform();
    engine::SceneObject* copy = pool->SpawnPooledObj(shellRBPoolIndex, point.position(), point.rotation());
    shell.reset(copy);
    if (!copy) return;
    auto* ejection = copy->getComponent<ShellEjection>();
    if (!ejection) {
        // Not a case (an index pointing at another entry): it goes straight back.
        pool->RecyclePooledObj(shellRBPoolIndex, copy);
        shell.reset();
        return;
    }
    ejection->playerObj = playerObj;
    ejection->dzAiming = deadZoneAiming();
    if (const krelRigidBodyWalker* walker = FPSWalkerComponent.get())
        ejection->PlayerRigidbodyComponent = walker->RigidbodyComponent;
    ejection->WeaponBehaviorComponent.reset(this);
    ejection->RigidbodyComponent.reset(copy->getComponent<engine::Rigidbody>());
    ejection->FPSPlayerComponent = FPSPlayerComponent;
    ejection->gunObj.reset(&object());
    ejection->RBPoolIndex = shellRBPoolIndex;

    // 4, 5. It rides with the weapon model, at its scale for the view.
    copy->setParent(shellEjectPosition ? shellEjectPosition->parent() : ejectPoint->parent());
    const bool smallCase = shellScale.x <= 3;
    copy->transform().setLocalScale(!thirdPerson ? shellScale : shellScale * (smallCase ? 2.0f : 0.75f));

    // 6. The push, in the weapon's own axes.
    engine::Random& random = engine::globalRandom();
    const float u1 = random.value();
    const float u2 = random.value();
    const float u3 = random.value();
    shellEjectDirection = {shellSide * (0.7f + 0.4f * u1), shellUp * (0.6f + 0.5f * u2),
                           shellForward * (0.4f + 0.2f * u3)};
    const float force = shellForce * (thirdPerson && smallCase ? 1.5f : 1.0f);
    const engine::Vec3 impulse = transform().transformDirection(shellEjectDirection) * force;

    // 7. Its spin and timers. The reset there clears what the copy carried from its last use;
    // the push goes on after it, so the case still leaves the gun with it.
    ejection->InitializeShell();
    if (engine::Rigidbody* body = ejection->RigidbodyComponent.get()) body->addForce(impulse, engine::ForceMode::Impulse);
}

}  // namespace game
