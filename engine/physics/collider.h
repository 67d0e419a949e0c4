#pragma once
// Base of every collider. A collider joins the physics world while it is enabled on an active
// object; with no rigid body on its object or a parent it is static. Field changes, a new layer
// and a new parent for the collider's own object are picked up at the next step.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
struct TriangleMeshData;
namespace physics_detail {
struct ColliderSlot;
struct WorldImpl;
}  // namespace physics_detail

// A collider's shape in its object's frame, with the object's scale applied.
struct ColliderShape {
    enum class Kind { None, Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::None;
    Vec3 center;       // offset from the object's origin
    Vec3 halfExtents;  // box
    float radius = 0.0f;  // sphere, capsule
    float height = 0.0f;  // capsule, end caps included
    int axis = 1;         // capsule: 0 = X, 1 = Y, 2 = Z
    Vec3 meshScale{1.0f, 1.0f, 1.0f};
    std::uint64_t meshVersion = 0;
    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
public:
    Collider();

    // Triggers report overlaps and push nothing. Changeable at any time; takes effect at the next step.
    bool isTrigger = false;
    // This collider's own surface; edit it freely.
    PhysicsMaterial material;

    // The body this collider moves with: on its object or the nearest parent with one.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider (a point at the object when it is not in a physics world).
    Bounds bounds() const;
    // The point of the collider nearest p; p itself when p is inside. Meshes use their bounds.
    Vec3 closestPoint(Vec3 p) const;
    // Never reused: identifies a collider in ignore lists and contact records.
    std::uint64_t id() const { return id_; }
    bool inPhysicsWorld() const { return slot_ != nullptr; }

    virtual ColliderShape shape(Vec3 lossyScale) const = 0;
    virtual const TriangleMeshData* triangleMesh() const { return nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    template <class T>
    static void describeBase(TypeBuilder<T>& b) {
        b.template field<bool>("isTrigger", &T::isTrigger).template field<PhysicsMaterial>("material", &T::material);
    }

private:
    friend struct physics_detail::WorldImpl;
    PhysicsWorld* physics_ = nullptr;
    physics_detail::ColliderSlot* slot_ = nullptr;
    std::uint64_t id_;
};

}  // namespace engine
