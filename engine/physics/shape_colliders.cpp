/*
 * Turns each collider's fields and its object's world scale into a ColliderShape in world units,
 * still in the collider's own frame. Offsets keep the sign of the scale, while sizes use absolute
 * values so that mirrored objects or negative fields never give negative extents.
 */
#include "engine/physics/shape_colliders.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

ColliderShape BoxCollider::shape(Vec3 lossyScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = engine::scale(center, lossyScale);
    s.halfExtents = engine::scale(absolute(size), absolute(lossyScale)) * 0.5f;
    return s;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& b) {
    describeBase(b);
    b.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

// A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1,-3,2) becomes
// 1.5.
ColliderShape SphereCollider::shape(Vec3 lossyScale) const {
    const Vec3 s3 = absolute(lossyScale);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = engine::scale(center, lossyScale);
    s.radius = std::fabs(radius) * std::max({s3.x, s3.y, s3.z});
    return s;
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& b) {
    describeBase(b);
    b.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

// The long axis scales the height and the larger of the other two scales the radius. With
// direction 1, radius 0.5, height 2 and scale (2,3,1), the radius becomes 1 and the height 6.
ColliderShape CapsuleCollider::shape(Vec3 lossyScale) const {
    const Vec3 s3 = absolute(lossyScale);
    // Clamped because direction is a plain int that indexes the scale vector.
    const int axis = std::clamp(direction, 0, 2);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, s3[i]);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = engine::scale(center, lossyScale);
    s.axis = axis;
    s.radius = std::fabs(radius) * across;
    // A capsule is never shorter than its two caps.
    s.height = std::max(std::fabs(height) * s3[axis], 2.0f * s.radius);
    return s;
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& b) {
    describeBase(b);
    b.field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace engine
