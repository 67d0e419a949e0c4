// Which collision object each collider belongs to, and keeping Bullet's view of that current.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine::physics_detail {

namespace {

BodySlot* slotOf(const btCollisionObject* o) { return o ? static_cast<BodySlot*>(o->getUserPointer()) : nullptr; }

// One permitted pair of layers is enough, so a body whose colliders sit on several layers passes
// if one of them may collide. Rows are read for a's layers alone, so the answer is the same both
// ways round only while the matrix is symmetric.
bool layerSetsCollide(const std::array<LayerMask, 32>& matrix, LayerMask a, LayerMask b) {
    for (int layer = 0; layer < 32; ++layer)
        if ((a & layerBit(layer)) && (matrix[layer] & b)) return true;
    return false;
}

// A bit of a proxy's filter group beside Bullet's own: its body is dynamic or holds a trigger, so
// its pairs may matter. Most pairs the broadphase finds are of neither (a crowd's kinematic parts
// against one another and the level) and are turned down from the proxies alone.
constexpr int kMovesOrSenses = 1 << 15;

// The result depends on triggerCount, so a proxy's stored group goes stale when triggers come or
// go; refreshFilterFacts writes it again.
int filterGroup(const BodySlot& b) {
    const int own = b.dynamic() ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
    return own | (b.dynamic() || b.triggerCount > 0 ? kMovesOrSenses : 0);
}

// Broadphase pairs: layers allowed, and something there that can move or sense.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const WorldImpl& impl) : impl_(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // This reads nothing but the two proxies, so the commonest refusals cost no visit to the
        // collision objects or their slots.
        if (!((p0->m_collisionFilterGroup | p1->m_collisionFilterGroup) & kMovesOrSenses)) return false;
        const BodySlot* a = slotOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const BodySlot* b = slotOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b || a == b) return false;
        if (a->children.empty() || b->children.empty()) return false;
        if (a->isStatic() && b->isStatic()) return false;
        // Asks the slots the same question as the group bits, so a pair is still refused when a
        // proxy's group lags behind its body.
        if (!a->dynamic() && !b->dynamic() && a->triggerCount == 0 && b->triggerCount == 0) return false;
        return layerSetsCollide(impl_.layerCollides, a->layerBits, b->layerBits);
    }

private:
    const WorldImpl& impl_;
};

// Used as a weight for the centre of mass. A capsule of height 2 and radius 0.5 has a cylinder of
// 1, so about 0.785 + 0.524 = 1.309. Kinds without a case count as 0, and the caller puts a floor
// under that.
float shapeVolume(const ColliderShape& s) {
    constexpr float pi = 3.14159265f;
    switch (s.kind) {
        case ColliderShape::Kind::Box: return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ColliderShape::Kind::Sphere: return 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
        case ColliderShape::Kind::Capsule: {
            const float cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
            return pi * s.radius * s.radius * cylinder + 4.0f / 3.0f * pi * s.radius * s.radius * s.radius;
        }
        default: return 0.0f;
    }
}

// Floor for half extents and radii, so a flat or zero-sized collider still gets a shape with some
// thickness.
constexpr float kMinExtent = 1e-4f;

}  // namespace

WorldImpl::WorldImpl(PhysicsWorld& o, World& w) : owner(o), world(w) {
    dynamics = makeDynamicsWorld(*this);
    dynamics->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Static colliders are re-bounded only when they move.
    dynamics->setForceUpdateAllAabbs(false);
    filter = std::make_unique<PairFilter>(*this);
    // The pair cache keeps a raw pointer, so the filter has to live as long as pairs are being
    // made.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    layerCollides.fill(kAllLayers);
}

WorldImpl::~WorldImpl() { detachAll(); }

