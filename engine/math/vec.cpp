/*
 * Normalises, measures, projects and steps vectors of two to four components. Inputs too short to
 * have a direction give a zero vector or a zero angle instead of a division by nearly nothing. The
 * angle functions share one clamped arc cosine, and the signed versions add a sign taken from a
 * cross product.
 */
#include "engine/math/vec.h"

#include <algorithm>

#include "engine/math/mathf.h"

namespace engine {
namespace {

// Rotation builders rely on this cut-off as well: they test for the exact zero vector that
// normalized() returns below it.
constexpr float kNormalizeEpsilon = 1e-5f;
// Below this product of lengths an angle is meaningless.
constexpr float kAngleEpsilon = 1e-15f;

// Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN; hence the
// clamp.
float angleFromCosine(float cosine) { return std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kRadToDeg; }

}  // namespace

Vec2 Vec2::normalized() const {
    const float length = magnitude();
    return length > kNormalizeEpsilon ? *this / length : Vec2::zero;
}

Vec3 Vec3::normalized() const {
    const float length = magnitude();
    return length > kNormalizeEpsilon ? *this / length : Vec3::zero;
}

Vec2 lerp(Vec2 a, Vec2 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
Vec4 lerp(Vec4 a, Vec4 b, float t) { return a + (b - a) * clamp01(t); }

Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
    const Vec2 toTarget = target - current;
    const float length = toTarget.magnitude();
    // The zero test guards the division when maxDistanceDelta is negative. From (0, 0) to (3, 4)
    // with a step of 2, the length is 5 and the result (1.2, 1.6).
    if (length <= maxDistanceDelta || length == 0.0f) return target;
    return current + toTarget / length * maxDistanceDelta;
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    const Vec3 toTarget = target - current;
    const float length = toTarget.magnitude();
    if (length <= maxDistanceDelta || length == 0.0f) return target;
    return current + toTarget / length * maxDistanceDelta;
}

float angle(Vec2 from, Vec2 to) {
    const float lengths = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (lengths < kAngleEpsilon) return 0.0f;
    return angleFromCosine(dot(from, to) / lengths);
}

float signedAngle(Vec2 from, Vec2 to) {
    // Positive when to lies counter-clockwise of from, with x right and y up: (1, 0) to (0, 1)
    // gives 90. Exactly opposite vectors give a turn of 0 and read 180.
    const float turn = from.x * to.y - from.y * to.x;
    return turn < 0.0f ? -angle(from, to) : angle(from, to);
}

// normal must be unit length. (1, -1) against (0, 1) has a dot of -1 and becomes (1, 1).
Vec2 reflect(Vec2 direction, Vec2 normal) { return direction - 2.0f * dot(normal, direction) * normal; }

bool approximately(Vec2 a, Vec2 b, float maxDistance) {
    return (a - b).sqrMagnitude() <= maxDistance * maxDistance;
}

Vec3 project(Vec3 vector, Vec3 onNormal) {
    const float lengthSquared = onNormal.sqrMagnitude();
    if (lengthSquared < kAngleEpsilon) return Vec3::zero;
    // Dividing by the squared length means onNormal may have any usable length: (3, 4, 0) onto (2,
    // 0, 0) scales it by 6 / 4, giving (3, 0, 0).
    return onNormal * (dot(vector, onNormal) / lengthSquared);
}

// A zero normal projects to zero, so the vector comes back unchanged.
Vec3 projectOnPlane(Vec3 vector, Vec3 planeNormal) { return vector - project(vector, planeNormal); }

Vec3 reflect(Vec3 direction, Vec3 normal) { return direction - 2.0f * dot(normal, direction) * normal; }

float angle(Vec3 from, Vec3 to) {
    const float lengths = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (lengths < kAngleEpsilon) return 0.0f;
    return angleFromCosine(dot(from, to) / lengths);
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    const float unsignedAngle = angle(from, to);
    // Only the side axis points to matters, not its length; an axis at right angles to the cross
    // product leaves the angle positive.
    return dot(axis, cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vec3 clampMagnitude(Vec3 vector, float maxLength) {
    const float lengthSquared = vector.sqrMagnitude();
    if (lengthSquared <= maxLength * maxLength) return vector;
    // A zero vector has already returned above, so the root is not 0 here. (3, 4, 0) limited to 2
    // is scaled by 0.4.
    return vector * (maxLength / std::sqrt(lengthSquared));
}

bool approximately(Vec3 a, Vec3 b, float maxDistance) {
    return (a - b).sqrMagnitude() <= maxDistance * maxDistance;
}

}  // namespace engine
