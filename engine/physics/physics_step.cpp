// One fixed step: bring Bullet up to date with the objects, simulate, write poses back.
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine::physics_detail {

namespace {

// Syncing bodies is bound by memory, not arithmetic: each body's slot, component, object, collider
// and Bullet body are allocations of their own, one after another in a chain of pointers. Asking
// for them a few bodies ahead, a link further down the chain at each stage, keeps those loads in
// flight together instead of one at a time.
[[gnu::always_inline]] inline void prefetch(const void* p, int cacheLines = 1) {
    for (int line = 0; line < cacheLines; ++line) __builtin_prefetch(static_cast<const char*>(p) + 64 * line);
}

class HookedWorld : public btDiscreteDynamicsWorld {
public:
    explicit HookedWorld(WorldImpl& impl)
        : btDiscreteDynamicsWorld(&impl.dispatcher, &impl.broadphase, &impl.solver, &impl.configuration), impl_(impl) {}

    void performDiscreteCollisionDetection() override {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        if (impl_.stepping) impl_.afterNarrowphase();
    }
    // Kinematic bodies are handed their poses and velocities as they are synced, while each is
    // at hand (WorldImpl::syncBody), not in a second pass over every collision object.
    void saveKinematicState(btScalar) override {}
    // No body has a motion state: dynamic poses are read from the bodies after the step.
    void synchronizeMotionStates() override {}
    // Bullet's own loop, the same objects in the same order, each object and what it points to
    // asked for a few objects ahead.
    void updateAabbs() override {
        const int n = m_collisionObjects.size();
        for (int i = 0; i < n; ++i) {
            if (i + 8 < n) prefetch(m_collisionObjects[i + 8], 5);
            if (i + 4 < n) {
                const btCollisionObject& ahead = *m_collisionObjects[i + 4];
                if (ahead.getBroadphaseHandle()) prefetch(ahead.getBroadphaseHandle(), 2);
                prefetch(ahead.getCollisionShape(), 2);
            }
            if (i + 2 < n)
                if (const btBroadphaseProxy* proxy = m_collisionObjects[i + 2]->getBroadphaseHandle())
                    prefetch(static_cast<const btDbvtProxy*>(proxy)->leaf);
            btCollisionObject* object = m_collisionObjects[i];
            if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
        }
    }

private:
    WorldImpl& impl_;
};

bool samePose(Vec3 p, Quat r, Vec3 p2, Quat r2) { return p == p2 && r == r2; }

btVector3 angularFactorOf(const Rigidbody& rb) {
    return {rb.freezeRotationX ? 0.0f : 1.0f, rb.freezeRotationY ? 0.0f : 1.0f, rb.freezeRotationZ ? 0.0f : 1.0f};
}

void clampSpin(btRigidBody& body, float maxSpin) {
    const btVector3 w = body.getAngularVelocity();
    const float len = w.length();
    if (maxSpin >= 0.0f && len > maxSpin && len > 0.0f) body.setAngularVelocity(w * (maxSpin / len));
}

// Inlined by force: as a call of its own it would be taken for one without effects, and dropped.
[[gnu::always_inline]] inline void prefetchAhead(const std::vector<BodySlot*>& rigid, std::size_t i) {
    constexpr std::size_t slot = 12, pointees = 8, objects = 4, colliders = 2;
    const std::size_t n = rigid.size();
    if (i + slot < n) prefetch(rigid[i + slot], 4);
    if (i + pointees < n) {
        const BodySlot& b = *rigid[i + pointees];
        prefetch(b.rigidbody);
        prefetch(b.object.get(), 8);
        prefetch(b.children.data());
    }
    if (i + objects < n) {
        const BodySlot& b = *rigid[i + objects];
        for (int k = 0; k < b.ancestryDepth; ++k) prefetch(b.ancestry[static_cast<std::size_t>(k)]);
        if (!b.children.empty()) prefetch(b.children.front(), 2);
    }
    if (i + colliders < n) {
        const BodySlot& b = *rigid[i + colliders];
        if (!b.children.empty()) prefetch(b.children.front()->collider, 2);
    }
}

}  // namespace

std::unique_ptr<btDiscreteDynamicsWorld> makeDynamicsWorld(WorldImpl& impl) { return std::make_unique<HookedWorld>(impl); }

void WorldImpl::step(float dt) {
    syncAll(dt, true);
    retirePairs(found);
    stepping = true;
    stepSeconds = dt;
    dynamics->stepSimulation(dt, 0, dt);
    stepping = false;

    for (auto& b : bodies)
        if (b->dynamic()) writeBack(*b);
    deliverContacts();
}

void WorldImpl::syncAll(float dt, bool forStep) {
    if (refileAll) {
        for (auto& b : bodies)
            if (b->inWorld && b->object->getBroadphaseHandle()) dynamics->refreshBroadphaseProxy(b->object.get());
        refileAll = false;
    }
    // Sync may move colliders between collision objects, so walk snapshots.
    std::vector<ColliderSlot*>& statics = staticScratch;
    std::vector<BodySlot*>& rigid = rigidScratch;
    statics.clear();
    rigid.clear();
    for (auto& c : colliders)
        if (!c->owner || c->owner->isStatic()) statics.push_back(c.get());
    for (auto& b : bodies)
        if (b->rigidbody) rigid.push_back(b.get());
    for (ColliderSlot* s : statics) syncStatic(*s);
    for (std::size_t i = 0; i < rigid.size(); ++i) {
        prefetchAhead(rigid, i);
        syncBody(*rigid[i], dt, forStep);
    }
    syncJoints(dt);
}

void WorldImpl::syncStatic(ColliderSlot& slot) {
    Collider& c = *slot.collider;
    SceneObject& object = c.object();
    if (object.parent() != slot.parentWhenAttached) {
        // Moved in the hierarchy: it may now belong to a body.
        slot.parentWhenAttached = object.parent();
        if (Rigidbody* rb = nearestBody(c); rb && slot.shape) {
            removeChild(slot);
            addChild(*rb->slot_, slot);
            return;
        }
    }
    const Transform& t = object.transform();
    const ColliderShape desc = c.shape(t.lossyScale());
    if (!(desc == slot.built) || !slot.owner) {
        removeChild(slot);
        buildShape(slot, desc);
        if (!slot.shape) return;
        slot.trigger = c.isTrigger;
        slot.layer = object.layer();
        addChild(newBody(nullptr), slot);
        return;
    }
    if (slot.trigger != c.isTrigger || slot.layer != object.layer()) {
        slot.trigger = c.isTrigger;
        slot.layer = object.layer();
        refreshFilterFacts(*slot.owner);
        wakeAround(*slot.owner->object);
    }
    const Vec3 p = t.position();
    const Quat r = t.rotation();
    if (!samePose(p, r, slot.lastPosition, slot.lastRotation)) {
        btCollisionObject& o = *slot.owner->object;
        wakeAround(o);
        slot.lastPosition = p;
        slot.lastRotation = r;
        const btTransform pose = toBt(p + r * slot.built.center, r);
        o.setWorldTransform(pose);
        o.setInterpolationWorldTransform(pose);
        dynamics->updateSingleAabb(&o);
        wakeAround(o);
    }
}

void WorldImpl::syncBody(BodySlot& b, float dt, bool forStep) {
    Rigidbody& rb = *b.rigidbody;
    btRigidBody& body = *b.body();
    const SceneObject& bodyObject = rb.object();
    // Nothing below moves the object before its pose is read at the end.
    const WorldPose bodyPose = bodyWorldPose(b);

    // Colliders: shape, trigger flag, layer, place, parent.
    std::vector<ColliderSlot*> leaving;
    std::vector<ColliderSlot*> reshaped;
    bool posesChanged = false;
    for (ColliderSlot* c : b.children) {
        Collider& col = *c->collider;
        const SceneObject& o = col.object();
        if (o.parent() != c->parentWhenAttached) {
            c->parentWhenAttached = o.parent();
            if (nearestBody(col) != &rb) {
                leaving.push_back(c);
                continue;
            }
        }
        const WorldPose pose = &o == &bodyObject ? bodyPose : o.transform().worldPose();
        const ColliderShape desc = col.shape(pose.scale);
        if (!(desc == c->built)) {
            reshaped.push_back(c);
            continue;
        }
        if (c->trigger != col.isTrigger) {
            c->trigger = col.isTrigger;
            b.massDirty = true;
        }
        c->layer = o.layer();
        if (&o != &bodyObject) {
            const Quat inv = bodyPose.rotation.inverse();
            const Quat cr = pose.rotation;
            const btTransform rel = toBt(inv * (pose.position + cr * c->built.center - bodyPose.position), inv * cr);
            if (!(rel == c->relative)) {
                c->relative = rel;
                b.compound->updateChildTransform(c->childIndex, shifted(rel, b.com), false);
                posesChanged = true;
            }
        }
    }
    if (posesChanged) {
        b.compound->recalculateLocalAabb();
        if (body.getCollisionShape() != b.compound.get()) b.massDirty = true;  // a lone collider moved off centre
    }
    for (ColliderSlot* c : reshaped) {
        removeChild(*c);
        buildShape(*c, c->collider->shape(c->collider->object().transform().lossyScale()));
        c->trigger = c->collider->isTrigger;
        if (c->shape) addChild(b, *c);
    }
    for (ColliderSlot* c : leaving) {
        removeChild(*c);
        if (Rigidbody* other = nearestBody(*c->collider))
            addChild(*other->slot_, *c);
        else
            addChild(newBody(nullptr), *c);
    }
    refreshFilterFacts(b);

    // Settings.
    if (rb.isKinematic != b.kinematic) {
        removeFromBullet(b);
        b.kinematic = rb.isKinematic;
        if (b.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(ACTIVE_TAG);
        }
        b.massDirty = true;
        updateMassProperties(b);
        addToBullet(b);
        b.appliedGravity = !rb.useGravity;  // re-apply below
    }
    if (b.massDirty || rb.mass != b.appliedMass) updateMassProperties(b);
    if (rb.drag != b.appliedDrag || rb.angularDrag != b.appliedAngularDrag || dt != b.appliedStep) {
        body.setDamping(bulletDamping(rb.drag, dt), bulletDamping(rb.angularDrag, dt));
        b.appliedDrag = rb.drag;
        b.appliedAngularDrag = rb.angularDrag;
        b.appliedStep = dt;
    }
    if (rb.useGravity != b.appliedGravity) {
        if (rb.useGravity)
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        else
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(rb.useGravity ? dynamics->getGravity() : btVector3(0, 0, 0));
        b.appliedGravity = rb.useGravity;
        body.activate();
    }
    const btVector3 factor = angularFactorOf(rb);
    if (factor != b.appliedAngularFactor) {
        body.setAngularFactor(factor);
        b.appliedAngularFactor = factor;
    }

    // Pose.
    Transform& t = rb.object().transform();
    Vec3 p = bodyPose.position;
    Quat r = bodyPose.rotation;
    const bool moved = b.hasMovePosition || b.hasMoveRotation;
    if (b.hasMovePosition) p = b.movePosition;
    if (b.hasMoveRotation) r = b.moveRotation;
    b.hasMovePosition = b.hasMoveRotation = false;
    const btTransform pose = toBt(p + r * b.com, r);
    if (b.kinematic) {
        if (moved) t.setPositionAndRotation(p, r);
        // The velocity is the move from the pose of the last step to this one, over the step.
        if (forStep && b.inWorld) {
            body.setWorldTransform(pose);
            if (body.getActivationState() != ISLAND_SLEEPING) body.saveKinematicState(dt);
        }
        b.previousPosition = b.lastPosition;
        b.previousRotation = b.lastRotation;
        b.lastPosition = p;
        b.lastRotation = r;
    } else {
        if (moved || !samePose(p, r, b.lastPosition, b.lastRotation)) {
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            body.activate(true);
            b.lastPosition = p;
            b.lastRotation = r;
            b.previousPosition = p;  // a teleport is not drawn as a glide
            b.previousRotation = r;
        }
        clampSpin(body, rb.maxAngularVelocity);
    }
}

WorldPose WorldImpl::bodyWorldPose(BodySlot& b) const {
    const Transform& t = b.rigidbody->object().transform();
    if (b.ancestryVersion != SceneObject::hierarchyVersion()) {
        b.ancestryDepth = t.ancestry(b.ancestry);
        b.ancestryVersion = SceneObject::hierarchyVersion();
    }
    if (b.ancestryDepth == 0) return t.worldPose();
    return Transform::worldPoseAlong(std::span(b.ancestry.data(), static_cast<std::size_t>(b.ancestryDepth)));
}

void WorldImpl::writeBack(BodySlot& b) {
    btRigidBody& body = *b.body();
    clampSpin(body, b.rigidbody->maxAngularVelocity);
    b.previousPosition = b.lastPosition;
    b.previousRotation = b.lastRotation;
    if (!body.isActive()) return;
    const btTransform& t = body.getWorldTransform();
    const Quat r = fromBt(t.getRotation()).normalized();
    const Vec3 p = fromBt(t.getOrigin()) - r * b.com;
    Transform& transform = b.rigidbody->object().transform();
    transform.setPositionAndRotation(p, r);
    b.lastPosition = transform.position();
    b.lastRotation = transform.rotation();
}

}  // namespace engine::physics_detail