// Cuts the links in both directions before the slots are freed, so a component that outlives the
// world is left with null pointers rather than dangling ones. Constraints go first because they
// refer to the rigid bodies.
void WorldImpl::detachAll() {
    for (auto& j : joints) {
        dropConstraint(*j);
        j->joint->slot_ = nullptr;
        j->joint->physics_ = nullptr;
    }
    joints.clear();
    for (auto& slot : colliders) {
        slot->collider->slot_ = nullptr;
        slot->collider->physics_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->rigidbody) {
            b->rigidbody->slot_ = nullptr;
            b->rigidbody->physics_ = nullptr;
        }
        // Bullet holds raw pointers to the collision objects, so each must leave its world before
        // bodies.clear() destroys it. The collider slots own the shapes and are cleared after the
        // bodies that point at them.
        removeFromBullet(*b);
    }
    bodies.clear();
    colliders.clear();
    spareBodies.clear();
    spareColliders.clear();
    touching.clear();
}

// The search starts at the collider's own object and the first Rigidbody met decides. If that one
// is not attached the result is null, and bodies further up are not considered. Triangle meshes
// get null at once, which keeps them static.
Rigidbody* WorldImpl::nearestBody(const Collider& c) const {
    if (c.triangleMesh()) return nullptr;
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>()) return rb->slot_ ? rb : nullptr;
    return nullptr;
}

// Turns what Bullet reports into a collider. The index selects among a compound's children; a body
// with one collider may use its shape directly and report no usable index, so the single child is
// the answer. With several children and no valid index the result is null.
ColliderSlot* WorldImpl::resolve(const btCollisionObject* object, int childIndex) const {
    const BodySlot* b = slotOf(object);
    if (!b || b->children.empty()) return nullptr;
    if (b->isStatic()) return b->children.front();
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
    return b->children.size() == 1 ? b->children.front() : nullptr;
}

btTransform WorldImpl::worldPose(const ColliderSlot& slot) const {
    if (!slot.owner) return btTransform::getIdentity();
    if (slot.owner->isStatic()) return slot.owner->object->getWorldTransform();
    // The object's frame sits at the centre of mass and the compound's child transforms are
    // shifted to match, so their product is the collider's pose. The compound keeps its child even
    // while the body uses a lone shape directly, so this holds there too.
    return slot.owner->object->getWorldTransform() * slot.owner->compound->getChildTransform(slot.childIndex);
}

// The slot must not belong to a body while this runs, because bodies hold the old shape by raw
// pointer. A slot left with a null shape means there is nothing to collide with yet.
void WorldImpl::buildShape(ColliderSlot& slot, const ColliderShape& d) {
    // The shape goes before the mesh, since a btBvhTriangleMeshShape refers to the triangle mesh
    // it was built from.
    slot.shape.reset();
    slot.mesh.reset();
    // Kept for later: the centre offset, the volume and the exact ray tests read this description
    // rather than the Bullet shape.
    slot.built = d;
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            const btVector3 half(std::max(d.halfExtents.x, kMinExtent), std::max(d.halfExtents.y, kMinExtent),
                                 std::max(d.halfExtents.z, kMinExtent));
            auto box = std::make_unique<btBoxShape>(half);
            // Small boxes keep sharp corners instead of Bullet's default 4 cm rounding.
            box->setMargin(std::min(0.04f, 0.25f * std::min({half.x(), half.y(), half.z()})));
            slot.shape = std::move(box);
            break;
        }
        case ColliderShape::Kind::Sphere: slot.shape = std::make_unique<btSphereShape>(std::max(d.radius, kMinExtent)); break;
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(d.radius, kMinExtent);
            // Bullet measures a capsule between its end-sphere centres, so both radii come off:
            // height 2 with radius 0.5 gives 1. A height below the diameter gives 0, which is a
            // sphere.
            const float cylinder = std::max(0.0f, d.height - 2.0f * r);
            if (d.axis == 0)
                slot.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
            else if (d.axis == 2)
                slot.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
            else
                slot.shape = std::make_unique<btCapsuleShape>(r, cylinder);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            const TriangleMeshData* data = slot.collider->triangleMesh();
            if (!data || data->indices.empty()) break;
            slot.mesh = std::make_unique<btTriangleMesh>(true, false);
            // One or two indices left over at the end are ignored. The final false skips the
            // search for duplicate vertices, so each triangle adds its own three. Vertices go in
            // unscaled; the shape carries the scale.
            for (std::size_t i = 0; i + 2 < data->indices.size(); i += 3)
                slot.mesh->addTriangle(toBt(data->vertices[data->indices[i]]), toBt(data->vertices[data->indices[i + 1]]),
                                       toBt(data->vertices[data->indices[i + 2]]), false);
            auto shape = std::make_unique<btBvhTriangleMeshShape>(slot.mesh.get(), true);
            shape->setLocalScaling(toBt(d.meshScale));
            slot.shape = std::move(shape);
            break;
        }
        case ColliderShape::Kind::None: break;
    }
    if (slot.shape) slot.shape->setUserPointer(&slot);
}

