// Ray, sweep and overlap queries. They see the world as the last step left it.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/physics/physics_internal.h"

namespace engine {

using namespace physics_detail;

namespace {

BodySlot* slotOf(const btCollisionObject* o) { return o ? static_cast<BodySlot*>(o->getUserPointer()) : nullptr; }

struct QueryFilter {
    LayerMask mask;
    bool triggers;
    // A coarse test on the whole body. A body with a solid on an unwanted layer and a trigger on a
    // wanted one passes even with triggers off, so colliderHits has to judge each collider
    // afterwards.
    bool objectMayHit(const btCollisionObject* o) const {
        const BodySlot* b = slotOf(o);
        if (!b || b->children.empty() || (b->layerBits & mask) == 0) return false;
        return triggers || b->solidCount > 0;
    }
    bool colliderHits(const ColliderSlot& c) const { return (layerBit(c.layer) & mask) != 0 && (triggers || !c.trigger); }
};

struct RawHit {
    const ColliderSlot* collider = nullptr;
    // Share of the cast's length, from 0 at the start to 1 at the end.
    float fraction = 1.0f;
    btVector3 normal;
    btVector3 point;  // sweeps only; rays derive it from the fraction
};

// Walks the broadphase along the ray and tests each candidate collider exactly; meshes go to Bullet.
class RayCollector : public btBroadphaseRayCallback {
public:
    // The broadphase walk is not const in Bullet, though it changes nothing.
    RayCollector(WorldImpl& impl, QueryFilter filter, Vec3 origin, Vec3 dir, float length, bool all)
        : impl_(impl), filter_(filter), origin_(origin), dir_(dir), length_(length), all_(all) {
        // Sets up what Bullet's bounding-box test reads, which must be ready before rayTest. An
        // axis the ray does not move along gets a huge inverse instead of a division by zero.
        // Since dir has unit length, m_lambda_max is a plain distance.
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = length;
    }

    void run() { impl_.broadphase.rayTest(toBt(origin_), toBt(origin_ + dir_ * length_), *this); }

    // The reach is not shortened after a hit, so each body whose bounds the ray crosses is looked
    // at and the order of the walk does not matter.
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!filter_.objectMayHit(object)) return true;
        for (const ColliderSlot* c : slotOf(object)->children)
            if (filter_.colliderHits(*c)) test(*c, object);
        return true;
    }

    std::vector<RawHit> hits;       // every hit, when asked for all
    std::optional<RawHit> nearest;  // otherwise the nearest alone, which needs no heap

private:

    void test(const ColliderSlot& c, btCollisionObject* object) {
        float t = 0.0f;
        btVector3 normal;
        if (c.built.kind == ColliderShape::Kind::Mesh) {
            // A mesh collider sits alone on a static body, so the object's transform is also the
            // shape's.
            const btVector3 from = toBt(origin_), to = toBt(origin_ + dir_ * length_);
            btCollisionWorld::ClosestRayResultCallback result(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to), object, c.shape.get(),
                                            object->getWorldTransform(), result);
            if (!result.hasHit()) return;
            // Turned from a fraction into a distance, to match what rayShape gives in the other
            // branch.
            t = result.m_closestHitFraction * length_;
            normal = result.m_hitNormalWorld;
        } else {
            const btTransform pose = impl_.worldPose(c);
            const Vec3 local = toShapeLocal(pose, c.built, origin_);
            // A ray that starts inside a collider does not see it.
            if (shapeContains(c.built, local)) return;
            // The transpose of a rotation is its inverse. Turning alone keeps the direction at
            // unit length, so t is a world distance even though the test is done in the collider's
            // space.
            const Vec3 localDir = fromBt(pose.getBasis().transpose() * toBt(dir_));
            Vec3 n;
            if (!rayShape(c.built, local, localDir, t, n) || t > length_) return;
            normal = pose.getBasis() * toBt(n);
        }
        const RawHit h{&c, t / length_, normal, {}};
        // Two colliders hit at exactly the same fraction are told apart by the lower id, so the
        // result does not depend on the order of the broadphase walk.
        if (all_)
            hits.push_back(h);
        else if (!nearest || h.fraction < nearest->fraction ||
                 (h.fraction == nearest->fraction && c.collider->id() < nearest->collider->collider->id()))
            nearest = h;
    }

    WorldImpl& impl_;
    QueryFilter filter_;
    Vec3 origin_;
    Vec3 dir_;
    float length_;
    bool all_;
};

