#pragma once
// The physics world's private state: Bullet objects and the slots that tie them to components.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine::physics_detail {

struct BodySlot;

// What every step reads comes first, to share a cache line.
struct ColliderSlot {
    Collider* collider = nullptr;
    BodySlot* owner = nullptr;  // the collision object this collider is part of
    SceneObject* parentWhenAttached = nullptr;
    int childIndex = -1;        // in the owner's compound, when the owner is a rigid body
    int layer = 0;
    bool trigger = false;
    ColliderShape built;
    btTransform relative = btTransform::getIdentity();  // pose in the body's frame (before the centre-of-mass shift)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    // Static colliders: the pose last given to Bullet.
    Vec3 lastPosition;
    Quat lastRotation;
    std::size_t index = 0;  // in WorldImpl::colliders
};

struct BodySlot {
    Rigidbody* rigidbody = nullptr;  // null: a static collider's own collision object
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderSlot*> children;
    // The rigid body's object and its parents, kept while the hierarchy stays as it was.
    std::array<const Transform*, 8> ancestry{};
    int ancestryDepth = 0;
    std::uint64_t ancestryVersion = 0;
    btRigidBody* body() const { return static_cast<btRigidBody*>(object.get()); }
    bool isStatic() const { return rigidbody == nullptr; }
    bool dynamic() const { return rigidbody && !kinematic; }

    // Filtering facts, refreshed at each step; a change re-files the broadphase proxy.
    LayerMask layerBits = 0;
    int solidCount = 0;
    int triggerCount = 0;
    bool inWorld = false;

    // The rigid body's settings as last applied.
    bool kinematic = false;
    bool massDirty = true;
    float appliedMass = -1.0f;
    float appliedDrag = -1.0f;
    float appliedAngularDrag = -1.0f;
    float appliedStep = -1.0f;
    bool appliedGravity = true;
    btVector3 appliedAngularFactor{1, 1, 1};
    Vec3 com;  // centre of mass in the body's frame
    // The object's pose as the simulation last left it; a difference means someone moved it.
    Vec3 lastPosition;
    Quat lastRotation;
    // The pose one step earlier, for drawing between steps.
    Vec3 previousPosition;
    Quat previousRotation;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition;
    Quat moveRotation;
    std::size_t index = 0;  // in WorldImpl::bodies
};


struct JointSlot {
    Joint* joint = nullptr;
    const SpringJoint* spring = nullptr;  // the joint, when it is a spring: a force applied each step
    std::unique_ptr<btTypedConstraint> constraint;
    BodySlot* bodyA = nullptr;  // the bodies the constraint was built between
    BodySlot* bodyB = nullptr;
    Ref<Rigidbody> ownBody;  // the joint's object's body, found again only once it has gone
    std::size_t index = 0;  // in WorldImpl::joints
};

struct PairKey {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

// Contact between two colliders during one step. For collisions, contacts are from a's side.
// Both colliders stay in the physics world while the pair is recorded: leaving ends the pair.
struct PairState {
    Collider* rawA = nullptr;
    Collider* rawB = nullptr;
    bool trigger = false;
    bool asleep = false;  // carried over from a step in which neither side was simulated
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity;  // a's velocity minus b's

    // Back to a new pair's state; the contact list keeps its room.
    void reset() {
        rawA = rawB = nullptr;
        trigger = asleep = false;
        contacts.clear();
        relativeVelocity = {};
    }
};

using PairMap = std::map<PairKey, PairState>;

enum class ContactPhase { Enter, Stay, Exit };

// What one side's callbacks are handed, kept between steps so telling a contact costs no heap.
struct ContactScratch {
    std::vector<Component*> listeners;
    Collision collision;
};

struct WorldImpl {
    WorldImpl(PhysicsWorld& owner, World& world);
    ~WorldImpl();

    PhysicsWorld& owner;
    World& world;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape emptyShape;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;

    std::vector<std::unique_ptr<BodySlot>> bodies;
    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    // Slots that left, kept for the next to join (a body keeps its child list's room): a pooled
    // object that rejoins the physics world allocates nothing.
    std::vector<std::unique_ptr<BodySlot>> spareBodies;
    std::vector<std::unique_ptr<ColliderSlot>> spareColliders;
    std::vector<std::unique_ptr<JointSlot>> joints;
    std::array<LayerMask, 32> layerCollides;
    std::set<PairKey> ignoredPairs;
    bool refileAll = false;

