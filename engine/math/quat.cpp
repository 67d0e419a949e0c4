/*
 * Builds, combines and interpolates rotations, using glm for the quaternion algebra. Values cross
 * into glm and back through small converters. Builders normalise their direction inputs first and
 * treat an exactly zero result as having no direction. Most operations expect unit quaternions and
 * do not check for them, so a hand-filled Quat should go through normalized() first. Reading Euler
 * angles back is the delicate part, because yaw and roll merge when looking straight up or down.
 */
#include "engine/math/quat.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

// glm's constructor takes w first, while Quat lists it last; swapping them gives a different
// rotation without any error.
glm::quat toGlm(Quat q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quat fromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 fromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// Degrees into [0, 360), with values that round up to 360 read as 0.
float wrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    // fmod keeps the sign of its input, so -90 stays -90 and needs a full turn added to become
    // 270.
    if (wrapped < 0.0) wrapped += 360.0;
    const auto result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quat Quat::euler(Vec3 degrees) {
    const glm::quat yaw = glm::angleAxis(degrees.y * kDegToRad, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::quat pitch = glm::angleAxis(degrees.x * kDegToRad, glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::quat roll = glm::angleAxis(degrees.z * kDegToRad, glm::vec3(0.0f, 0.0f, 1.0f));
    return fromGlm(yaw * pitch * roll);
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    const Vec3 unitAxis = axis.normalized();
    // Comparing with exact zero works because normalized() returns Vec3::zero for vectors too
    // short to have a direction.
    if (unitAxis == Vec3::zero) return identity;
    return fromGlm(glm::angleAxis(degrees * kDegToRad, toGlm(unitAxis)));
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 unitForward = forward.normalized();
    if (unitForward == Vec3::zero) return identity;
    const Vec3 right = cross(up, unitForward).normalized();
    // right vanishes when up is parallel to forward, and also when up itself is zero.
    if (right == Vec3::zero) return fromToRotation(Vec3::forward, unitForward);
    // Two perpendicular unit vectors have a unit cross product, so no further normalising is
    // needed.
    const Vec3 trueUp = cross(unitForward, right);
    // The columns are where +X, +Y and +Z end up, so their order matters.
    const glm::mat3 basis(toGlm(right), toGlm(trueUp), toGlm(unitForward));
    return fromGlm(glm::normalize(glm::quat_cast(basis)));
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
    const Vec3 unitFrom = from.normalized();
    const Vec3 unitTo = to.normalized();
    if (unitFrom == Vec3::zero || unitTo == Vec3::zero) return identity;
    // glm::rotation expects unit vectors; for opposite ones it picks a perpendicular axis for the
    // half turn.
    return fromGlm(glm::normalize(glm::rotation(toGlm(unitFrom), toGlm(unitTo))));
}

Vec3 Quat::eulerAngles() const {
    // Entries of the rotation matrix Ry * Rx * Rz (m12 = -sin pitch; m02, m22 = sin, cos yaw x cos pitch),
    // worked in double.
    const Quat q = normalized();
    const double qx = q.x, qy = q.y, qz = q.z, qw = q.w;
    const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
    const double m01 = 2.0 * (qx * qy - qw * qz);
    const double m02 = 2.0 * (qx * qz + qw * qy);
    const double m10 = 2.0 * (qx * qy + qw * qz);
    const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    const double m12 = 2.0 * (qy * qz - qw * qx);
    const double m20 = 2.0 * (qx * qz - qw * qy);
    const double m21 = 2.0 * (qy * qz + qw * qx);
    const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);

    const double sinPitch = -m12;
    // m10 and m11 are cos pitch times the sine and cosine of roll, so this is never negative and
    // pitch stays within -90 to 90. Unlike asin, atan2 stays precise near the poles and accepts a
    // sine rounded slightly above 1.
    const double cosPitch = std::hypot(m10, m11);
    const double pitch = std::atan2(sinPitch, cosPitch);
    // Near the poles only yaw - roll (looking down) or yaw + roll (looking up) is well defined; these
    // come from the large entries, so they stay exact where m02, m22, m10, m11 shrink to rounding noise.
    const double yawMinusRoll = std::atan2(m01 - m20, m00 + m21);
    const double yawPlusRoll = std::atan2(-(m01 + m20), m00 - m21);
    // The yaw - roll terms carry a factor of 1 + sin pitch and the yaw + roll terms 1 - sin pitch.
    // The sign of sinPitch picks the pair whose factor is at least 1.
    const bool lookingDown = sinPitch >= 0.0;
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch < 1e-5) {
        // Straight up or down: yaw and roll turn about one axis; give it all to yaw.
        yaw = lookingDown ? yawMinusRoll : yawPlusRoll;
    } else {
        yaw = std::atan2(m02, m22);
        // Taking roll from the combined angle keeps the pair consistent: any noise in yaw near a
        // pole shifts roll to match. With yaw 30 and roll 10, yawMinusRoll is 20 and roll comes
        // back as 30 - 20.
        roll = lookingDown ? yaw - yawMinusRoll : yawPlusRoll - yaw;
    }
    constexpr double kRadToDegD = 180.0 / 3.14159265358979323846;
    return {wrapDegrees(pitch * kRadToDegD), wrapDegrees(yaw * kRadToDegD), wrapDegrees(roll * kRadToDegD)};
}

Quat Quat::inverse() const { return fromGlm(glm::inverse(toGlm(*this))); }

Quat Quat::normalized() const {
    const float lengthSquared = x * x + y * y + z * z + w * w;
    // The negated test sends a NaN length to identity too.
    if (!(lengthSquared > 1e-12f)) return identity;
    const float inverseLength = 1.0f / std::sqrt(lengthSquared);
    return {x * inverseLength, y * inverseLength, z * inverseLength, w * inverseLength};
}

Vec3 Quat::forward() const { return *this * Vec3::forward; }
Vec3 Quat::up() const { return *this * Vec3::up; }
Vec3 Quat::right() const { return *this * Vec3::right; }

Quat operator*(Quat a, Quat b) { return fromGlm(toGlm(a) * toGlm(b)); }

Vec3 operator*(Quat rotation, Vec3 point) { return fromGlm(toGlm(rotation) * toGlm(point)); }

float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

float angle(Quat a, Quat b) {
    // From the relative rotation with atan2, which stays precise for tiny angles where acos does not.
    const Quat relative = a.inverse() * b;
    const float sine = std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
    // q and -q are the same rotation, so the sign of w is dropped; w = -1 then reads as 0 degrees,
    // not 360.
    return 2.0f * std::atan2(sine, std::fabs(relative.w)) * kRadToDeg;
}

Quat slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, clamp01(t)); }