class OverlapCollector : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(const WorldImpl& impl, QueryFilter filter, const btCollisionObject& probe, float maxDistance)
        : impl_(impl), filter_(filter), probe_(probe), maxDistance_(maxDistance) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.objectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet reports a gap as a positive distance and penetration as a negative one. With a
        // limit of -0.0001, shapes that merely touch are left out.
        if (cp.getDistance() > maxDistance_) return 0;
        // The probe may come as either of the two objects, so the collider and its child index are
        // taken from the other side.
        const bool probeFirst = w0->getCollisionObject() == &probe_;
        const ColliderSlot* c = impl_.resolve(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                              probeFirst ? index1 : index0);
        // One collider can give several contact points but is listed once. This check comes after
        // needsCollision, which judged the body as a whole.
        if (c && filter_.colliderHits(*c) && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }

    std::vector<const ColliderSlot*> found;

private:
    const WorldImpl& impl_;
    QueryFilter filter_;
    const btCollisionObject& probe_;
    float maxDistance_;
};

class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCollector(const WorldImpl& impl, QueryFilter filter, std::vector<const ColliderSlot*> startOverlaps, bool all)
        : impl_(impl), filter_(filter), skip_(std::move(startOverlaps)), all_(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.objectMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // For a compound this index is the child's number. A shape used directly brings no such
        // info, and resolve answers -1 with the body's sole collider.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderSlot* c = impl_.resolve(r.m_hitCollisionObject, child);
        // Returning the fraction unchanged refuses the hit without shortening the sweep, so a
        // collider behind this one can still be found.
        if (!c || !filter_.colliderHits(*c)) return m_closestHitFraction;
        // Colliders the shape already overlaps where it starts are not hits.
        if (std::find(skip_.begin(), skip_.end(), c) != skip_.end()) return m_closestHitFraction;
        // Bullet gives the normal in the object's space unless the flag says otherwise, so it may
        // need turning. The hit point is already in world space despite its name.
        RawHit h{c, r.m_hitFraction,
                 normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal,
                 r.m_hitPointLocal};
        // The closest fraction stays as it was, so Bullet goes on reporting hits that lie further
        // away.
        if (all_) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        if (hits.empty() || h.fraction < hits.front().fraction) hits.assign(1, h);
        // Lowering the limit lets Bullet drop whatever lies beyond this hit.
        m_closestHitFraction = h.fraction;
        return h.fraction;
    }

    std::vector<RawHit> hits;

private:
    const WorldImpl& impl_;
    QueryFilter filter_;
    std::vector<const ColliderSlot*> skip_;
    bool all_;
};

RaycastHit toHit(const RawHit& h, Vec3 origin, Vec3 dir, float length, bool sweep) {
    RaycastHit out;
    // For a sweep this is how far the shape travelled, not how far the contact point is from the
    // start. The point then comes from the hit itself, and origin and dir go unused.
    out.distance = h.fraction * length;
    out.point = sweep ? fromBt(h.point) : origin + dir * out.distance;
    out.normal = fromBt(h.normal).normalized();
    out.collider = h.collider->collider;
    // Null for a static collider, whose body slot has no Rigidbody.
    out.rigidbody = h.collider->owner ? h.collider->owner->rigidbody : nullptr;
    out.object = &out.collider->object();
    return out;
}

// Nearest hit per collider, nearest collider first.
std::vector<RaycastHit> sortedHits(std::vector<RawHit> raw, Vec3 origin, Vec3 dir, float length, bool sweep) {
    // Equal fractions are ordered by id, which keeps the result repeatable.
    std::sort(raw.begin(), raw.end(), [](const RawHit& a, const RawHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->collider->id() < b.collider->collider->id();
    });
    std::vector<RaycastHit> out;
    std::vector<const ColliderSlot*> seen;
    for (const RawHit& h : raw) {
        // A sweep over a mesh can report many triangles of one collider. The list is already
        // sorted, so the first one seen is the nearest and the rest are dropped.
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        out.push_back(toHit(h, origin, dir, length, sweep));
    }
    return out;
}

