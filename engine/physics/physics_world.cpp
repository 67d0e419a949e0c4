/*
 * Ties the physics simulation to a World, passing public calls on to one WorldImpl that holds the
 * bodies, colliders and Bullet world. Construction registers the service and the system, then
 * takes in components already enabled. From then on fixedStep syncs, simulates and writes poses
 * back, while syncTransforms only syncs. Gravity reaches Bullet at once; a changed layer rule
 * waits for the next sync to refile the bodies.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/physics_internal.h"

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<physics_detail::WorldImpl>(*this, world)) {
    world.addService(*this);
    world.addSystem(*this);
    // Components that were enabled before the service existed join now: bodies first, so
    // their colliders attach to them.
    for (Rigidbody* rb : world.findComponents<Rigidbody>())
        if (rb->isActiveAndEnabled()) impl_->attachBody(*rb);
    for (Collider* c : world.findComponents<Collider>())
        if (c->isActiveAndEnabled()) impl_->attachCollider(*c);
    for (Joint* j : world.findComponents<Joint>())
        if (j->isActiveAndEnabled()) impl_->attachJoint(*j);
}

PhysicsWorld::~PhysicsWorld() {
    // The system goes first so that no fixed step starts during teardown; the service stays
    // registered until detachAll is done.
    impl_->world.removeSystem(*this);
    impl_->detachAll();
    impl_->world.removeService(*this);
}

PhysicsWorld* PhysicsWorld::of(const World& world) { return world.service<PhysicsWorld>(); }

World& PhysicsWorld::world() const { return impl_->world; }

Vec3 PhysicsWorld::gravity() const { return physics_detail::fromBt(impl_->dynamics->getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    impl_->dynamics->setGravity(physics_detail::toBt(g));
    // Bullet's own setGravity passes over sleeping bodies, so each one is given its value here and
    // woken.
    for (auto& b : impl_->bodies)
        if (b->rigidbody && b->inWorld) {
            b->body()->setGravity(b->appliedGravity ? physics_detail::toBt(g) : btVector3(0, 0, 0));
            b->body()->activate();
        }
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    auto& m = impl_->layerCollides;
    const LayerMask before = m[layerA];
    if (ignore) {
        m[layerA] &= ~layerBit(layerB);
        m[layerB] &= ~layerBit(layerA);
    } else {
        m[layerA] |= layerBit(layerB);
        m[layerB] |= layerBit(layerA);
    }
    // Both rows change together, so comparing one is enough: ignoring 3 and 5 clears bit 5 of m[3]
    // and bit 3 of m[5].
    if (m[layerA] != before) impl_->refileAll = true;
}

bool PhysicsWorld::getIgnoreLayerCollision(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return !impl_->layersCollide(layerA, layerB);
}

namespace {
physics_detail::PairKey keyOf(const Collider& a, const Collider& b) {
    // Ordering the ids makes the key symmetric: 7 with 3 and 3 with 7 both give {3, 7}.
    return {std::min(a.id(), b.id()), std::max(a.id(), b.id())};
}
}  // namespace

void PhysicsWorld::ignoreCollision(const Collider& a, const Collider& b, bool ignore) {
    if (&a == &b) return;
    if (ignore)
        impl_->ignoredPairs.insert(keyOf(a, b));
    else
        impl_->ignoredPairs.erase(keyOf(a, b));
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const { return impl_->isIgnored(a, b); }

std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

// Static colliders have slots in bodies too, with a null rigidbody, and are left out.
std::size_t PhysicsWorld::bodyCount() const {
    return static_cast<std::size_t>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                                  [](const auto& b) { return b->rigidbody != nullptr; }));
}

// Passing false skips handing kinematic bodies a new Bullet pose and velocity, which belongs to a
// real step.
void PhysicsWorld::syncTransforms() { impl_->syncAll(impl_->world.clock().fixedDeltaTime(), false); }

void PhysicsWorld::fixedStep(World& world) { impl_->step(world.clock().fixedDeltaTime()); }

namespace physics_detail {

bool WorldImpl::isIgnored(const Collider& a, const Collider& b) const {
    return !ignoredPairs.empty() && ignoredPairs.count(keyOf(a, b)) != 0;
}

}  // namespace physics_detail
}  // namespace engine