Quat slerpUnclamped(Quat a, Quat b, float t) {
    return fromGlm(glm::normalize(glm::slerp(toGlm(a), toGlm(b), t)));
}

Quat lerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    const glm::quat from = toGlm(a);
    // Negating b keeps its rotation but puts it on a's side; otherwise the blend could take the
    // long way or shrink towards zero.
    const glm::quat to = dot(a, b) < 0.0f ? -toGlm(b) : toGlm(b);
    return normalize(fromGlm(from * (1.0f - t) + to * t));
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    const float gap = angle(from, to);
    // The zero test matters when maxDegrees is negative, where the second test fails and the
    // division below would be by 0.
    if (gap == 0.0f || gap <= maxDegrees) return to;
    // A gap of 90 with a limit of 30 gives t = 1/3. A negative limit counts as 0 and leaves the
    // rotation at from.
    return slerpUnclamped(from, to, std::max(maxDegrees, 0.0f) / gap);
}

Quat normalize(Quat q) { return q.normalized(); }

// For unit quaternions the dot is the cosine of half the angle between them, so a tolerance of
// 1e-6 allows about 0.16 degrees.
bool approximately(Quat a, Quat b, float tolerance) { return std::fabs(dot(a, b)) >= 1.0f - tolerance; }

}  // namespace engine
