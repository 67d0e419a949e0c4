/*
 * Ties joint components to Bullet constraints. Enabling a joint gives it a slot in the world's
 * list, and syncJoints then walks that list: it forms a joint once its bodies have slots, drops
 * the constraint when a body changes, and marks the joint broken when Bullet has disabled the
 * constraint. Spring joints get no constraint and instead push their bodies with a force at each
 * sync. Joint and slot point at each other, so attaching and detaching update both sides.
 */
#include "engine/physics/joints.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_internal.h"

namespace engine {

using namespace physics_detail;

void Joint::onEnable() {
    if (PhysicsWorld* physics = PhysicsWorld::of(world())) physics->impl().attachJoint(*this);
}

void Joint::onDisable() {
    if (physics_) physics_->impl().detachJoint(*this);
}

void HingeJoint::describe(TypeBuilder<HingeJoint>& b) {
    describeBase(b);
    b.field("useLimits", &HingeJoint::useLimits).field("minAngle", &HingeJoint::minAngle).field("maxAngle", &HingeJoint::maxAngle);
}

void ConeTwistJoint::describe(TypeBuilder<ConeTwistJoint>& b) {
    describeBase(b);
    b.field("swingLimit1", &ConeTwistJoint::swingLimit1)
        .field("swingLimit2", &ConeTwistJoint::swingLimit2)
        .field("twistLimit", &ConeTwistJoint::twistLimit);
}

void SpringJoint::describe(TypeBuilder<SpringJoint>& b) {
    describeBase(b);
    b.field("spring", &SpringJoint::spring)
        .field("damper", &SpringJoint::damper)
        .field("minDistance", &SpringJoint::minDistance)
        .field("maxDistance", &SpringJoint::maxDistance);
}

namespace physics_detail {

namespace {

struct Frame {
    Vec3 position;
    Quat rotation;
};

Frame objectPose(const BodySlot& b) {
    const Transform& t = b.rigidbody->object().transform();
    return {t.position(), t.rotation()};
}

// A constraint frame in a body's centre-of-mass frame, from a point and orientation in its object frame.
btTransform inBodyFrame(const BodySlot& b, Vec3 point, Quat rotation) { return toBt(point - b.com, rotation); }

}  // namespace

void WorldImpl::attachJoint(Joint& j) {
    if (j.slot_) return;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = &j;
    slot->spring = dynamic_cast<const SpringJoint*>(&j);
    slot->index = joints.size();
    j.slot_ = slot.get();
    j.physics_ = &owner;
    joints.push_back(std::move(slot));
}

void WorldImpl::detachJoint(Joint& j) {
    JointSlot* slot = j.slot_;
    if (!slot) return;
    // This comes first because it takes the constraint out of Bullet's world and writes through
    // the slot, which is destroyed by the pop below.
    dropConstraint(*slot);
    j.slot_ = nullptr;
    j.physics_ = nullptr;
    j.formed_ = false;
    const std::size_t i = slot->index;
    // The last slot fills the gap, so its stored index must follow: with 5 joints, removing index
    // 1 moves the slot at 4 to 1. The order of joints is not kept.
    if (i + 1 != joints.size()) {
        std::swap(joints[i], joints.back());
        joints[i]->index = i;
    }
    joints.pop_back();
}

void WorldImpl::dropConstraint(JointSlot& slot) {
    if (slot.constraint) {
        // Bullet's world holds a plain pointer to the constraint, so it has to be removed there
        // before it is freed.
        dynamics->removeConstraint(slot.constraint.get());
        slot.constraint.reset();
    }
    slot.bodyA = slot.bodyB = nullptr;
    slot.joint->formed_ = false;
}

void WorldImpl::dropConstraintsOf(const BodySlot& body) {
    for (auto& j : joints)
        if (j->bodyA == &body || j->bodyB == &body) dropConstraint(*j);
}

void WorldImpl::syncJoints(float dt) {
    // Like the bodies' sync, bound by memory: each joint's slot, component and constraint are
    // asked for a few joints ahead.
    for (std::size_t i = 0; i < joints.size(); ++i) {
        // The slot is fetched eight ahead so that it is likely in cache when, four joints later,
        // its pointers are read to fetch the component and constraint.
        if (i + 8 < joints.size()) __builtin_prefetch(joints[i + 8].get());
        if (i + 4 < joints.size()) {
            const JointSlot& ahead = *joints[i + 4];
            __builtin_prefetch(ahead.joint);
            __builtin_prefetch(ahead.constraint.get());
        }
        JointSlot& slot = *joints[i];
        Joint& j = *slot.joint;
        if (j.broken_) continue;
        if (slot.constraint && !slot.constraint->isEnabled()) {
            // Bullet switched it off: the break threshold was passed.
            dropConstraint(slot);
            j.broken_ = true;
            continue;
        }
        const Rigidbody* own = slot.ownBody.get();
        if (!own) {
            slot.ownBody.reset(j.object().getComponent<Rigidbody>());
            own = slot.ownBody.get();
        }
        BodySlot* a = own ? own->slot_ : nullptr;
        const Rigidbody* other = j.connectedBody.get();
        BodySlot* b = other ? other->slot_ : nullptr;
        // A connected body that has no slot yet keeps the joint waiting rather than tying it to
        // the world. Both ends on the same body never form a joint.
        const bool ready = a && (!other || b) && a != b;
        // This runs before the ready check, so a joint that lost a body also loses its old
        // constraint. Pointing connectedBody at another body rebuilds the joint in the same way.
        if (slot.joint->formed_ && (slot.bodyA != a || slot.bodyB != b)) dropConstraint(slot);
        if (!ready) continue;
        if (!j.formed_) formJoint(slot, *a, b, dt);
        if (slot.spring) applySpring(*slot.spring, *a, b);
    }
}

void WorldImpl::formJoint(JointSlot& slot, BodySlot& a, BodySlot* b, float dt) {
    Joint& j = *slot.joint;
    const Frame pa = objectPose(a);
    const Vec3 worldAnchor = pa.position + pa.rotation * j.anchor;
    // With this body at (0,2,0), anchor (0,1,0) and no rotation, the world anchor is (0,3,0); an
    // unrotated connected body at (1,3,0) then gets connectedAnchor (-1,0,0). The field is
    // overwritten each time the joint forms.
    if (j.autoConfigureConnectedAnchor) {
        if (b) {
            const Frame pb = objectPose(*b);
            j.connectedAnchor = pb.rotation.inverse() * (worldAnchor - pb.position);
        } else {
            j.connectedAnchor = worldAnchor;
        }
    }
    slot.bodyA = &a;
    slot.bodyB = b;
    j.formed_ = true;
    if (dynamic_cast<const SpringJoint*>(&j)) return;  // a force, applied each step

    const Vec3 axis = j.axis.normalized() == Vec3::zero ? Vec3::right : j.axis.normalized();
    // Hinges turn about their frame's Z axis, cone-twists twist about X.
    const bool hinge = dynamic_cast<const HingeJoint*>(&j) != nullptr;
    // Turns the axis Bullet works about onto the joint's own axis.
    const Quat axisFrame = Quat::fromToRotation(hinge ? Vec3::forward : Vec3::right, axis);
    const Quat worldFrame = pa.rotation * axisFrame;
    const btTransform frameA = inBodyFrame(a, j.anchor, axisFrame);
    btTransform frameB;
    // Without a connected body the other end is Bullet's shared fixed body, and frame B is given
    // directly in world space.
    btRigidBody* bodyB = &btTypedConstraint::getFixedBody();
    if (b) {
        const Frame pb = objectPose(*b);
        // Both frames get the same world orientation, so the pose the bodies have now becomes the
        // joint's rest pose, from which its limits are measured.
        frameB = inBodyFrame(*b, j.connectedAnchor, pb.rotation.inverse() * worldFrame);
        bodyB = b->body();
    } else {
        frameB = toBt(j.connectedAnchor, worldFrame);
    }
    btRigidBody& bodyA = *a.body();
    if (const auto* h = dynamic_cast<const HingeJoint*>(&j)) {
        auto c = std::make_unique<btHingeConstraint>(bodyA, *bodyB, frameA, frameB);
        if (h->useLimits) c->setLimit(h->minAngle * kDegToRad, h->maxAngle * kDegToRad);
        slot.constraint = std::move(c);
    } else if (const auto* ct = dynamic_cast<const ConeTwistJoint*>(&j)) {
        auto c = std::make_unique<btConeTwistConstraint>(bodyA, *bodyB, frameA, frameB);
        c->setLimit(ct->swingLimit1 * kDegToRad, ct->swingLimit2 * kDegToRad, ct->twistLimit * kDegToRad);
        slot.constraint = std::move(c);
    } else {
        slot.constraint = std::make_unique<btFixedConstraint>(bodyA, *bodyB, frameA, frameB);
    }
    // Bullet compares impulses, not forces: a breakForce of 100 with a step of 0.02 gives a
    // threshold of 2. An infinite force leaves Bullet's default threshold in place.
    if (std::isfinite(j.breakForce)) slot.constraint->setBreakingImpulseThreshold(j.breakForce * dt);
    dynamics->addConstraint(slot.constraint.get(), !j.enableCollision);
    // A sleeping body would not respond to the new constraint, so both ends are woken.
    bodyA.activate(true);
    bodyB->activate(true);
}

void WorldImpl::applySpring(const SpringJoint& j, BodySlot& a, BodySlot* b) {
    const Frame pa = objectPose(a);
    const Vec3 pointA = pa.position + pa.rotation * j.anchor;
    Vec3 pointB = j.connectedAnchor;
    if (b) {
        const Frame pb = objectPose(*b);
        pointB = pb.position + pb.rotation * j.connectedAnchor;
    }
    const Vec3 gap = pointB - pointA;
    const float length = gap.magnitude();
    // Positive stretch pulls the anchors together and negative pushes them apart. With spring 10
    // and distances 1 to 3, a length of 5 gives 2 and a pull of 20, while 0.5 gives -0.5 and a
    // push of 5, before damping.
    float stretch = 0.0f;
    if (length > j.maxDistance)
        stretch = length - j.maxDistance;
    else if (length < j.minDistance)
        stretch = length - j.minDistance;
    // Within the allowed range there is no force, damping included. Anchors that almost coincide
    // give no usable direction to divide out.
    if (stretch == 0.0f || length < 1e-6f) return;
    const Vec3 dir = gap / length;
    const Vec3 va = a.rigidbody->pointVelocity(pointA);
    const Vec3 vb = b ? b->rigidbody->pointVelocity(pointB) : Vec3::zero;
    // The dot product is the speed at which the gap grows, so the damper resists both parting and
    // closing.
    const Vec3 force = dir * (j.spring * stretch + j.damper * dot(vb - va, dir));
    a.rigidbody->addForceAtPosition(force, pointA);
    if (b) b->rigidbody->addForceAtPosition(-force, pointB);
}

}  // namespace physics_detail
}  // namespace engine
