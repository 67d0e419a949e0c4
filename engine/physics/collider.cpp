/*
 * Links a collider component to the physics world and answers questions about its place and shape.
 * Enabling attaches it and disabling detaches it. While it holds a slot, answers come from the
 * shape and pose physics has built; otherwise they are worked out from the object's transform.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine {

namespace {
// Starts at 1, so no collider gets id 0.
std::uint64_t nextColliderId = 1;
}

Collider::Collider() : id_(nextColliderId++) {}

Rigidbody* Collider::attachedRigidbody() const {
    if (slot_) return slot_->owner ? slot_->owner->rigidbody : nullptr;
    if (triangleMesh()) return nullptr;
    return object().getComponentInParent<Rigidbody>();
}

namespace {
struct Pose {
    Vec3 position;
    Quat rotation;
};

Pose colliderPose(const Collider& c, const ColliderShape& s) {
    const Transform& t = c.object().transform();
    const Quat r = t.rotation();
    // The centre already has the object's scale applied, so it is only rotated here.
    return {t.position() + r * s.center, r};
}
}  // namespace

Bounds Collider::bounds() const {
    if (slot_ && slot_->shape && slot_->owner) {
        btVector3 lo, hi;
        const btTransform pose = physics_->impl().worldPose(*slot_);
        slot_->shape->getAabb(pose, lo, hi);
        const Vec3 a = physics_detail::fromBt(lo), b = physics_detail::fromBt(hi);
        // Corners at 1 and 3 on an axis give centre 2 and half extent 1.
        return {(a + b) * 0.5f, (b - a) * 0.5f};
    }
    return {object().transform().position(), Vec3::zero};
}

Vec3 Collider::closestPoint(Vec3 p) const {
    // Uses the built shape, so edited fields don't count until physics rebuilds it.
    const ColliderShape s = slot_ ? slot_->built : shape(object().transform().lossyScale());
    if (s.kind == ColliderShape::Kind::Mesh || s.kind == ColliderShape::Kind::None) {
        const Bounds b = bounds();
        // Clamping leaves a point inside the box unchanged.
        return max(b.min(), min(b.max(), p));
    }
    btTransform pose;
    if (slot_ && slot_->owner) {
        pose = physics_->impl().worldPose(*slot_);
    } else {
        const auto at = colliderPose(*this, s);
        pose = physics_detail::toBt(at.position, at.rotation);
    }
    const Vec3 local = physics_detail::toShapeLocal(pose, s, p);
    return physics_detail::fromShapeLocal(pose, s, physics_detail::shapeClosestPoint(s, local));
}

void Collider::onEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::of(world())) physics->impl().attachCollider(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->impl().detachCollider(*this);
}

void Collider::onDestroy() {
    // Looks the world up afresh, since physics_ is null for a collider that never joined.
    if (PhysicsWorld* physics = PhysicsWorld::of(world())) physics->impl().forgetCollider(id_);
}

}  // namespace engine
