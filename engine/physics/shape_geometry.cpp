// Exact containment and nearest-point tests for the primitive shapes, in the collider's frame.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_internal.h"

namespace engine::physics_detail {

namespace {
// The capsule's core segment, from end-cap centre to end-cap centre.
void capsuleSegment(const ColliderShape& s, Vec3& a, Vec3& b) {
    Vec3 half;
    half[s.axis] = std::max(0.0f, s.height * 0.5f - s.radius);
    a = s.center - half;
    b = s.center + half;
}

Vec3 closestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    if (len2 <= 0.0f) return a;
    const float t = std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Tolerance that keeps a point on the surface from counting as inside.
constexpr float kInsideSlack = 1e-5f;
}  // namespace

bool shapeContains(const ColliderShape& s, Vec3 p) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 d = p - s.center;
            return std::fabs(d.x) < s.halfExtents.x - kInsideSlack && std::fabs(d.y) < s.halfExtents.y - kInsideSlack &&
                   std::fabs(d.z) < s.halfExtents.z - kInsideSlack;
        }
        case ColliderShape::Kind::Sphere: return (p - s.center).magnitude() < s.radius - kInsideSlack;
        case ColliderShape::Kind::Capsule: {
            Vec3 a, b;
            capsuleSegment(s, a, b);
            return (p - closestOnSegment(a, b, p)).magnitude() < s.radius - kInsideSlack;
        }
        case ColliderShape::Kind::Mesh:
        case ColliderShape::Kind::None: return false;
    }
    return false;
}

Vec3 shapeClosestPoint(const ColliderShape& s, Vec3 p) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 lo = s.center - s.halfExtents, hi = s.center + s.halfExtents;
            return max(lo, min(hi, p));
        }
        case ColliderShape::Kind::Sphere: {
            const Vec3 d = p - s.center;
            const float len = d.magnitude();
            return len <= s.radius ? p : s.center + d * (s.radius / len);
        }
        case ColliderShape::Kind::Capsule: {
            Vec3 a, b;
            capsuleSegment(s, a, b);
            const Vec3 core = closestOnSegment(a, b, p);
            const Vec3 d = p - core;
            const float len = d.magnitude();
            return len <= s.radius ? p : core + d * (s.radius / len);
        }
        case ColliderShape::Kind::Mesh:
        case ColliderShape::Kind::None: return p;
    }
    return p;
}

float bulletDamping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Bullet scales velocity by (1 - d)^dt each step; choose d so that equals 1 / (1 + drag * dt).
    const float d = 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

}  // namespace engine::physics_detail