// A cast with no direction, no length or numbers that are not numbers finds nothing.
bool usableCast(Vec3 origin, Vec3 direction, float maxDistance, Vec3& dir, float& length) {
    if (!isFinite(origin) || !isFinite(direction) || std::isnan(maxDistance)) return false;
    dir = direction.normalized();
    // An infinite maxDistance is allowed and becomes kMaxQueryDistance. Zero and negative
    // distances fail the length test below.
    length = std::min(maxDistance, kMaxQueryDistance);
    return !(dir == Vec3::zero) && length > 0.0f;
}

// A zero or negative radius passes here; the callers raise it to 1e-4 when they build the shape.
bool usableVolume(Vec3 a, Vec3 b, float radius) { return isFinite(a) && isFinite(b) && std::isfinite(radius); }

// A capsule probe between two end-sphere centres.
struct CapsuleProbe {
    std::unique_ptr<btConvexShape> shape;
    btTransform pose;
};

// Bullet's capsule stands along y and its height runs between the sphere centres, so length is
// passed as it is. Points (0,0,0) and (0,0,2) with radius 0.5 give a centre at (0,0,1), a height
// of 2 and a full extent of 3.
CapsuleProbe capsuleProbe(Vec3 p1, Vec3 p2, float radius) {
    const Vec3 axis = p2 - p1;
    const float length = axis.magnitude();
    const float r = std::max(radius, 1e-4f);
    CapsuleProbe probe;
    const Vec3 mid = (p1 + p2) * 0.5f;
    // Points this close give no dependable axis to turn towards, and the capsule would be a sphere
    // anyway.
    if (length < 1e-5f) {
        probe.shape = std::make_unique<btSphereShape>(r);
        probe.pose = toBt(mid, Quat::identity);
    } else {
        probe.shape = std::make_unique<btCapsuleShape>(r, length);
        probe.pose = toBt(mid, Quat::fromToRotation(Vec3::up, axis));
    }
    return probe;
}

// Colliders within maxDistance of the shape at pose (negative: only those it sinks into).
std::vector<const ColliderSlot*> overlapping(const WorldImpl& impl, btConvexShape& shape, const btTransform& pose,
                                             QueryFilter filter, float maxDistance) {
    // A temporary object that is not added to the world; contactTest just needs its shape and
    // pose.
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCollector collector(impl, filter, probe, maxDistance);
    impl.dynamics->contactTest(&probe, collector);
    // Contacts arrive in Bullet's order, so sorting by id gives callers a repeatable list.
    std::sort(collector.found.begin(), collector.found.end(),
              [](const ColliderSlot* a, const ColliderSlot* b) { return a->collider->id() < b->collider->id(); });
    return collector.found;
}

// Touching counts as overlapping; a sweep ignores only what it starts sunk into.
constexpr float kTouching = 1e-4f;
// A shape resting on the floor has a distance near 0: within kTouching, so an overlap query finds
// the floor, but above -0.0001, so a downward sweep still hits it.
constexpr float kSunkIn = -1e-4f;

std::vector<RawHit> sweep(const WorldImpl& impl, btConvexShape& shape, const btTransform& start, Vec3 dir, float length,
                          QueryFilter filter, bool all) {
    // The overlap query runs first at the starting pose, and what it finds is passed in as the
    // colliders to ignore.
    SweepCollector collector(impl, filter, overlapping(impl, shape, start, filter, kSunkIn), all);
    // Only the origin changes between the two poses, so the shape slides without turning.
    btTransform end = start;
    end.setOrigin(start.getOrigin() + toBt(dir * length));
    impl.dynamics->convexSweepTest(&shape, start, end, collector);
    return std::move(collector.hits);
}

}  // namespace

// The direction need not have unit length: usableCast normalizes it, so distances in the result
// are world units. An unusable cast gives the same empty answer as a miss.
std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                QueryTriggers triggers) const {
    Vec3 dir;
    float length;
    if (!usableCast(origin, direction, maxDistance, dir, length)) return std::nullopt;
    RayCollector collector(*impl_, {mask, impl_->hitsTriggers(triggers)}, origin, dir, length, false);
    collector.run();
    if (!collector.nearest) return std::nullopt;
    return toHit(*collector.nearest, origin, dir, length, false);
}

