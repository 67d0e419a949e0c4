/*
 * Flies a pooled arrow by casting a ray ahead on each update, sticks it into the first collider it
 * accepts and returns it to the pool when its stay is over. InitializeProjectile has to run before
 * each flight, because it clears what the last one left behind. While `hit` is false onUpdate runs
 * fly(), which may call HitTarget; from then on whileStuck() measures the stay from hitTime. An
 * arrow in a moving body hangs under an anchor object, and it is taken off that anchor before the
 * anchor is destroyed.
 */
#include "game/weapons/arrow_object.h"

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/enemy_calls.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/weapons/blast.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/weapon_calls.h"
#include "game/weapons/weapon_hit.h"

namespace game {

namespace {
constexpr float kAnchorGrace = 1;         // the anchor outlives the arrow's stay by this
constexpr float kSinkIntoBodyPart = 0.15f;  // how far short of a body part's centre an arrow sits

// Null without a pool, in which case the arrow is simply left without a parent.
engine::SceneObject* poolObject(const engine::World& world) {
    KrelObjectPool* pool = KrelObjectPool::instance(world);
    return pool ? &pool->object() : nullptr;
}
}  // namespace

void ArrowObject::describe(engine::TypeBuilder<ArrowObject>& type) {
    type.field("damage", &ArrowObject::damage)
        .field("damageAdd", &ArrowObject::damageAdd)
        .field("damageAddAmt", &ArrowObject::damageAddAmt)
        .field("force", &ArrowObject::force)
        .field("velFactor", &ArrowObject::velFactor)
        .field("visibleDelay", &ArrowObject::visibleDelay)
        .field("objectPoolIndex", &ArrowObject::objectPoolIndex)
        .field("waitDuration", &ArrowObject::waitDuration)
        .field("hitCheckDist", &ArrowObject::hitCheckDist)
        .field("rayMask", &ArrowObject::rayMask)
        .field("scale", &ArrowObject::scale)
        .field("initialColSize", &ArrowObject::initialColSize)
        .field("hit", &ArrowObject::hit)
        .field("falling", &ArrowObject::falling)
        .operation("InitializeProjectile", &ArrowObject::InitializeProjectile);
}

float ArrowObject::now() const { return static_cast<float>(world().clock().time()); }

void ArrowObject::onCreate() { findParts(); }

// Fills only the references that are still empty, so both onCreate and each launch can call it.
void ArrowObject::findParts() {
    if (!myRigidbody) myRigidbody.reset(object().getComponent<engine::Rigidbody>());
    if (!myBoxCol) myBoxCol.reset(object().getComponent<engine::BoxCollider>());
    if (!myMeshRenderer) myMeshRenderer.reset(object().getComponentInChildren<engine::MeshRenderer>(true));
    if (!AmmoPickupComponent) AmmoPickupComponent.reset(object().getComponent(weapon_calls::AmmoPickUpItem.receiver));
}

void ArrowObject::onStart() {
    if (!FPSPlayerComponent) FPSPlayerComponent.reset(world().findComponent<krelplayer>(true));
    playerCapsule();
}

// Found when first needed too: an arrow can meet something in the frame it was launched.
const engine::Collider* ArrowObject::playerCapsule() {
    // Without a walker that has a capsule the result stays null, and the search is repeated on the
    // next call.
    if (!playerCapsule_)
        if (const auto* walker = world().findComponent<krelRigidBodyWalker>(true); walker && walker->capsule)
            playerCapsule_.reset(walker->capsule.get());
    return playerCapsule_.get();
}

// Undoes whatever HitTarget and comeLoose changed: the kinematic body, the larger or solid box,
// the tag, the parent and the enabled pick-up. The mesh is hidden here and shown again by onUpdate
// once visibleDelay has passed.
void ArrowObject::InitializeProjectile() {
    findParts();
    hit = false;
    falling = false;
    hitCol.reset();
    if (engine::Component* pickup = AmmoPickupComponent.get()) pickup->setEnabled(false);
    if (engine::MeshRenderer* mesh = myMeshRenderer.get()) mesh->setEnabled(false);
    startTime = now();
    if (engine::Rigidbody* body = myRigidbody.get()) body->isKinematic = false;
    if (engine::BoxCollider* box = myBoxCol.get()) {
        box->size = initialColSize;
        box->isTrigger = true;
    }
    object().setTag("Untagged");
    object().setParent(poolObject(world()));
    transform().setLocalScale(scale);
    dropAnchor();
}

// Does nothing when there is no anchor, so it can be called at any time. The arrow moves out from
// under the anchor first, so that it is no longer a child when the anchor is destroyed.
void ArrowObject::dropAnchor() {
    engine::SceneObject* anchor = emptyObject.get();
    if (!anchor) return;
    if (object().isChildOf(*anchor)) object().setParent(poolObject(world()));
    world().destroy(*anchor);
    emptyObject.reset();
}

void ArrowObject::onUpdate() {
    if (engine::MeshRenderer* mesh = myMeshRenderer.get(); mesh && !mesh->enabled() && now() > startTime + visibleDelay)
        mesh->setEnabled(true);
    if (!hit) {
        fly();
    } else {
        whileStuck();
    }
}

void ArrowObject::fly() {
    if (const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world())) {
        // The reach grows with velFactor: at 0 it is hitCheckDist, at 0.5 it is 2.5 times that,
        // and at 1 four times.
        const float length = hitCheckDist * (1 + 3 * velFactor);
        if (const auto ahead = physics->raycast(transform().position(), transform().forward(), length, rayMask,
                                                engine::QueryTriggers::Ignore))
            HitTarget(*ahead);
    }
    // HitTarget may have stuck the arrow just above, and turning it now would change the angle at
    // which it struck.
    if (hit || falling) return;
    // Near standstill the velocity gives no usable direction, so the last rotation is kept.
    if (const engine::Rigidbody* body = myRigidbody.get(); body && body->speed() > 0.01f)
        transform().setRotation(engine::Quat::lookRotation(body->velocity()));
}