    PairMap touching;  // pairs in contact after the last step
    PairMap found;     // pairs found by the step in progress
    // Pairs that ended, kept with their contact lists for pairs yet to come: a step with the
    // same pairs as the last allocates nothing.
    std::vector<PairMap::node_type> sparePairs;
    std::vector<PairMap::node_type> endedPairs;  // pairs whose exit is being told
    std::vector<PairKey> enteredPairs;
    std::vector<PairKey> stayingPairs;
    std::deque<ContactScratch> contactScratch;  // one per nested callback depth
    std::size_t contactDepth = 0;
    // Snapshots the step syncs from.
    std::vector<ColliderSlot*> staticScratch;
    std::vector<BodySlot*> rigidScratch;
    std::vector<Collider*> colliderScratch;  // a body's colliders as it joins
    std::vector<ColliderSlot*> orphanScratch;  // a leaving body's colliders, on their way to another
    bool stepping = false;
    float stepSeconds = 0.02f;

    // Membership.
    void attachCollider(Collider& c);
    void detachCollider(Collider& c);
    void forgetCollider(std::uint64_t id);
    void attachBody(Rigidbody& rb);
    void detachBody(Rigidbody& rb);
    void detachAll();
    void attachJoint(Joint& j);
    void detachJoint(Joint& j);
    void syncJoints(float dt);
    void formJoint(JointSlot& slot, BodySlot& a, BodySlot* b, float dt);
    void dropConstraint(JointSlot& slot);
    void dropConstraintsOf(const BodySlot& body);
    void applySpring(const SpringJoint& joint, BodySlot& a, BodySlot* b);

    // Simulation.
    void step(float dt);
    // forStep: the step follows at once, and kinematic bodies are handed their new poses.
    void syncAll(float dt, bool forStep);
    void syncStatic(ColliderSlot& slot);
    void syncBody(BodySlot& body, float dt, bool forStep);
    WorldPose bodyWorldPose(BodySlot& body) const;  // the rigid body object's, through its kept ancestry
    void writeBack(BodySlot& body);
    void afterNarrowphase();
    void record(ColliderSlot& s0, ColliderSlot& s1, bool trigger, const btManifoldPoint& pt,
                const btCollisionObject* o0, const btCollisionObject* o1);
    PairState& foundPair(PairKey key);
    void deliverContacts();
    void exitPairsOf(const Collider& c);
    void notifyBoth(const PairState& pair, ContactPhase phase);
    bool bothAsleep(const PairState& pair) const;
    void retirePairs(PairMap& pairs);
    void recycleEndedPairs();

    // Slot plumbing.
    BodySlot& newBody(Rigidbody* rb);
    void removeBody(BodySlot& body);
    std::unique_ptr<BodySlot> takeBodySlot();
    std::unique_ptr<ColliderSlot> takeColliderSlot();
    void addChild(BodySlot& body, ColliderSlot& slot);
    void removeChild(ColliderSlot& slot);
    void buildShape(ColliderSlot& slot, const ColliderShape& desc);
    void refreshFilterFacts(BodySlot& body);
    void addToBullet(BodySlot& body);
    void removeFromBullet(BodySlot& body);
    void updateMassProperties(BodySlot& body);
    void wakeAround(const btCollisionObject& object);
    Rigidbody* nearestBody(const Collider& c) const;

    // Lookups.
    ColliderSlot* resolve(const btCollisionObject* object, int childIndex) const;
    btTransform worldPose(const ColliderSlot& slot) const;
    bool layersCollide(int a, int b) const { return (layerCollides[a] & layerBit(b)) != 0; }
    bool isIgnored(const Collider& a, const Collider& b) const;
    bool hitsTriggers(QueryTriggers t) const {
        return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && owner.queriesHitTriggers);
    }
};

// A Bullet world that hands its contacts to impl between collision detection and solving.
std::unique_ptr<btDiscreteDynamicsWorld> makeDynamicsWorld(WorldImpl& impl);

// Between world space and a shape's own frame, given the collider's world pose (centre included).
inline Vec3 toShapeLocal(const btTransform& pose, const ColliderShape& s, Vec3 world) {
    return fromBt(pose.invXform(toBt(world))) + s.center;
}
inline Vec3 fromShapeLocal(const btTransform& pose, const ColliderShape& s, Vec3 local) {
    return fromBt(pose * toBt(local - s.center));
}
// Shape geometry in the collider's own frame: containment and nearest points.
bool shapeContains(const ColliderShape& s, Vec3 local);
Vec3 shapeClosestPoint(const ColliderShape& s, Vec3 local);
// First entry of a ray (unit direction) from outside a primitive shape; meshes are not handled.
bool rayShape(const ColliderShape& s, Vec3 origin, Vec3 dir, float& t, Vec3& normal);
// Child pose inside a body's compound, after the centre-of-mass shift.
inline btTransform shifted(const btTransform& relative, Vec3 com) {
    return btTransform(btQuaternion::getIdentity(), -toBt(com)) * relative;
}
inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Linear damping per Bullet's convention that matches v /= 1 + drag * dt per step.
float bulletDamping(float drag, float dt);

}  // namespace engine::physics_detail