// Hands out a slot in its default state. A recycled slot's child list is moved out and back around
// the reset, because the assignment would otherwise throw away its allocated room; removeBody has
// already emptied it.
std::unique_ptr<BodySlot> WorldImpl::takeBodySlot() {
    if (spareBodies.empty()) return std::make_unique<BodySlot>();
    std::unique_ptr<BodySlot> b = std::move(spareBodies.back());
    spareBodies.pop_back();
    std::vector<ColliderSlot*> room = std::move(b->children);
    *b = BodySlot{};
    b->children = std::move(room);
    return b;
}

std::unique_ptr<ColliderSlot> WorldImpl::takeColliderSlot() {
    if (spareColliders.empty()) return std::make_unique<ColliderSlot>();
    std::unique_ptr<ColliderSlot> c = std::move(spareColliders.back());
    spareColliders.pop_back();
    *c = ColliderSlot{};
    return c;
}

// A null rb makes a plain collision object for one static collider. The new body is not in
// Bullet's world yet: the caller gives it a shape and pose, then calls addToBullet.
BodySlot& WorldImpl::newBody(Rigidbody* rb) {
    std::unique_ptr<BodySlot> b = takeBodySlot();
    b->rigidbody = rb;
    b->index = bodies.size();
    if (rb) {
        b->compound = std::make_unique<btCompoundShape>(true);
        const Transform& t = rb->object().transform();
        b->lastPosition = t.position();
        b->lastRotation = t.rotation();
        b->previousPosition = b->lastPosition;
        b->previousRotation = b->lastRotation;
        // No motion state: kinematic poses are set on the body as it is synced, dynamic ones read back from it.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape, btVector3(0.1f, 0.1f, 0.1f));
        // The mass, inertia and empty shape given here stand in until updateMassProperties runs.
        // The frame starts at the object's origin and moves to the centre of mass there.
        info.m_startWorldTransform = toBt(b->lastPosition, b->lastRotation);
        auto body = std::make_unique<btRigidBody>(info);
        body->setSleepingThresholds(0.1f, 0.1f);
        b->object = std::move(body);
    } else {
        b->object = std::make_unique<btCollisionObject>();
    }
    // The slot lives on the heap behind a unique_ptr, so this address stays good when the vector
    // grows or its entries are swapped.
    b->object->setUserPointer(b.get());
    BodySlot& ref = *b;
    bodies.push_back(std::move(b));
    return ref;
}

// Fills the gap with the last body so removal takes constant time: removing index 1 of 4 moves the
// body at 3 to 1 and corrects its index. The reference must not be used as a live body afterwards,
// since the slot is now a spare.
void WorldImpl::removeBody(BodySlot& body) {
    removeFromBullet(body);
    const std::size_t i = body.index;
    if (i + 1 != bodies.size()) {
        std::swap(bodies[i], bodies.back());
        bodies[i]->index = i;
    }
    std::unique_ptr<BodySlot> spare = std::move(bodies.back());
    bodies.pop_back();
    // Bullet's objects go now; the slot and its child list's room wait for the next body.
    spare->object.reset();
    // The compound is released after the object that may still use it as its shape.
    spare->compound.reset();
    spare->rigidbody = nullptr;
    spare->children.clear();
    spareBodies.push_back(std::move(spare));
}

