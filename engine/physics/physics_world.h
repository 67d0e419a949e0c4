#pragma once
// The physics service of a world: simulation, layers, queries and contact callbacks.
//
//     engine::World world;
//     engine::PhysicsWorld physics(world);   // joins world's frame; create it after the world
//
// It steps once per fixed step of the world's clock, after the fixed-step hooks, then delivers
// trigger and collision callbacks: exits first, then enters, then stays. Contacts are found at the
// poses a step starts from, so an enter can come one step after the shapes first overlap. A pair
// at rest (both sides asleep or static) keeps its contact without stay callbacks. Triggers need a
// rigid body (dynamic or kinematic) on one side; collisions need a dynamic one. Callbacks reach every
// live component of the collider's object, and of its rigid body's object when that differs,
// while the object is active (a disabled component still hears them and can check itself).
// Destroy it before the world (declare it after the world).
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/world_system.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"

namespace engine {

class World;
namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics world serving `world`, if one was created.
    static PhysicsWorld* of(const World& world);
    World& world() const;

    Vec3 gravity() const;
    void setGravity(Vec3 g);
    // What queries do with triggers when they pass QueryTriggers::UseGlobal.
    bool queriesHitTriggers = true;

    // Layers 0-31. Ignored pairs never touch; queries are not affected.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool getIgnoreLayerCollision(int layerA, int layerB) const;
    // One pair of colliders; kept while they are disabled, dropped when either is destroyed.
    void ignoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;

    // Queries see the world as the last step (or syncTransforms) left it. Directions need not be
    // unit length; a zero direction or a value that is not a number finds nothing. A ray that
    // starts inside a box, sphere or capsule does not report it (a mesh is a surface: seen from
    // both sides); a sweep ignores what it starts sunk into.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kMaxQueryDistance,
                                      LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    // Every collider along the ray, nearest first, one hit each.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance = kMaxQueryDistance,
                                       LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    std::optional<RaycastHit> linecast(Vec3 start, Vec3 end, LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    std::optional<RaycastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance = kMaxQueryDistance,
                                         LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    std::vector<RaycastHit> sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance = kMaxQueryDistance,
                                          LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    // A capsule between the centres of its end spheres, point1 and point2.
    std::optional<RaycastHit> capsuleCast(Vec3 point1, Vec3 point2, float radius, Vec3 direction,
                                          float maxDistance = kMaxQueryDistance, LayerMask mask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    // Colliders touching or inside the sphere, oldest collider first.
    std::vector<Collider*> overlapSphere(Vec3 centre, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    bool checkSphere(Vec3 centre, float radius, LayerMask mask = kAllLayers,
                     QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    bool checkCapsule(Vec3 point1, Vec3 point2, float radius, LayerMask mask = kAllLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal) const;

    // Brings shapes and poses changed since the last step into the physics world now, for queries
    // that must see them before the next step (every step does this first).
    void syncTransforms();

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

    void fixedStep(World& world) override;

    physics_detail::WorldImpl& impl() const { return *impl_; }

private:
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
