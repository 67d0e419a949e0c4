// An attack's shots in the order they are handled: enable, fire, the burst, one shot, the flash.
#include "game/enemies/enemy_attack.h"

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/ai.h"
#include "game/enemies/attack_rules.h"
#include "game/enemies/character_damage.h"
#include "game/enemies/enemy_calls.h"
#include "game/enemies/location_damage.h"
#include "game/player/camera_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/lean_collider_damage.h"
#include "game/state/player_pref.h"
#include "game/weapons/weapon_calls.h"
#include "game/weapons/weapon_effects.h"
#include "game/weapons/weapon_hit.h"

namespace game {

namespace {

// These layer numbers must match the ones set on the scene's objects: FireOneShot and
// damageByLayer choose effects and damage by them alone.
constexpr int kWorldLayer = 0;
constexpr int kPlayerLayer = 11;
constexpr int kPlayerLayer2 = 20;
constexpr int kCharacterLayer = 13;
constexpr float kTracerBehindMuzzle = -3;

// An object may carry several receivers, so the search goes by hit row; the first match wins, and
// null means the object has no receiver of that kind.
WeaponHitReceiver* receiverFor(const engine::SceneObject& object, HitRow row) {
    for (WeaponHitReceiver* receiver : object.getComponents<WeaponHitReceiver>())
        if (receiver->hitRow() == row) return receiver;
    return nullptr;
}

}  // namespace

void EnemyAttack::describe(engine::TypeBuilder<EnemyAttack>& type) {
    type.field("range", &EnemyAttack::range)
        .field("inaccuracy", &EnemyAttack::inaccuracy)
        .field("fireRate", &EnemyAttack::fireRate)
        .field("burstShots", &EnemyAttack::burstShots)
        .field("randomShots", &EnemyAttack::randomShots)
        .field("force", &EnemyAttack::force)
        .field("damage", &EnemyAttack::damage)
        .field("isMeleeAttack", &EnemyAttack::isMeleeAttack)
        .field("reloading", &EnemyAttack::reloading)
        .field("muzzleFlash", &EnemyAttack::muzzleFlash)
        .field("firesnd", &EnemyAttack::firesnd)
        .field("fireFxRandPitch", &EnemyAttack::fireFxRandPitch)
        .operation(enemy_calls::EnemyAttackFire, &EnemyAttack::Fire);
}

double EnemyAttack::now() const { return world().clock().time(); }

// 1. Enable.
void EnemyAttack::onEnable() {
    // FireOneShot and damageByLayer use this pointer without a null check, so the component must
    // have been enabled once before Fire is called.
    myTransform = &transform();
    muzzleFlashTransform = muzzleFlash ? &muzzleFlash->transform() : nullptr;
    AIComponent = object().getComponent<AI>();
    // The weapon effects hang off the player, reached from the AI link by link. If a link is
    // missing the reference stays as it was, and while it is null shots go without tracers and
    // impact effects but still do damage.
    if (const AI* ai = AIComponent.get())
        if (const engine::SceneObject* player = ai->playerObj.get())
            if (const auto* hub = player->getComponent<krelplayer>())
                if (const engine::SceneObject* weapons = hub->weaponObj.get())
                    WeaponEffectsComponent = weapons->getComponent(weapon_calls::WeaponEffects);
    if (const engine::Camera* camera = engine::Camera::main(world()))
        if (const auto* control = camera->object().getComponent<CameraControl>()) {
            playerObj = control->playerObj;
            FPSWalker = playerObj ? playerObj->getComponent<krelRigidBodyWalker>() : nullptr;
        }
    // A source of its own: the behaviour's voice and footstep sources must keep their clips.
    if (!aSource) {
        // Added only while aSource is empty, so enabling the component again reuses the same
        // source instead of piling up new ones.
        auto& source = object().addComponent<engine::AudioSource>();
        source.playOnAwake = false;
        aSource = &source;
    }
    // Puts the last shot two intervals back, so the wait counts as over even at clock time 0: with
    // fireRate 0.097 the start is -0.194, and -0.194 + 0.097 is below 0.
    shootStartTime = -2.0 * fireRate;
}

// 2. Fire.
void EnemyAttack::Fire() {
    // While reloading no shot goes out, but shotsFired and doneShooting stay untouched, so a burst
    // under way picks up its count once the flag drops, provided the target still holds.
    if (reloading) {
        shooting = false;
    } else if (shooting) {
        // A call that finds the interval over only clears the flag; the shot itself needs another
        // call. onUpdate makes the same test before it calls Fire, so a burst loses no frame here.
        if (shootStartTime + fireRate < now()) shooting = false;
    } else {
        FireOneShot();
        // Stamped after the shot on purpose of order: FireOneShot ends by enabling the component,
        // and onEnable overwrites shootStartTime.
        shootStartTime = now();
        // Opens the burst: from here onUpdate keeps calling Fire until the shot count is reached
        // or the target is lost.
        doneShooting = false;
        shooting = true;
        engine::log("fire");
    }
}

// A burst goes on against the player's object, the player's lean object, or another character
// whose AI component is still enabled. Without an AI or a target it ends.
bool EnemyAttack::targetStillValid() const {
    const AI* ai = AIComponent.get();
    if (!ai || !ai->target) return false;
    const engine::SceneObject* target = ai->target.get();
    if (ai->playerTransform && target == &ai->playerTransform->object()) return true;
    if (ai->leanObject() && target == ai->leanObject()) return true;
    const AI* other = ai->TargetAIComponent.get();
    return other && other->enabled();
}

// 3. The burst.
void EnemyAttack::onUpdate() {
    if (now() > shootStartTime + fireRate) shooting = false;
    // The extra count is drawn before the first comparison, so a burst never runs on the last one's.
    if (!doneShooting && !randBurstState) {
        // Drawn once per burst and held by randBurstState; drawing each frame would move the limit
        // while the burst runs.
        randShotsAmt = randomShots > 0 ? world().random().range(0, randomShots) : 0;
        randBurstState = true;
    }
    // The opening shot is already counted. With burstShots 3 and an extra of 1, Fire is repeated
    // while shotsFired is 1, 2 or 3 and the burst ends at 4; with burstShots 0 and no extra, the
    // opening shot is the only one.
    if (!doneShooting && shotsFired < burstShots + randShotsAmt && targetStillValid()) {
        Fire();
    } else {
        // Also runs on every idle frame, so each attack starts from zero and draws a new extra
        // count. The shooting flag is left alone, so the interval after the last shot still holds.
        shotsFired = 0;
        doneShooting = true;
        randBurstState = false;
    }
}

// The ray starts inside the character, so its own object and children must be passed over. The
// result points into hits and is valid only until that vector changes.
const engine::RaycastHit* EnemyAttack::firstHitOutsideSelf() const {
    for (const engine::RaycastHit& hit : hits)
        if (hit.object && hit.object != &object() && !hit.object->isChildOf(object())) return &hit;
    return nullptr;
}

// 4. One shot.
void EnemyAttack::FireOneShot() {
    engine::log("fire one shot");
    const AI* ai = AIComponent.get();
    // Without an AI there is no aim point or search mask; the shot is dropped uncounted and
    // silent, though Fire still starts the interval.
    if (!ai) return;
    const engine::Vec3 here = myTransform->position();

    const bool targetIsPlayer = ai->targetIsPlayer();
    const krelRigidBodyWalker* walker = FPSWalker.get();
    attack_rules::AimInput aim;
    aim.npcPosition = here;
    aim.lastVisibleTargetPosition = ai->lastVisibleTargetPosition;
    aim.inaccuracy = inaccuracy;
    // Only a player who is neither crouched nor prone is aimed at by eye height; a missing walker
    // counts as standing.
    aim.raiseToEyes = targetIsPlayer && !(walker && (walker->crouched || walker->prone));
    aim.playerUp = ai->playerTransform ? ai->playerTransform->up() : engine::Vec3{0, 1, 0};
    aim.targetEyeHeight = ai->targetEyeHeight;
    targetPos = attack_rules::aimPoint(aim, world().random());

    // The eye is raised along the world's y axis, not the character's own up, so a tilted
    // character still shoots from straight above its position.
    rayOrigin = here + engine::Vec3{0, ai->eyeHeight, 0};
    targetDir = attack_rules::shotDirection(rayOrigin, targetPos);

    auto* effects = dynamic_cast<WeaponEffects*>(WeaponEffectsComponent.get());
    if (effects && muzzleFlashTransform)
        effects->BulletTracers(targetDir, muzzleFlashTransform->position(), kTracerBehindMuzzle, 0, false);

    // Cleared first so that, with no physics world, the shot counts as a miss instead of reusing
    // the last shot's hits.
    hits.clear();
    hitObject = false;
    if (const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world()))
        hits = physics->raycastAll(rayOrigin, targetDir, attack_rules::rayLength(range, rayOrigin, targetPos),
                                   ai->searchMask);
    // The engine returns the hits nearest first, so the first outside the character is the one
    // that stops the shot: never the target through a wall.
    if (const engine::RaycastHit* hit = firstHitOutsideSelf()) {
        hitObject = true;
        // A copy, because the calls below run other objects' code and the pointer into hits would
        // not survive a change to that vector.
        const engine::RaycastHit shot = *hit;
        if (engine::Rigidbody* body = shot.rigidbody)
            body->addForceAtPosition(attack_rules::pushForce(targetDir, force, world().clock().fixedDeltaTime()),
                                     shot.point);
        // A hit without a collider can still push a body, but it causes neither effects nor
        // damage.
        if (shot.collider) {
            // Effects go by the layer of the collider's object, while damageByLayer goes by the
            // layer of hit.object. Both player layers get no impact effect.
            const int layer = shot.collider->object().layer();
            if (effects && layer != kPlayerLayer && layer != kPlayerLayer2)
                effects->ImpactEffects(shot.collider, shot.point, true, isMeleeAttack, shot.normal);
            // Must be set before damageByLayer, which reads the amount from the member.
            damageAmt = attack_rules::damageAmount(damage, world().random());
            damageByLayer(shot);
        }
    }

