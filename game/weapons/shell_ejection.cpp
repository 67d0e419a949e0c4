/*
 * Runs one pooled cartridge case from ejection until it goes back to the pool. InitializeShell
 * restarts the state for each use, so the weapon and player references must be set before it is
 * called. From then on onUpdate asks CalcShellPos each frame whether the case should leave the
 * gun, and shellDetach answers from a plain snapshot of the player's state. Once the case has both
 * detached and hit something, the update watches for it to lie still and freezes its body. Two
 * flags carry the phase between the methods: parentState means still riding the gun, soundState
 * means not yet landed.
 */
#include "game/weapons/shell_ejection.h"

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/play_audio_at_pos.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace game {

namespace {
constexpr int kWeaponLayer = 8;
constexpr float kMaxSpin = 100;
constexpr float kLandingVolume = 0.75f;
constexpr float kRestSpeed = 0.05f;  // metres a second
constexpr float kRestSpin = 0.5f;    // radians a second
constexpr float kRestTime = 0.25f;   // seconds still before it is held
}  // namespace

ShellDetach shellDetach(const ShellRideState& s, const ShellRideTimes& times) {
    const bool heldLongEnough = s.bulletTimeActive ? s.sinceEjection > times.btParentTime
                                                   : s.sinceEjection > times.parentTime;
    // While the player is parented only the elapsed time counts: switching, sprinting, crawling
    // and dzAiming cannot release the case early, and it takes the player's velocity whenever it
    // leaves.
    if (s.playerParented) return {heldLongEnough, heldLongEnough};
    const bool detach = heldLongEnough || (s.dzAiming && s.sinceEjection > times.dzParentTime) || s.switching ||
                        (s.sprintActive && !s.cancelSprint) || (s.prone && s.moving);
    return {detach, detach && s.moving && !s.sprintActive && !s.canRun};
}

void ShellEjection::describe(engine::TypeBuilder<ShellEjection>& type) {
    type.field("shellSounds", &ShellEjection::shellSounds)
        .field("RigidbodyComponent", &ShellEjection::RigidbodyComponent)
        .field("PlayerRigidbodyComponent", &ShellEjection::PlayerRigidbodyComponent)
        .field("playerObj", &ShellEjection::playerObj)
        .field("gunObj", &ShellEjection::gunObj)
        .field("FPSPlayerComponent", &ShellEjection::FPSPlayerComponent)
        .field("FPSWalkerComponent", &ShellEjection::FPSWalkerComponent)
        .field("PlayerWeaponsComponent", &ShellEjection::PlayerWeaponsComponent)
        .field("WeaponBehaviorComponent", &ShellEjection::WeaponBehaviorComponent)
        .field("parentState", &ShellEjection::parentState)
        .field("soundState", &ShellEjection::soundState)
        .field("dzAiming", &ShellEjection::dzAiming)
        .field("rotateAmt", &ShellEjection::rotateAmt)
        .field("shellRotateUp", &ShellEjection::shellRotateUp)
        .field("shellRotateSide", &ShellEjection::shellRotateSide)
        .field("shellDuration", &ShellEjection::shellDuration)
        .field("startTime", &ShellEjection::startTime)
        .field("shellRemovalTime", &ShellEjection::shellRemovalTime)
        .field("RBPoolIndex", &ShellEjection::RBPoolIndex)
        .field("caseModel", &ShellEjection::caseModel)
        .field("settled", &ShellEjection::settled)
        .operation("InitializeShell", &ShellEjection::InitializeShell);
}

float ShellEjection::now() const { return static_cast<float>(world().clock().time()); }

// Looks up the body only when the reference is still empty, so one already assigned is kept.
void ShellEjection::onCreate() {
    myTransform = &transform();
    if (!RigidbodyComponent) RigidbodyComponent.reset(object().getComponent<engine::Rigidbody>());
}

// Puts a reused case back to its starting state: both phase flags, the timing, the drawn layer,
// and a new random spin. Without a body it stops after the timing and layer, so such a case still
// rides, detaches and expires.
void ShellEjection::InitializeShell() {
    if (!playerObj)
        if (const krelplayer* player = FPSPlayerComponent.get()) playerObj.reset(&player->object());
    if (engine::SceneObject* player = playerObj.get())
        FPSWalkerComponent.reset(player->getComponent<krelRigidBodyWalker>());
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    if (weapon) PlayerWeaponsComponent = weapon->PlayerWeaponsComponent;
    parentState = soundState = true;
    // Without a weapon the spin and duration of the previous use stay. On a case never set up,
    // that duration is 0, so it goes back to the pool at the first update with a later clock
    // reading.
    if (weapon) {
        shellRotateUp = weapon->shellRotateUp;
        shellRotateSide = weapon->shellRotateSide;
        shellDuration = weapon->shellDuration;
    }
    startTime = now();
    // The duration is in whole seconds: a case ejected at 12.5 with a duration of 5 goes back on
    // the first update after 17.5.
    shellRemovalTime = startTime + static_cast<float>(shellDuration);
    if (engine::SceneObject* model = caseModel.get()) model->setLayer(kWeaponLayer);

    engine::Rigidbody* body = RigidbodyComponent.get();
    if (!body) return;
    thaw();
    engine::Random& random = engine::globalRandom();
    // Raised before the torques are applied, so the spin they give is held to this limit and not
    // to a lower one.
    body->maxAngularVelocity = kMaxSpin;
    // About half the cases tumble the other way. The sign is flipped on the value just copied from
    // the weapon, so the weapon's own setting is untouched.
    if (random.value() < 0.5f) shellRotateUp = -shellRotateUp;
    // The body may still carry motion from its last flight, and the new spin would be added to it.
    body->setVelocity(engine::Vec3::zero);
    body->setAngularVelocity(engine::Vec3::zero);
    rotateAmt = 0.1f;
    // The random factor varies the strength from case to case: a shellRotateSide of 2 gives an
    // impulse between 0.2 and 0.35.
    body->addRelativeTorque(engine::Vec3::up * (shellRotateSide * random.range(0.1f, 0.175f)), engine::ForceMode::Impulse);
    body->addRelativeTorque(engine::Vec3::right * (shellRotateUp * random.range(0.4f, 0.6f)), engine::ForceMode::Impulse);
}

// Riding and settling exclude each other, but the removal time is checked in either phase.
void ShellEjection::onUpdate() {
    if (parentState) CalcShellPos();
    else if (!settled && !soundState) settleWhenAtRest();
    if (now() > shellRemovalTime) returnToPool();
}

// Requires an unbroken stretch of stillness: one frame above either the speed or the spin limit
// starts the count over. A case first seen still at 3.0 is frozen on the first update at or after
// 3.25.
void ShellEjection::settleWhenAtRest() {
    engine::Rigidbody* body = RigidbodyComponent.get();
    if (!body) return;
    if (body->speed() > kRestSpeed || body->angularVelocity().magnitude() > kRestSpin) {
        restingSince_ = -1;
        return;
    }
    if (restingSince_ < 0) restingSince_ = now();
    if (now() - restingSince_ < kRestTime) return;
    body->isKinematic = true;
    settled = true;
}

// A settled copy taken again by the pool's round robin becomes a simulated body at once, so the
// push and spin it is about to get take hold in this very frame.
void ShellEjection::thaw() {
    // Cleared even for a case that never settled, since it may have been taken again partway
    // through its count and would otherwise carry the old start time into the new flight.
    restingSince_ = -1;
    engine::Rigidbody* body = RigidbodyComponent.get();
    if (!settled || !body) return;
    settled = false;
    body->isKinematic = false;
    body->setEnabled(false);
    body->setEnabled(true);
}

// Moves nothing itself; it fills the snapshot and acts on the verdict. Missing components leave
// the struct defaults: no walker means not moving, and no inventory means the default riding
// times.
void ShellEjection::CalcShellPos() {
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    const krelplayer* player = FPSPlayerComponent.get();
    const PlayerWeapons* inventory = PlayerWeaponsComponent.get();
    ShellRideState state;
    state.sinceEjection = now() - startTime;
    state.dzAiming = dzAiming;
    if (walker) {
        state.playerParented = walker->playerParented;
        state.sprintActive = walker->sprintActive;
        state.cancelSprint = walker->cancelSprint;
        state.canRun = walker->canRun;
        state.prone = walker->prone;
        state.moving = walker->moving;
    }
    if (player) state.bulletTimeActive = player->bulletTimeActive;
    ShellRideTimes times;
    if (inventory) {
        state.switching = inventory->switching;
        times = {inventory->shellParentTime, inventory->shellBtParentTime, inventory->shellDzParentTime};
    }
    const ShellDetach verdict = shellDetach(state, times);
    if (verdict.detach) detachFromGun(verdict.inheritVelocity);
}

// Clearing parentState ends the riding checks, so this runs once per use, and opens the way to
// settling.
void ShellEjection::detachFromGun(bool inheritVelocity) {
    object().setParent(nullptr);
    if (engine::SceneObject* model = caseModel.get()) model->setLayer(object().layer());
    const engine::Rigidbody* playerBody = PlayerRigidbodyComponent.get();
    // Applied as a velocity change, so the player's velocity is added to whatever motion the case
    // already has.
    if (engine::Rigidbody* body = RigidbodyComponent.get(); inheritVelocity && body && playerBody)
        body->addForce(playerBody->velocity(), engine::ForceMode::VelocityChange);
    parentState = false;
}

void ShellEjection::onCollisionEnter(const engine::Collision& /*collision*/) {
    // Later bounces stop here, which keeps the landing sound to one per use.
    if (!soundState) return;
    // Cleared before the sound checks, so a case with no clips, or with sound turned off, still
    // counts as landed and can settle.
    soundState = false;
    if (shellSounds.empty() || !PlayerPref::IsSoundOn) return;
    const int pick = engine::globalRandom().range(0, static_cast<int>(shellSounds.size()));
    PlayAudioAtPos::PlayClipAt(world(), shellSounds[static_cast<std::size_t>(pick)], transform().position(),
                               kLandingVolume, 1, 1, 1, 500);
}

// The case's own index names its entry; a case the pool does not know under it (a content slip)
// still switches itself off rather than lying about in the world for good.
void ShellEjection::returnToPool() {
    // The hold is lifted before the case goes back, so the next use finds a simulated body. thaw
    // therefore has work only when a settled case is taken before its time is up.
    if (engine::Rigidbody* body = RigidbodyComponent.get()) body->isKinematic = false;
    settled = false;
    KrelObjectPool* pool = KrelObjectPool::instance(world());
    // Both a missing pool and a refused index end in the same fallback.
    if (!pool || !pool->RecyclePooledObj(RBPoolIndex, &object())) object().setActive(false);
}

}  // namespace game