// A ray tests each collider once, so sortedHits has nothing to drop here and just puts the hits in
// order.
std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) const {
    Vec3 dir;
    float length;
    if (!usableCast(origin, direction, maxDistance, dir, length)) return {};
    RayCollector collector(*impl_, {mask, impl_->hitsTriggers(triggers)}, origin, dir, length, true);
    collector.run();
    return sortedHits(std::move(collector.hits), origin, dir, length, false);
}

// The cast ends exactly at the end point. Equal points give a length of 0, which usableCast turns
// down, so the answer is empty.
std::optional<RaycastHit> PhysicsWorld::linecast(Vec3 start, Vec3 end, LayerMask mask, QueryTriggers triggers) const {
    const Vec3 d = end - start;
    return raycast(start, d, d.magnitude(), mask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   LayerMask mask, QueryTriggers triggers) const {
    Vec3 dir;
    float length;
    if (!usableCast(origin, direction, maxDistance, dir, length)) return std::nullopt;
    // A radius of zero or less is raised to 0.0001, so the sweep then behaves almost like a ray.
    btSphereShape shape(std::max(radius, 1e-4f));
    auto hits = sweep(*impl_, shape, toBt(origin, Quat::identity), dir, length, {mask, impl_->hitsTriggers(triggers)}, false);
    if (hits.empty()) return std::nullopt;
    // When all is false the collector keeps a single hit, so front() is the nearest.
    return toHit(hits.front(), origin, dir, length, true);
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    LayerMask mask, QueryTriggers triggers) const {
    Vec3 dir;
    float length;
    if (!usableCast(origin, direction, maxDistance, dir, length)) return {};
    btSphereShape shape(std::max(radius, 1e-4f));
    auto hits = sweep(*impl_, shape, toBt(origin, Quat::identity), dir, length, {mask, impl_->hitsTriggers(triggers)}, true);
    // origin, dir and length are those used for the sweep, because the stored fractions are shares
    // of that length.
    return sortedHits(std::move(hits), origin, dir, length, true);
}

std::optional<RaycastHit> PhysicsWorld::capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                                    float maxDistance, LayerMask mask, QueryTriggers triggers) const {
    Vec3 dir;
    float length;
    // usableCast sees point1 alone, so the second check covers point2 and the radius.
    if (!usableCast(point1, direction, maxDistance, dir, length) || !usableVolume(point1, point2, radius))
        return std::nullopt;
    CapsuleProbe probe = capsuleProbe(point1, point2, radius);
    auto hits = sweep(*impl_, *probe.shape, probe.pose, dir, length, {mask, impl_->hitsTriggers(triggers)}, false);
    if (hits.empty()) return std::nullopt;
    // The midpoint is where the probe starts. With sweep true, toHit takes the point from the
    // contact instead.
    return toHit(hits.front(), (point1 + point2) * 0.5f, dir, length, true);
}

// Touching colliders count as well as overlapping ones. The list holds each collider once, ordered
// by id, and is empty when the centre or radius is not finite.
std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers) const {
    if (!usableVolume(centre, centre, radius)) return {};
    btSphereShape shape(std::max(radius, 1e-4f));
    std::vector<Collider*> out;
    for (const ColliderSlot* c :
         overlapping(*impl_, shape, toBt(centre, Quat::identity), {mask, impl_->hitsTriggers(triggers)}, kTouching))
        out.push_back(c->collider);
    return out;
}

// Collects the full list and then asks whether it is empty, so it costs as much as overlapSphere.
bool PhysicsWorld::checkSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers) const {
    return !overlapSphere(centre, radius, mask, triggers).empty();
}

// Gives false for input that is not finite. When the two points coincide, this is a sphere check.
bool PhysicsWorld::checkCapsule(Vec3 point1, Vec3 point2, float radius, LayerMask mask, QueryTriggers triggers) const {
    if (!usableVolume(point1, point2, radius)) return false;
    CapsuleProbe probe = capsuleProbe(point1, point2, radius);
    return !overlapping(*impl_, *probe.shape, probe.pose, {mask, impl_->hitsTriggers(triggers)}, kTouching).empty();
}

}  // namespace engine