    // From here on hits and misses are treated alike: both sound, count towards the burst and arm
    // one muzzle flash.
    playFireSound();
    ++shotsFired;
    mFlashState = true;
    // The rest of the burst and the flash run in onUpdate and onLateUpdate, so a component that
    // was disabled when Fire was called has to be switched on.
    setEnabled(true);
}

// Expects hit.object to be set, which firstHitOutsideSelf ensures. A layer other than the four
// named above takes no damage.
void EnemyAttack::damageByLayer(const engine::RaycastHit& hit) {
    engine::SceneObject& on = *hit.object;
    const int layer = on.layer();
    if (layer == kWorldLayer) {
        WeaponHit prop;
        prop.damage = damageAmt;
        prop.attackerPos = myTransform->position();
        prop.attacker = myTransform;
        prop.isPlayer = false;
        if (WeaponHitReceiver* apple = receiverFor(on, HitRow::AppleFall)) apple->receiveWeaponHit(prop);
        // The order is a priority: an object with both BreakableObject and MineExplosion passes
        // the hit to the first only. AppleFall stands outside this choice and is told in addition.
        for (const HitRow row : {HitRow::BreakableObject, HitRow::ExplosiveObject, HitRow::MineExplosion})
            if (WeaponHitReceiver* receiver = receiverFor(on, row)) {
                receiver->receiveWeaponHit(prop);
                break;
            }
    } else if (layer == kPlayerLayer || layer == kPlayerLayer2) {
        if (auto* player = on.getComponent<krelplayer>()) player->ApplyDamage(damageAmt, myTransform, isMeleeAttack);
        if (auto* lean = on.getComponent<LeanColliderDamage>()) lean->ApplyDamage(damageAmt);
    } else if (layer == kCharacterLayer) {
        const engine::Vec3 from = myTransform->position();
        if (auto* character = on.getComponent<CharacterDamage>())
            character->ApplyDamage(damageAmt, {}, from, myTransform, false, false, nullptr, 0);
        if (auto* part = on.getComponent<LocationDamage>())
            part->ApplyDamage(damageAmt, {}, from, myTransform, false, false, 0);
    }
}

void EnemyAttack::playFireSound() {
    engine::AudioSource* source = aSource.get();
    if (!source) return;
    source->clip = firesnd;
    // fireFxRandPitch is the lower bound, so at 0.86 each shot plays between 0.86 and normal
    // pitch.
    source->pitch = world().random().range(fireFxRandPitch, 1.0f);
    if (source->volume > 0 && PlayerPref::IsSoundOn)
        source->playOneShot(firesnd, attack_rules::fireVolumeScale(source->volume));
}

// 5. The muzzle flash.
void EnemyAttack::onLateUpdate() {
    engine::MeshRenderer* flash = muzzleFlash.get();
    if (!flash) return;
    // The flash lasts a fixed share of the shot interval, so a faster fireRate also shortens it.
    if (now() - shootStartTime < fireRate * attack_rules::kFlashShare) {
        // The flag is used up here, so the renderer is switched on once per shot, not every frame
        // of the window.
        if (mFlashState) {
            flash->setEnabled(true);
            mFlashState = false;
        }
    } else {
        flash->setEnabled(false);
    }
}

}  // namespace game