// The object needs its shape and pose first, because Bullet computes its bounds while adding it.
// The inWorld flag makes a second add, or a second remove, do nothing.
void WorldImpl::addToBullet(BodySlot& b) {
    if (b.inWorld) return;
    // Bullet's own groups and masks, with the filter's bit.
    constexpr int all = btBroadphaseProxy::AllFilter;
    // The XOR clears the static bit for bodies that are not dynamic. Pairs are still decided by
    // PairFilter, since Bullet skips its own group and mask test once an overlap callback is set.
    const int others = b.dynamic() ? all : all ^ btBroadphaseProxy::StaticFilter;
    if (b.rigidbody)
        dynamics->addRigidBody(b.body(), filterGroup(b), others);
    else
        dynamics->addCollisionObject(b.object.get(), filterGroup(b), others);
    b.inWorld = true;
}

void WorldImpl::removeFromBullet(BodySlot& b) {
    if (!b.inWorld) return;
    if (b.rigidbody)
        dynamics->removeRigidBody(b.body());
    else
        dynamics->removeCollisionObject(b.object.get());
    b.inWorld = false;
}

// Recounts from the children, so it has to run after a change to the child list or to a child's
// layer or trigger flag.
void WorldImpl::refreshFilterFacts(BodySlot& b) {
    LayerMask bits = 0;
    int solids = 0, triggers = 0;
    for (const ColliderSlot* c : b.children) {
        bits |= layerBit(c->layer);
        (c->trigger ? triggers : solids) += 1;
    }
    const bool changed = bits != b.layerBits || solids != b.solidCount || triggers != b.triggerCount;
    b.layerBits = bits;
    b.solidCount = solids;
    b.triggerCount = triggers;
    // Bullet keeps the pairs it has already accepted, so a new group alone would change nothing
    // for them. Refreshing remakes the proxy and filters its pairs again; it copies the group from
    // the old proxy, so the group is written first.
    if (changed && b.inWorld && b.object->getBroadphaseHandle()) {
        b.object->getBroadphaseHandle()->m_collisionFilterGroup = filterGroup(b);
        dynamics->refreshBroadphaseProxy(b.object.get());
    }
}

namespace {
// Gives the collider's pose in the body object's frame, before any shift to the centre of mass.
// With an unrotated body at (1,0,0) and an unrotated collider at (3,0,0) with centre (0,1,0), the
// origin is (2,1,0).
btTransform relativePose(const Collider& c, const ColliderShape& d, const SceneObject& bodyObject) {
    if (&c.object() == &bodyObject) return btTransform(btQuaternion::getIdentity(), toBt(d.center));
    const Transform& bt = bodyObject.transform();
    const Transform& ct = c.object().transform();
    const Quat inv = bt.rotation().inverse();
    const Quat cr = ct.rotation();
    const Vec3 centre = ct.position() + cr * d.center;
    return toBt(inv * (centre - bt.position()), inv * cr);
}

// The active colliders of an object and its children, depth-first, into a list the caller keeps.
void activeCollidersBelow(const SceneObject& object, std::vector<Collider*>& out) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components())
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && !c->isDead()) out.push_back(collider);
    // The descent goes on through objects that have a Rigidbody of their own; attachBody sorts
    // those colliders out with nearestBody.
    for (const SceneObject* child : object.children()) activeCollidersBelow(*child, out);
}
}  // namespace

