// Contacts found by the narrow phase: filtered per collider, turned into trigger and collision
// callbacks, with materials applied to the contacts that remain.
#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/physics/physics_internal.h"

namespace engine::physics_detail {

namespace {

// Contacts closer than this count as touching for collision callbacks.
constexpr float kContactOffset = 0.01f;
// Below this sliding speed a contact holds with static friction.
constexpr float kSlideSpeed = 0.01f;

BodySlot* slotOf(const btCollisionObject* o) { return static_cast<BodySlot*>(o->getUserPointer()); }

// Velocity of the object at a world point, spin included. Bullet expects the offset from the
// centre of mass, and an object that is not a rigid body counts as still.
btVector3 velocityAt(const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    if (!rb) return {0, 0, 0};
    return rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition());
}

// The lower id comes first, so ids 7 and 3 give the key {3, 7} whichever order Bullet reports the
// colliders in.
PairKey keyFor(const Collider& a, const Collider& b) { return {std::min(a.id(), b.id()), std::max(a.id(), b.id())}; }

using Phase = ContactPhase;

// The components that hear about a collider's contacts: its object's and its body's object's.
void listeners(Collider& c, std::vector<Component*>& out) {
    out.clear();
    SceneObject* objects[2] = {&c.object(), nullptr};
    // The body's object is added only when it differs from the collider's, or its components would
    // be told twice.
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object()) objects[1] = &rb->object();
    for (SceneObject* o : objects) {
        if (!o || o->isDead() || !o->activeInHierarchy()) continue;
        for (const auto& comp : o->components())
            if (!comp->isDead()) out.push_back(comp.get());
    }
}

// Pair data is stored from a's side. For b the velocity and normals are negated and the two
// colliders swapped, on a copy of each contact, as the pair itself serves both sides.
void collisionFor(Collider& self, Collider& other, const PairState& pair, bool selfIsA, Collision& col) {
    col.thisCollider = &self;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.object = &other.object();
    col.relativeVelocity = selfIsA ? pair.relativeVelocity : -pair.relativeVelocity;
    col.contacts.clear();
    Vec3 sum;
    for (ContactPoint cp : pair.contacts) {
        if (!selfIsA) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
        sum += cp.normal;
        col.contacts.push_back(cp);
    }
    // Adding the normals and normalizing gives their mean direction: (0,1,0) and (1,0,0) become
    // about (0.71,0.71,0).
    col.normal = sum.normalized();
}

void notify(ContactScratch& scratch, Collider& self, Collider& other, const PairState& pair, bool selfIsA,
            Phase phase) {
    listeners(self, scratch.listeners);
    const std::vector<Component*>& targets = scratch.listeners;
    if (targets.empty()) return;
    if (pair.trigger) {
        for (Component* c : targets) {
            // The list was gathered before any callback ran, so an earlier callback may have
            // killed this component since.
            if (c->isDead()) continue;
            switch (phase) {
                case Phase::Enter: c->onTriggerEnter(other); break;
                case Phase::Stay: c->onTriggerStay(other); break;
                case Phase::Exit: c->onTriggerExit(other); break;
            }
        }
        return;
    }
    collisionFor(self, other, pair, selfIsA, scratch.collision);
    const Collision& col = scratch.collision;
    for (Component* c : targets) {
        if (c->isDead()) continue;
        switch (phase) {
            case Phase::Enter: c->onCollisionEnter(col); break;
            case Phase::Stay: c->onCollisionStay(col); break;
            case Phase::Exit: c->onCollisionExit(col); break;
        }
    }
}

void combineMaterials(btManifoldPoint& pt, const Collider& a, const Collider& b, const btCollisionObject* oa,
                      const btCollisionObject* ob) {
    const PhysicsMaterial& ma = a.material;
    const PhysicsMaterial& mb = b.material;
    const btVector3 rel = velocityAt(oa, pt.getPositionWorldOnA()) - velocityAt(ob, pt.getPositionWorldOnB());
    const btVector3& n = pt.m_normalWorldOnB;
    // Removing the part along the normal leaves the sliding speed: (3,-4,0) against the normal
    // (0,1,0) leaves (3,0,0). The test below compares squares, which saves a root.
    const btVector3 tangential = rel - n * rel.dot(n);
    const bool sliding = tangential.length2() > kSlideSpeed * kSlideSpeed;
    pt.m_combinedFriction = sliding
        ? combineMaterialValues(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction, mb.frictionCombine)
        : combineMaterialValues(ma.staticFriction, ma.frictionCombine, mb.staticFriction, mb.frictionCombine);
    pt.m_combinedRestitution = combineMaterialValues(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
}

}  // namespace

