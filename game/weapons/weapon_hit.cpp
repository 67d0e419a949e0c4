// What a shot does to what it reaches: the push, the damage by layer, the impact.
#include <span>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/krelplayer.h"
#include "game/weapons/head_shoot.h"
#include "game/weapons/weapon_ballistics.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_effects.h"
#include "game/weapons/weapon_hit.h"

namespace game {

namespace {

constexpr int kFleshImpactCap = 3;
constexpr float kFleshImpactPullBack = 0.2f;  // blood shows in front of the body part, not inside it

WeaponHitReceiver* receiverFor(const engine::SceneObject& object, HitRow row) {
    // Walked in place rather than through getComponents, which builds a list every hit.
    for (const auto& component : object.components())
        if (auto* receiver = dynamic_cast<WeaponHitReceiver*>(component.get());
            receiver && !component->isDead() && receiver->hitRow() == row)
            return receiver;
    return nullptr;
}

// The first present row of `rows`, delivered; true when one was.
bool deliverFirst(const engine::SceneObject& object, std::span<const HitRow> rows, const WeaponHit& hit) {
    for (const HitRow row : rows)
        if (WeaponHitReceiver* receiver = receiverFor(object, row)) {
            receiver->receiveWeaponHit(hit);
            return true;
        }
    return false;
}

}  // namespace

void WeaponBehavior::HitObject(const engine::RaycastHit& hit, engine::Vec3 directionArg, bool isSecondCast) {
    // A first-person ray's direction is the sum of two unit vectors: it pushes and throws bodies
    // as hard as any other once it is a unit vector.
    const engine::Vec3 hitDirection = directionArg.normalized();

    // 1. Push.
    if (hit.rigidbody && hit.rigidbody->useGravity)
        hit.rigidbody->addForceAtPosition(
            ballistics::pushForce(hitDirection, static_cast<float>(force), world().clock().fixedDeltaTime()),
            hit.point, engine::ForceMode::Force);

    // 2. Damage.
    damageAmt = meleeActive ? offhandMeleeDamage : static_cast<float>(damage);

    // 3. Dispatch by layer.
    if (hit.object) dispatchHit(*hit.object, hitDirection);

    // 4. Nothing is drawn for the ray behind water.
    if (isSecondCast || !hit.object) return;
    // 5. Impact effect and mark; flesh impacts are capped per shot.
    auto* effects = dynamic_cast<WeaponEffects*>(WeaponEffectsComponent.get());
    const bool melee = isMelee() || meleeActive;
    if (hit.object->compareTag("Flesh")) {
        if (++hitCount > kFleshImpactCap || !effects) return;
        const engine::SceneObject* camera = mainCamTransform.get();
        const engine::Vec3 back = camera ? camera->transform().forward() * kFleshImpactPullBack : engine::Vec3::zero;
        effects->ImpactEffects(hit.collider, hit.point - back, false, melee, hit.normal);
        return;
    }
    if (!effects) return;
    effects->ImpactEffects(hit.collider, hit.point, false, melee, hit.normal);
    if (hit.collider && !hit.collider->isTrigger) effects->BulletMarks(hit, melee);
}

void WeaponBehavior::dispatchHit(engine::SceneObject& object, engine::Vec3 hitDirection) {
    const engine::SceneObject* camera = mainCamTransform.get();
    WeaponHit delivery;
    delivery.damage = damageAmt;
    delivery.attackDir = hitDirection;
    delivery.attackerPos = camera ? camera->transform().position() : transform().position();
    delivery.attacker = &transform();
    delivery.isPlayer = true;
    delivery.isExplosion = false;
    delivery.bodyForce = static_cast<float>(force);

    bool delivered = false;
    bool mark = false;
    const auto row = [&](const engine::SceneObject& on, HitRow which) {
        if (WeaponHitReceiver* receiver = receiverFor(on, which)) {
            receiver->receiveWeaponHit(delivery);
            delivered = mark = true;
        }
    };

    switch (object.layer()) {
    case 0: {
        row(object, HitRow::AppleFall);
        static constexpr HitRow props[] = {HitRow::BreakableObject, HitRow::ExplosiveObject, HitRow::MineExplosion};
        if (deliverFirst(object, props, delivery)) delivered = mark = true;
        break;
    }
    case 1:
        row(object, HitRow::BreakableObject);
        break;
    case 13:
        // Every row present runs.
        row(object, HitRow::CharacterDamage);
        row(object, HitRow::LocationDamage);
        row(*object.root(), HitRow::Hostage);
        row(object, HitRow::AI_For_Zombie);
        if (HeadShoot* head = object.getComponent<HeadShoot>()) {
            // One head shot per shot, however many pellets reach a head; each pellet still damages.
            delivered = head->HeadShotf(damageAmt, !headShotCounted_) || delivered;
            headShotCounted_ = true;
        }
        if (WeaponHitReceiver* computer = receiverFor(object, HitRow::ComputerDestroy)) {
            computer->receiveWeaponHit(delivery);
            delivered = true;
        }
        row(object, HitRow::ShootingTarget);
        break;
    case 23:
        row(object, HitRow::Suicide);
        break;
    case 24:
        engine::log("Die Hostage");
        break;
    default:
        break;
    }

    if (delivered) ++hitsLanded;
    if (mark && FPSPlayerComponent) FPSPlayerComponent->UpdateHitTime();
}

}  // namespace game
