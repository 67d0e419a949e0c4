#pragma once
// Plain value types shared by the physics components and queries. No physics library types here.
#include <cstdint>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/math/vec.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

// How addForce and its relatives treat the vector they are given.
enum class ForceMode {
    Force,           // mass * distance / s^2, spread over the next step
    Impulse,         // mass * distance / s, at once
    VelocityChange,  // distance / s, at once, whatever the mass
    Acceleration,    // distance / s^2, spread over the next step, whatever the mass
};

template <>
struct EnumNames<ForceMode> {
    static constexpr std::pair<std::string_view, ForceMode> values[] = {
        {"Force", ForceMode::Force},
        {"Impulse", ForceMode::Impulse},
        {"VelocityChange", ForceMode::VelocityChange},
        {"Acceleration", ForceMode::Acceleration},
    };
};

// Whether a query reports trigger colliders; UseGlobal follows PhysicsWorld::queriesHitTriggers.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

// Casts longer than this are cut to it, so "infinite" rays stay numerically sound.
inline constexpr float kMaxQueryDistance = 100000.0f;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
    SceneObject* object = nullptr;   // the collider's object
};

// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(Vec3 p) const {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;             // points from the other collider toward this one
    float separation = 0.0f; // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback receives, seen from the receiving object.
struct Collision {
    Collider* thisCollider = nullptr;
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    SceneObject* object = nullptr;     // the other collider's object
    Vec3 relativeVelocity;             // this side's velocity minus the other's, at the contact
    Vec3 normal;                       // average contact normal, from the other toward this one
    std::vector<ContactPoint> contacts;  // empty on exit
};

}  // namespace engine
