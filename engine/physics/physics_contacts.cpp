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

btVector3 velocityAt(const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* rb = btRigidBody::upcast(o);
    if (!rb) return {0, 0, 0};
    return rb->getVelocityInLocalPoint(point - rb->getCenterOfMassPosition());
}

PairKey keyFor(const Collider& a, const Collider& b) { return {std::min(a.id(), b.id()), std::max(a.id(), b.id())}; }

enum class Phase { Enter, Stay, Exit };

// The components that hear about a collider's contacts: its object's and its body's object's.
std::vector<Component*> listeners(Collider& c) {
    std::vector<Component*> out;
    SceneObject* objects[2] = {&c.object(), nullptr};
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->object() != &c.object()) objects[1] = &rb->object();
    for (SceneObject* o : objects) {
        if (!o || o->isDead() || !o->activeInHierarchy()) continue;
        for (const auto& comp : o->components())
            if (!comp->isDead()) out.push_back(comp.get());
    }
    return out;
}

Collision collisionFor(Collider& self, Collider& other, const PairState& pair, bool selfIsA) {
    Collision col;
    col.thisCollider = &self;
    col.collider = &other;
    col.rigidbody = other.attachedRigidbody();
    col.object = &other.object();
    col.relativeVelocity = selfIsA ? pair.relativeVelocity : -pair.relativeVelocity;
    col.contacts.reserve(pair.contacts.size());
    Vec3 sum;
    for (ContactPoint cp : pair.contacts) {
        if (!selfIsA) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
        sum += cp.normal;
        col.contacts.push_back(cp);
    }
    col.normal = sum.normalized();
    return col;
}

void notify(Collider& self, Collider& other, const PairState& pair, bool selfIsA, Phase phase) {
    const std::vector<Component*> targets = listeners(self);
    if (targets.empty()) return;
    if (pair.trigger) {
        for (Component* c : targets) {
            if (c->isDead()) continue;
            switch (phase) {
                case Phase::Enter: c->onTriggerEnter(other); break;
                case Phase::Stay: c->onTriggerStay(other); break;
                case Phase::Exit: c->onTriggerExit(other); break;
            }
        }
        return;
    }
    const Collision col = collisionFor(self, other, pair, selfIsA);
    for (Component* c : targets) {
        if (c->isDead()) continue;
        switch (phase) {
            case Phase::Enter: c->onCollisionEnter(col); break;
            case Phase::Stay: c->onCollisionStay(col); break;
            case Phase::Exit: c->onCollisionExit(col); break;
        }
    }
}

void notifyBoth(const PairState& pair, Phase phase) {
    notify(*pair.rawA, *pair.rawB, pair, true, phase);
    notify(*pair.rawB, *pair.rawA, pair, false, phase);
}

void combineMaterials(btManifoldPoint& pt, const Collider& a, const Collider& b, const btCollisionObject* oa,
                      const btCollisionObject* ob) {
    const PhysicsMaterial& ma = a.material;
    const PhysicsMaterial& mb = b.material;
    const btVector3 rel = velocityAt(oa, pt.getPositionWorldOnA()) - velocityAt(ob, pt.getPositionWorldOnB());
    const btVector3& n = pt.m_normalWorldOnB;
    const btVector3 tangential = rel - n * rel.dot(n);
    const bool sliding = tangential.length2() > kSlideSpeed * kSlideSpeed;
    pt.m_combinedFriction = sliding
        ? combineMaterialValues(ma.dynamicFriction, ma.frictionCombine, mb.dynamicFriction, mb.frictionCombine)
        : combineMaterialValues(ma.staticFriction, ma.frictionCombine, mb.staticFriction, mb.frictionCombine);
    pt.m_combinedRestitution = combineMaterialValues(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
}

}  // namespace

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
                if (pt.getDistance() < 0.0f) record(*c0, *c1, true, pt, o0, o1);
                m->removeContactPoint(p);
                continue;
            }
            combineMaterials(pt, *c0->collider, *c1->collider, o0, o1);
            if (!b0->dynamic() && !b1->dynamic()) continue;
            // Touching now, or closing the gap within this step (the solver stops it at contact).
            const btVector3 rel = velocityAt(o0, pt.getPositionWorldOnA()) - velocityAt(o1, pt.getPositionWorldOnB());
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
    auto [it, inserted] = found.try_emplace(keyFor(c0, c1));
    PairState& pair = it->second;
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
    cp.normal = zeroIsA ? n : -n;
    cp.separation = pt.getDistance();
    cp.thisCollider = pair.rawA;
    cp.otherCollider = pair.rawB;
    pair.contacts.push_back(cp);
    pair.relativeVelocity = zeroIsA ? rel : -rel;
}

void WorldImpl::deliverContacts() {
    struct Event {
        PairKey key;
        PairState pair;
        Phase phase;
    };
    std::vector<Event> events;
    for (auto& [key, before] : touching) {
        const auto now = found.find(key);
        if (now != found.end()) {
            // A collider that turned trigger (or back) ends one kind of contact and starts the other.
            if (now->second.trigger != before.trigger) events.push_back({key, before, Phase::Exit});
            continue;
        }
        // Both sides asleep (or static): still touching, just not simulated this step.
        const BodySlot* oa = before.rawA->slot_ ? before.rawA->slot_->owner : nullptr;
        const BodySlot* ob = before.rawB->slot_ ? before.rawB->slot_->owner : nullptr;
        if (oa && ob && !oa->object->isActive() && !ob->object->isActive()) {
            PairState kept = before;
            kept.asleep = true;
            found.emplace(key, std::move(kept));
            continue;
        }
        events.push_back({key, before, Phase::Exit});
    }
    for (auto& [key, now] : found) {
        if (now.asleep) continue;
        const auto before = touching.find(key);
        const bool continuing = before != touching.end() && before->second.trigger == now.trigger;
        events.push_back({key, now, continuing ? Phase::Stay : Phase::Enter});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return static_cast<int>(x.phase == Phase::Exit ? 0 : x.phase == Phase::Enter ? 1 : 2) <
               static_cast<int>(y.phase == Phase::Exit ? 0 : y.phase == Phase::Enter ? 1 : 2);
    });
    touching = std::move(found);
    found.clear();
    for (const Event& e : events) {
        // An earlier callback may have disabled one of the two; its exit has been sent already.
        if (e.phase != Phase::Exit && !touching.count(e.key)) continue;
        notifyBoth(e.pair, e.phase);
    }
}

void WorldImpl::exitPairsOf(const Collider& c) {
    std::vector<PairState> ended;
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->second.rawA == &c || it->second.rawB == &c) {
            ended.push_back(std::move(it->second));
            it = touching.erase(it);
        } else {
            ++it;
        }
    }
    for (const PairState& pair : ended) notifyBoth(pair, Phase::Exit);
}

}  // namespace engine::physics_detail