// Expects a slot with a built shape and no owner. A static body serves exactly one collider, while
// a Rigidbody's colliders share its compound.
void WorldImpl::addChild(BodySlot& b, ColliderSlot& slot) {
    slot.owner = &b;
    if (b.isStatic()) {
        b.children = {&slot};
        b.object->setCollisionShape(slot.shape.get());
        const Transform& t = slot.collider->object().transform();
        slot.lastPosition = t.position();
        slot.lastRotation = t.rotation();
        const btTransform pose = toBt(slot.lastPosition + slot.lastRotation * slot.built.center, slot.lastRotation);
        b.object->setWorldTransform(pose);
        b.object->setInterpolationWorldTransform(pose);
        // Comes before addToBullet because the filter group is worked out from the trigger count
        // at the moment of adding.
        refreshFilterFacts(b);
        addToBullet(b);
        // Without forced updates Bullet re-bounds just the active objects each step, so sleeping
        // keeps a static collider out of that work. Its bounds are therefore set by hand on the
        // next line.
        b.object->setActivationState(ISLAND_SLEEPING);
        dynamics->updateSingleAabb(b.object.get());
        // Sleeping bodies would not notice a collider appearing beside them.
        wakeAround(*b.object);
        return;
    }
    slot.relative = relativePose(*slot.collider, slot.built, b.rigidbody->object());
    b.compound->addChildShape(shifted(slot.relative, b.com), slot.shape.get());
    slot.childIndex = b.compound->getNumChildShapes() - 1;
    b.children.push_back(&slot);
    // The body may have been using the empty shape or its one collider's shape directly. Neither
    // covers the new child, so it returns to the compound until updateMassProperties chooses
    // again.
    if (b.object->getCollisionShape() != b.compound.get()) {
        b.object->setCollisionShape(b.compound.get());
        if (b.inWorld && b.object->getBroadphaseHandle()) dynamics->refreshBroadphaseProxy(b.object.get());
    }
    b.massDirty = true;
    refreshFilterFacts(b);
    b.object->activate(true);
}

void WorldImpl::removeChild(ColliderSlot& slot) {
    BodySlot* b = slot.owner;
    if (!b) return;
    // Bodies resting on this collider must wake to fall, and the search needs its shape and pose,
    // so it comes before anything is taken apart.
    if (b->inWorld) wakeAround(*b->object);
    slot.owner = nullptr;
    if (b->isStatic()) {
        b->children.clear();
        // This recycles the slot, so b must not be touched after it.
        removeBody(*b);
        return;
    }
    // Bullet moves the last child into the freed place; mirror that.
    const int i = slot.childIndex;
    b->compound->removeChildShapeByIndex(i);
    b->compound->recalculateLocalAabb();
    std::swap(b->children[i], b->children.back());
    b->children.pop_back();
    // Removing index 0 from A, B, C leaves C, B, and C's childIndex becomes 0. When the last child
    // was removed, i equals the new size and there is nothing to correct.
    if (i < static_cast<int>(b->children.size())) b->children[i]->childIndex = i;
    slot.childIndex = -1;
    if (b->children.empty()) {
        // A shape is used directly only while it is the sole child, so this also drops the body's
        // raw pointer to a shape that may be about to be freed.
        b->object->setCollisionShape(&emptyShape);
        if (b->inWorld && b->object->getBroadphaseHandle()) dynamics->refreshBroadphaseProxy(b->object.get());
    }
    b->massDirty = true;
    refreshFilterFacts(*b);
    b->object->activate(true);
}