// Runs between collision detection and solving, so a point removed here produces no push, and the
// friction and restitution set here are the ones the solver uses.
void WorldImpl::afterNarrowphase() {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // A pair at rest is left as it was; its callbacks pause until something wakes it.
        if (!o0->isActive() && !o1->isActive()) continue;
        const BodySlot* b0 = slotOf(o0);
        const BodySlot* b1 = slotOf(o1);
        if (!b0 || !b1) continue;
        // Counts down because removing a point moves the last one into its place; going upward
        // would skip the moved point.
        for (int p = m->getNumContacts() - 1; p >= 0; --p) {
            btManifoldPoint& pt = m->getContactPoint(p);
            ColliderSlot* c0 = resolve(o0, pt.m_index0);
            ColliderSlot* c1 = resolve(o1, pt.m_index1);
            if (!c0 || !c1 || !layersCollide(c0->layer, c1->layer) || isIgnored(*c0->collider, *c1->collider)) {
                m->removeContactPoint(p);
                continue;
            }
            const bool trigger = c0->trigger || c1->trigger;
            if (trigger) {
                // A trigger needs real overlap to be recorded. Its points are removed either way,
                // so that the solver does not push the bodies apart.
                if (pt.getDistance() < 0.0f) record(*c0, *c1, true, pt, o0, o1);
                m->removeContactPoint(p);
                continue;
            }
            combineMaterials(pt, *c0->collider, *c1->collider, o0, o1);
            // Collision callbacks need at least one dynamic side. Triggers were handled above, so
            // a kinematic body still sets them off.
            if (!b0->dynamic() && !b1->dynamic()) continue;
            // Touching now, or closing the gap within this step (the solver stops it at contact).
            const btVector3 rel = velocityAt(o0, pt.getPositionWorldOnA()) - velocityAt(o1, pt.getPositionWorldOnB());
            // A negative dot product means the bodies are closing. A gap of 0.05 closing at 3 over
            // a step of 0.02 gives -0.01 and is recorded; closing at 1 gives 0.03 and is not.
            // Parting speed is clamped to zero, so it does not hide a present touch.
            const float reach = pt.getDistance() + std::min(0.0f, rel.dot(pt.m_normalWorldOnB)) * stepSeconds;
            if (reach < kContactOffset) record(*c0, *c1, false, pt, o0, o1);
        }
    }
}

void WorldImpl::record(ColliderSlot& s0, ColliderSlot& s1, bool trigger, const btManifoldPoint& pt,
                       const btCollisionObject* o0, const btCollisionObject* o1) {
    Collider& c0 = *s0.collider;
    Collider& c1 = *s1.collider;
    const bool zeroIsA = c0.id() < c1.id();
    const PairKey key = keyFor(c0, c1);
    const auto known = found.find(key);
    const bool inserted = known == found.end();
    // Several points of one pair, even from different manifolds, gather in a single state; only
    // the first sets up its colliders.
    PairState& pair = inserted ? foundPair(key) : known->second;
    if (inserted) {
        pair.rawA = zeroIsA ? &c0 : &c1;
        pair.rawB = zeroIsA ? &c1 : &c0;
        pair.trigger = trigger;
    }
    if (trigger) return;
    pair.trigger = false;
    const btVector3 mid = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
    // Bullet's normal points from body 1 toward body 0.
    const Vec3 n = fromBt(pt.m_normalWorldOnB);
    const Vec3 rel = fromBt(velocityAt(o0, mid) - velocityAt(o1, mid));
    ContactPoint cp;
    cp.point = fromBt(mid);
    // Side a is the collider with the lower id, which may be Bullet's body 1, so the normal and
    // velocity are flipped to match.
    cp.normal = zeroIsA ? n : -n;
    cp.separation = pt.getDistance();
    cp.thisCollider = pair.rawA;
    cp.otherCollider = pair.rawB;
    pair.contacts.push_back(cp);
    pair.relativeVelocity = zeroIsA ? rel : -rel;
}

// Expects a key that is not yet in found. A spare map node brings its own memory and its contact
// list's room, and its key may be changed only while it is outside a map. The reset clears what
// the previous pair left.
PairState& WorldImpl::foundPair(PairKey key) {
    if (sparePairs.empty()) return found.try_emplace(key).first->second;
    PairMap::node_type node = std::move(sparePairs.back());
    sparePairs.pop_back();
    node.key() = key;
    node.mapped().reset();
    return found.insert(std::move(node)).position->second;
}

