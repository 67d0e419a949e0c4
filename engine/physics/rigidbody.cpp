/*
 * Forwards velocity, force and sleep calls to a Bullet body reached through slot_, which is null
 * while the component is outside a physics world. Without a slot, velocities are stored in pending
 * fields and pose targets go straight to the transform, while forces are dropped. With one, pushes
 * reach Bullet at once, but move targets and centre of mass changes are only recorded in the slot
 * for the physics world to pick up. Enabling the component asks the world for a slot and disabling
 * it gives the slot up.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine {

using namespace physics_detail;

namespace {
// Gives null for a body without a slot or with a kinematic one, so callers treat both as nothing
// to push. It tests the slot's own mode, not the isKinematic field, which may have been changed
// since the last step.
btRigidBody* simulated(BodySlot* slot) { return slot && !slot->kinematic ? slot->body() : nullptr; }
// Pushes that are not numbers are dropped, so one bad value cannot poison the simulation.
btRigidBody* pushable(BodySlot* slot, Vec3 a, Vec3 b = Vec3::zero) {
    return isFinite(a) && isFinite(b) ? simulated(slot) : nullptr;
}
}  // namespace

Vec3 Rigidbody::velocity() const { return slot_ ? fromBt(slot_->body()->getLinearVelocity()) : pendingVelocity_; }

// Activates the body because Bullet does not integrate a sleeping one. Before joining, the value
// is kept as pending; on a kinematic body in the world the call has no effect.
void Rigidbody::setVelocity(Vec3 v) {
    if (!isFinite(v)) return;
    if (btRigidBody* body = simulated(slot_)) {
        body->setLinearVelocity(toBt(v));
        body->activate(true);
    } else if (!slot_) {
        pendingVelocity_ = v;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return slot_ ? fromBt(slot_->body()->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
    if (!isFinite(w)) return;
    if (btRigidBody* body = simulated(slot_)) {
        body->setAngularVelocity(toBt(w));
        body->activate(true);
    } else if (!slot_) {
        pendingAngularVelocity_ = w;
    }
}

// Bullet wants the offset from the centre of mass, not a world point. Both branches compute v + w
// x r: with v = 0, w = (0,0,2) and r = (1,0,0) the result is (0,2,0).
Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    if (slot_) {
        const btRigidBody* body = slot_->body();
        return fromBt(body->getVelocityInLocalPoint(toBt(worldPoint) - body->getCenterOfMassPosition()));
    }
    return pendingVelocity_ + cross(pendingAngularVelocity_, worldPoint - worldCenterOfMass());
}

Vec3 Rigidbody::position() const { return object().transform().position(); }
Quat Rigidbody::rotation() const { return object().transform().rotation(); }

void Rigidbody::setPosition(Vec3 p) { object().transform().setPosition(p); }
void Rigidbody::setRotation(Quat r) { object().transform().setRotation(r); }

Vec3 Rigidbody::centerOfMass() const {
    if (slot_) return slot_->com;
    return hasCenterOfMassOverride_ ? centerOfMassOverride_ : Vec3::zero;
}

// Only marks the mass data as stale. While the body has a slot, centerOfMass() goes on returning
// slot_->com until that is refreshed.
void Rigidbody::setCenterOfMass(Vec3 local) {
    centerOfMassOverride_ = local;
    hasCenterOfMassOverride_ = true;
    if (slot_) slot_->massDirty = true;
}

void Rigidbody::resetCenterOfMass() {
    hasCenterOfMassOverride_ = false;
    if (slot_) slot_->massDirty = true;
}

// Applies no scale, because the centre of mass is already in world units.
Vec3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * centerOfMass(); }

bool Rigidbody::isSleeping() const {
    return slot_ && !slot_->kinematic && slot_->body()->getActivationState() == ISLAND_SLEEPING;
}

// Velocities are cleared first so the body does not resume its old motion when something wakes it.
void Rigidbody::sleep() {
    if (btRigidBody* body = simulated(slot_)) {
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::wakeUp() {
    if (btRigidBody* body = simulated(slot_)) body->activate(true);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    btRigidBody* body = pushable(slot_, force);
    if (!body) return;
    body->activate(true);
    const btVector3 f = toBt(force);
    // Force and Acceleration add to what Bullet integrates over the next step; Impulse and
    // VelocityChange alter the velocity at once. Acceleration divides by the inverse mass to
    // cancel the mass: at 2 kg the inverse is 0.5, so 10 becomes a force of 20, which accelerates
    // the body by 10.
    switch (mode) {
        case ForceMode::Force: body->applyCentralForce(f); break;
        case ForceMode::Acceleration: body->applyCentralForce(f / body->getInvMass()); break;
        case ForceMode::Impulse: body->applyCentralImpulse(f); break;
        // Setting the velocity directly bypasses Bullet's linear factor, so it is applied by hand
        // to keep locked axes still.
        case ForceMode::VelocityChange: body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor()); break;
    }
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    btRigidBody* body = pushable(slot_, torque);
    if (!body) return;
    body->activate(true);
    const btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force: body->applyTorque(t); break;
        // Inverting the world inverse inertia gives the inertia tensor, which turns a wanted
        // angular acceleration into a torque.
        case ForceMode::Acceleration: body->applyTorque(body->getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: body->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
}

void Rigidbody::addRelativeTorque(Vec3 localTorque, ForceMode mode) { addTorque(rotation() * localTorque, mode); }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode) {
    btRigidBody* body = pushable(slot_, force, worldPosition);
    if (!body) return;
    body->activate(true);
    const btVector3 f = toBt(force);
    // Bullet takes the lever arm from the centre of mass; a push whose line misses that centre
    // also spins the body.
    const btVector3 rel = toBt(worldPosition) - body->getCenterOfMassPosition();
    const float mass = 1.0f / body->getInvMass();
    switch (mode) {
        case ForceMode::Force: body->applyForce(f, rel); break;
        case ForceMode::Acceleration: body->applyForce(f * mass, rel); break;
        case ForceMode::Impulse: body->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: body->applyImpulse(f * mass, rel); break;
    }
}

// Finds the body point nearest the blast, scales the push by its distance and applies it there, so
// an off-centre hit adds spin. The centre of mass is the starting candidate, which covers a body
// without solid colliders.
void Rigidbody::addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier, ForceMode mode) {
    // An infinite radius is let through and gives full force at every distance; only NaN is
    // refused. Passing pushable() also proves slot_ is not null for the loop below.
    if (!pushable(slot_, centre) || !std::isfinite(force) || std::isnan(radius) || !std::isfinite(upwardsModifier)) return;
    const Vec3 com = worldCenterOfMass();
    Vec3 nearest = com;
    float best = distance(centre, com);
    for (const ColliderSlot* c : slot_->children) {
        if (c->trigger) continue;
        const Vec3 p = c->collider->closestPoint(centre);
        if (const float d = distance(centre, p); d < best) {
            best = d;
            nearest = p;
        }
    }
    if (radius > 0.0f && best > radius) return;
    // With radius 10 and the nearest point 4 away, the push keeps 1 - 0.4 = 0.6 of its force.
    const float falloff = radius > 0.0f ? 1.0f - best / radius : 1.0f;
    const Vec3 from = centre - Vec3::up * upwardsModifier;
    Vec3 dir = (nearest - from).normalized();
    // The direction is zero when the lowered centre coincides with the nearest point; the line to
    // the centre of mass is tried next, then straight up.
    if (dir == Vec3::zero) dir = (com - from).normalized();
    if (dir == Vec3::zero) dir = Vec3::up;
    addForceAtPosition(dir * (force * falloff), nearest, mode);
}

// With a slot the target is only stored, so of several calls before it is consumed the last one
// wins.
void Rigidbody::movePosition(Vec3 target) {
    if (!slot_) return object().transform().setPosition(target);
    slot_->movePosition = target;
    slot_->hasMovePosition = true;
}

void Rigidbody::moveRotation(Quat target) {
    if (!slot_) return object().transform().setRotation(target);
    slot_->moveRotation = target.normalized();
    slot_->hasMoveRotation = true;
}

namespace {
// With a fixed step of 0.02, a last step at 1.00 and game time 1.015, this gives 0.75. The clamp
// stops the drawn pose from running beyond the last two steps.
float stepFraction(const World& world) {
    const Clock& c = world.clock();
    return std::clamp(static_cast<float>((c.time() - c.fixedTime()) / c.fixedDeltaTime()), 0.0f, 1.0f);
}
}  // namespace

Vec3 Rigidbody::interpolatedPosition() const {
    if (!slot_) return position();
    return lerp(slot_->previousPosition, slot_->lastPosition, stepFraction(world()));
}

Quat Rigidbody::interpolatedRotation() const {
    if (!slot_) return rotation();
    return slerp(slot_->previousRotation, slot_->lastRotation, stepFraction(world()));
}

// If the world has no physics service yet, the body stays without a slot and keeps using its
// pending values.
void Rigidbody::onEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::of(world())) physics->impl().attachBody(*this);
}

// Uses the stored physics_ pointer rather than a fresh lookup, so a body that never joined is
// skipped.
void Rigidbody::onDisable() {
    if (physics_) physics_->impl().detachBody(*this);
}

void Rigidbody::describe(TypeBuilder<Rigidbody>& b) {
    b.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic)
        .field("freezeRotationX", &Rigidbody::freezeRotationX)
        .field("freezeRotationY", &Rigidbody::freezeRotationY)
        .field("freezeRotationZ", &Rigidbody::freezeRotationZ)
        .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
        .operation("WakeUp", &Rigidbody::wakeUp)
        .operation("Sleep", &Rigidbody::sleep);
}

}  // namespace engine