// For bodies with a Rigidbody only. Without an override the centre of mass is the average of the
// solid colliders' centres weighted by volume: volumes 1 and 3 at x = 0 and x = 4 give x = 3.
// Triggers have no weight, and with no solids the centre is the default Vec3.
void WorldImpl::updateMassProperties(BodySlot& b) {
    Rigidbody& rb = *b.rigidbody;
    Vec3 com;
    if (rb.hasCenterOfMassOverride_) {
        com = rb.centerOfMassOverride_;
    } else {
        float total = 0.0f;
        Vec3 sum;
        for (const ColliderSlot* c : b.children) {
            if (c->trigger) continue;
            // The floor keeps the total above zero when a shape has no volume, so the division
            // below is defined.
            const float v = std::max(shapeVolume(c->built), 1e-9f);
            sum += fromBt(c->relative.getOrigin()) * v;
            total += v;
        }
        if (total > 0.0f) com = sum / total;
    }
    const Vec3 oldCom = b.com;
    b.com = com;
    // The false puts off the compound's bounds until all children have moved; they are then
    // recomputed once.
    for (const ColliderSlot* c : b.children) b.compound->updateChildTransform(c->childIndex, shifted(c->relative, com), false);
    b.compound->recalculateLocalAabb();

    const float mass = std::max(rb.mass, 1e-4f);
    // A body without solid colliders keeps this inertia, so it can still be turned. One solid uses
    // its own shape's formula; several use Bullet's compound estimate, which comes from the
    // bounding box of all the children.
    btVector3 inertia(0.1f * mass, 0.1f * mass, 0.1f * mass);
    const ColliderSlot* onlySolid = nullptr;
    int solids = 0;
    for (const ColliderSlot* c : b.children)
        if (!c->trigger) {
            onlySolid = c;
            ++solids;
        }
    if (solids == 1)
        onlySolid->shape->calculateLocalInertia(mass, inertia);
    else if (solids > 1)
        b.compound->calculateLocalInertia(mass, inertia);
    btRigidBody* body = b.body();
    // A lone collider sitting at the centre of mass is used directly: no compound in between.
    btCollisionShape* wanted = b.compound.get();
    if (b.children.empty()) {
        wanted = &emptyShape;
    } else if (b.children.size() == 1) {
        const btTransform t = shifted(b.children.front()->relative, com);
        const btQuaternion q = t.getRotation();
        // A quaternion with w near 1 or -1 is no rotation either way. The squared length 1e-12
        // allows an offset of a millionth of a unit.
        if (t.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(q.w()) - 1.0f) < 1e-7f) wanted = b.children.front()->shape.get();
    }
    if (body->getCollisionShape() != wanted) {
        body->setCollisionShape(wanted);
        if (b.inWorld && body->getBroadphaseHandle()) dynamics->refreshBroadphaseProxy(body);
    }
    // Zero mass is Bullet's way of saying immovable, so contacts do not push a kinematic body.
    if (b.kinematic)
        body->setMassProps(0.0f, btVector3(0, 0, 0));
    else
        body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    b.appliedMass = rb.mass;
    b.massDirty = false;

    if (!(oldCom == com)) {
        // Same object pose, new centre: the body frame moves.
        btTransform t = body->getWorldTransform();
        const btQuaternion r = t.getRotation();
        // The difference is in the object's axes, so it is turned into world axes first. If the
        // centre moves by (0,1,0) on a body turned 90 degrees about z, the origin moves by
        // (-1,0,0). Without this the colliders would jump by that much.
        t.setOrigin(t.getOrigin() + quatRotate(r, toBt(com - oldCom)));
        body->setWorldTransform(t);
        body->setInterpolationWorldTransform(t);
    }
}

// Wakes the sleeping dynamic bodies whose bounds come near the object's; static and kinematic ones
// are passed over. An object without a shape has no bounds and wakes nothing.
void WorldImpl::wakeAround(const btCollisionObject& object) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (btRigidBody* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject() && !rb->isActive())
                rb->activate(true);
            return true;
        }
    } waker;
    if (!object.getCollisionShape()) return;
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    // Resting bodies may sit a small gap apart, so the box is widened by 0.05 on each side to
    // reach them.
    const btVector3 slack(0.05f, 0.05f, 0.05f);
    broadphase.aabbTest(lo - slack, hi + slack, waker);
}

void WorldImpl::attachCollider(Collider& c) {
    if (c.slot_) return;
    std::unique_ptr<ColliderSlot> owned = takeColliderSlot();
    ColliderSlot& slot = *owned;
    slot.collider = &c;
    slot.index = colliders.size();
    slot.trigger = c.isTrigger;
    slot.layer = c.object().layer();
    slot.parentWhenAttached = c.object().parent();
    // Moving the unique_ptr leaves the slot where it is, so the reference taken above stays valid.
    colliders.push_back(std::move(owned));
    c.slot_ = &slot;
    c.physics_ = &owner;

    if (c.triangleMesh() && c.object().getComponentInParent<Rigidbody>())
        logWarning("Mesh collider on \"" + c.object().name() + "\" stays static: meshes do not move with rigid bodies");
    buildShape(slot, c.shape(c.object().transform().lossyScale()));
    if (!slot.shape) return;  // an empty mesh joins once it has triangles
    // nearestBody returns attached bodies alone, so slot_ can be followed without a check.
    if (Rigidbody* rb = nearestBody(c)) {
        addChild(*rb->slot_, slot);
    } else {
        addChild(newBody(nullptr), slot);
    }
}