void WorldImpl::retirePairs(PairMap& pairs) {
    while (!pairs.empty()) sparePairs.push_back(pairs.extract(pairs.begin()));
}

void WorldImpl::recycleEndedPairs() {
    for (PairMap::node_type& node : endedPairs) sparePairs.push_back(std::move(node));
    endedPairs.clear();
}

// A collider without a slot or owner does not count as asleep, so its pair ends instead of being
// carried over.
bool WorldImpl::bothAsleep(const PairState& pair) const {
    const BodySlot* oa = pair.rawA->slot_ ? pair.rawA->slot_->owner : nullptr;
    const BodySlot* ob = pair.rawB->slot_ ? pair.rawB->slot_->owner : nullptr;
    return oa && ob && !oa->object->isActive() && !ob->object->isActive();
}

void WorldImpl::notifyBoth(const PairState& pair, ContactPhase phase) {
    // A callback can disable a collider and so start another round of callbacks. Each depth has
    // its own scratch, which keeps the outer listener list and collision intact, and growing a
    // deque at its end leaves references to its elements valid.
    if (contactDepth == contactScratch.size()) contactScratch.emplace_back();
    ContactScratch& scratch = contactScratch[contactDepth];
    ++contactDepth;
    notify(scratch, *pair.rawA, *pair.rawB, pair, true, phase);
    notify(scratch, *pair.rawB, *pair.rawA, pair, false, phase);
    --contactDepth;
}

// Exits first (in pair order), then enters, then stays. An ended pair's node is held in
// endedPairs while its exit is told, so the state a callback reads stays put.
void WorldImpl::deliverContacts() {
    // These nodes had to outlive the callbacks of the last delivery; now they can serve new pairs.
    recycleEndedPairs();
    for (auto it = touching.begin(); it != touching.end();) {
        const auto next = std::next(it);
        const auto now = found.find(it->first);
        if (now != found.end()) {
            // A collider that turned trigger (or back) ends one kind of contact and starts the other.
            if (now->second.trigger != it->second.trigger) endedPairs.push_back(touching.extract(it));
        } else if (bothAsleep(it->second)) {
            // Both sides asleep (or static): still touching, just not simulated this step.
            PairMap::node_type kept = touching.extract(it);
            // The flag keeps the pair out of both lists below, so it gets no callback. Because it
            // stays in touching, waking up later reads as a stay, not a second enter.
            kept.mapped().asleep = true;
            found.insert(std::move(kept));
        } else {
            endedPairs.push_back(touching.extract(it));
        }
        it = next;
    }
    enteredPairs.clear();
    stayingPairs.clear();
    for (const auto& [key, now] : found) {
        if (now.asleep) continue;
        const auto before = touching.find(key);
        const bool continuing = before != touching.end() && before->second.trigger == now.trigger;
        (continuing ? stayingPairs : enteredPairs).push_back(key);
    }
    retirePairs(touching);
    // The old pairs were just retired, so the swap leaves found empty for the next step. It must
    // precede the callbacks, because exitPairsOf searches touching for the current pairs.
    touching.swap(found);

    // Callbacks may end more pairs (exitPairsOf appends to endedPairs), never these.
    const std::size_t exits = endedPairs.size();
    // A callback may make endedPairs grow and move its handles, but the state lives in the map
    // node itself, so the reference passed on stays good.
    for (std::size_t i = 0; i < exits; ++i) notifyBoth(endedPairs[i].mapped(), Phase::Exit);
    // An earlier callback may have disabled one of the two; its exit has been sent already.
    for (const PairKey& key : enteredPairs)
        if (const auto it = touching.find(key); it != touching.end()) notifyBoth(it->second, Phase::Enter);
    for (const PairKey& key : stayingPairs)
        if (const auto it = touching.find(key); it != touching.end()) notifyBoth(it->second, Phase::Stay);
}

// Every pair of the collider is taken out of touching before anyone is told, so a nested call
// cannot end the same pair again. The range is fixed beforehand too: with 2 ended pairs and 3 more
// found here, this call tells 2 to 4, and a nested call appends from 5 and tells its own.
void WorldImpl::exitPairsOf(const Collider& c) {
    const std::size_t first = endedPairs.size();
    for (auto it = touching.begin(); it != touching.end();) {
        const auto next = std::next(it);
        if (it->second.rawA == &c || it->second.rawB == &c) endedPairs.push_back(touching.extract(it));
        it = next;
    }
    const std::size_t last = endedPairs.size();
    for (std::size_t i = first; i < last; ++i) notifyBoth(endedPairs[i].mapped(), Phase::Exit);
}

}  // namespace engine::physics_detail