void ArrowObject::whileStuck() {
    // The stay runs from the moment of impact, and coming loose does not restart it: with a
    // waitDuration of 10, an arrow that drops after 8 has 2 left.
    if (now() > hitTime + waitDuration) {
        backToPool();
        return;
    }
    const engine::Collider* stuckIn = hitCol.get();
    // A collider that was switched off no longer holds the arrow. `falling` keeps this from
    // running again on later updates.
    if (!falling && stuckIn && !stuckIn->isActiveAndEnabled()) comeLoose(false);
}

void ArrowObject::backToPool() {
    object().setParent(poolObject(world()));
    dropAnchor();
    if (KrelObjectPool* pool = KrelObjectPool::instance(world())) pool->RecyclePooledObj(objectPoolIndex, &object());
}

// Gives the arrow back to physics with a solid box, so it can drop and come to rest on something.
// `hit` stays true, so whileStuck() still ends its stay.
void ArrowObject::comeLoose(bool detach) {
    if (detach) object().setParent(nullptr);
    if (engine::Rigidbody* body = myRigidbody.get()) body->isKinematic = false;
    if (engine::BoxCollider* box = myBoxCol.get()) box->isTrigger = false;
    object().setTag("Usable");
    falling = true;
}

void ArrowObject::HitTarget(const engine::RaycastHit& rayHit) {
    // 1. What an arrow flies through.
    engine::Collider* collider = rayHit.collider;
    // Returning here leaves `hit` false, so the arrow keeps flying and casts again on the next
    // update.
    if (hit || !collider || collider == playerCapsule() || collider->object().getComponent<ArrowObject>()) return;

    // 2. Stick: a pick-up now, with a box easier to find.
    hitCol.reset(collider);
    arrowRayHit = rayHit;
    // Kinematic stops the flight at once; without it the body would carry on past the point of
    // impact.
    if (engine::Rigidbody* body = myRigidbody.get()) body->isKinematic = true;
    object().setTag("Usable");
    if (engine::BoxCollider* box = myBoxCol.get()) box->size = {2 * initialColSize.x, 2 * initialColSize.y, initialColSize.z};
    if (engine::Component* pickup = AmmoPickupComponent.get()) pickup->setEnabled(true);
    // Only the position changes, so rideOn and damageTarget can still read the flight direction
    // from forward().
    transform().setPosition(rayHit.point);

    // 3. Ride what moves.
    rideOn(rayHit);
    // 4.
    damageTarget(rayHit);
    // 5. The impact effect is the weapon effects' melee impact.
    // 6.
    hit = true;
    hitTime = now();
}