void WorldImpl::detachCollider(Collider& c) {
    ColliderSlot* slot = c.slot_;
    if (!slot) return;
    // The body has to let go of the shape before it is freed below, and removeChild still needs it
    // to wake the neighbours.
    removeChild(*slot);
    c.slot_ = nullptr;
    c.physics_ = nullptr;
    const std::size_t i = slot->index;
    if (i + 1 != colliders.size()) {
        std::swap(colliders[i], colliders.back());
        colliders[i]->index = i;
    }
    std::unique_ptr<ColliderSlot> spare = std::move(colliders.back());
    colliders.pop_back();
    spare->shape.reset();
    spare->mesh.reset();
    spare->collider = nullptr;
    spareColliders.push_back(std::move(spare));
    exitPairsOf(c);
}

// Drops the pairs that name this id on either side. erase returns the next valid iterator, so the
// loop must not advance again after it.
void WorldImpl::forgetCollider(std::uint64_t id) {
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();)
        it = (it->a == id || it->b == id) ? ignoredPairs.erase(it) : std::next(it);
}

void WorldImpl::attachBody(Rigidbody& rb) {
    if (rb.slot_) return;
    BodySlot& b = newBody(&rb);
    // Set before the colliders are gathered, because nearestBody ignores a body without a slot and
    // none of them would move over.
    rb.slot_ = &b;
    rb.physics_ = &owner;
    b.kinematic = rb.isKinematic;
    btRigidBody* body = b.body();
    if (b.kinematic) {
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // A kinematic body that fell asleep would no longer have its bounds updated as it is
        // moved.
        body->setActivationState(DISABLE_DEACTIVATION);
    }
    // Colliders below this body that have no nearer body of their own move over to it.
    std::vector<Collider*>& below = colliderScratch;
    below.clear();
    activeCollidersBelow(rb.object(), below);
    for (Collider* c : below) {
        // Skips colliders that are not attached, those without a shape, and those that belong to a
        // nearer body. removeChild then frees the static body, or leaves the outer one, that held
        // the collider until now.
        if (!c->slot_ || !c->slot_->shape || nearestBody(*c) != &rb) continue;
        removeChild(*c->slot_);
        addChild(b, *c->slot_);
    }
    // Runs before the add so that Bullet receives the final shape, mass and centre instead of
    // having its proxy remade at once.
    updateMassProperties(b);
    addToBullet(b);
    if (!b.kinematic) {
        body->setLinearVelocity(toBt(rb.pendingVelocity_));
        body->setAngularVelocity(toBt(rb.pendingAngularVelocity_));
    }
}

// Saves a dynamic body's velocities on the component, so attaching it again carries on with the
// same motion.
void WorldImpl::detachBody(Rigidbody& rb) {
    BodySlot* b = rb.slot_;
    if (!b) return;
    if (!b->kinematic) {
        rb.pendingVelocity_ = fromBt(b->body()->getLinearVelocity());
        rb.pendingAngularVelocity_ = fromBt(b->body()->getAngularVelocity());
    }
    dropConstraintsOf(*b);
    // A copy is needed because removeChild edits the body's own list while this loop runs.
    std::vector<ColliderSlot*>& children = orphanScratch;
    children.assign(b->children.begin(), b->children.end());
    for (ColliderSlot* c : children) removeChild(*c);
    // Cleared before the colliders look for a new owner; otherwise nearestBody would hand them
    // back the body being removed.
    rb.slot_ = nullptr;
    rb.physics_ = nullptr;
    removeBody(*b);
    // Its colliders fall back to a body further up, or become static.
    for (ColliderSlot* c : children) {
        if (Rigidbody* other = nearestBody(*c->collider))
            addChild(*other->slot_, *c);
        else
            addChild(newBody(nullptr), *c);
    }
}

}  // namespace engine::physics_detail