void ArrowObject::rideOn(const engine::RaycastHit& rayHit) {
    engine::Rigidbody* struck = rayHit.collider->attachedRigidbody();
    // A collider without a rigidbody needs no anchor: the arrow keeps the parent it had in flight.
    if (!struck) return;
    struck->addForce(transform().forward() * force, engine::ForceMode::Impulse);
    engine::SceneObject& anchor = world().createObject("Arrow Anchor");
    // The anchor sits at the point of impact and is a child of the struck collider, so the arrow
    // under it follows the collider's movement and turning.
    anchor.transform().setPositionAndRotation(rayHit.point, rayHit.collider->transform().rotation());
    anchor.setParent(&rayHit.collider->object());
    object().setParent(&anchor);
    emptyObject.reset(&anchor);
    // Normally dropAnchor removes the anchor earlier. This timed destroy covers an arrow that does
    // not get that far, and the extra second lets whileStuck() take the arrow off first.
    world().destroy(anchor, waitDuration + kAnchorGrace);
}

void ArrowObject::damageTarget(const engine::RaycastHit& rayHit) {
    engine::SceneObject& target = rayHit.collider->object();
    const engine::SceneObject* camera = world().find("Main Camera");
    WeaponHit delivery;
    delivery.damage = damage + damageAddAmt;
    delivery.attackDir = transform().forward();
    // The attack is reported as coming from the camera; without one, the arrow's own position
    // stands in.
    delivery.attackerPos = camera ? camera->transform().position() : transform().position();
    delivery.attacker = &transform();
    delivery.isPlayer = true;
    delivery.isExplosion = false;
    // The push has already been given by rideOn.
    delivery.bodyForce = 0;

    bool landed = false;
    // The layer decides who is told of the damage. On a layer not listed the arrow still sticks
    // and pushes, but nothing is delivered.
    switch (target.layer()) {
    case 13: {
        // A dead character (its behaviour switched off) takes nothing, but the arrow still sticks.
        engine::SceneObject* character = blast::victimOf(target);
        const engine::Component* ai = character ? character->getComponent(enemy_calls::AI) : nullptr;
        if (ai && ai->enabled()) {
            static constexpr HitRow character_[] = {HitRow::CharacterDamage};
            static constexpr HitRow part[] = {HitRow::LocationDamage};
            landed = blast::deliverFirst(target, character_, delivery);
            // The call stands left of the ||, so the body part gets its delivery even when the
            // character's has already landed.
            landed = blast::deliverFirst(target, part, delivery) || landed;
        }
        const engine::Vec3 centre = rayHit.collider->transform().position();
        const engine::Vec3 in = centre - rayHit.point;
        // Moves the arrow along the line to the centre until it is 0.15 short of it: from a hit
        // 0.4 away it goes 0.25 deeper, from one 0.1 away it backs out by 0.05. The length test
        // avoids normalizing a vector of almost zero.
        if (in.magnitude() > 0.00001f) transform().setPosition(centre - in.normalized() * kSinkIntoBodyPart);
        break;
    }
    case 1: {
        static constexpr HitRow rows[] = {HitRow::BreakableObject};
        landed = blast::deliverFirst(target, rows, delivery);
        break;
    }
    case 0: {
        static constexpr HitRow rows[] = {HitRow::AppleFall, HitRow::BreakableObject, HitRow::ExplosiveObject,
                                          HitRow::MineExplosion};
        landed = blast::deliverFirst(target, rows, delivery);
        break;
    }
    default:
        break;
    }
    // The player's hit time is updated only when a receiver took the damage, so an arrow in a wall
    // or a dead character does not count.
    if (landed && FPSPlayerComponent) FPSPlayerComponent->UpdateHitTime();
}

}  // namespace game
