#pragma once
// Unit quaternion rotations in the engine's frame: Y up, left-handed, +Z forward.
// Positive angles turn clockwise when seen from the positive end of the axis, so a positive yaw
// turns forward toward right and a positive pitch tips forward down.
// Euler angles are degrees (pitch x, yaw y, roll z), applied roll first, then pitch, then yaw:
// euler(x, y, z) = yaw(y) * pitch(x) * roll(z).
#include "engine/math/vec.h"

namespace engine {

struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quat() = default;
    constexpr Quat(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    static const Quat identity;

    static Quat euler(Vec3 degrees);
    static Quat euler(float pitch, float yaw, float roll) { return euler(Vec3{pitch, yaw, roll}); }
    // axis need not be unit length; a zero axis gives identity.
    static Quat angleAxis(float degrees, Vec3 axis);
    // Turns +Z onto forward with +Y as close to up as possible. A zero forward gives identity;
    // a forward parallel to up turns the shortest way from +Z instead.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up);
    // Shortest rotation turning direction from onto direction to; identity if either is zero.
    static Quat fromToRotation(Vec3 from, Vec3 to);

    // Pitch, yaw and roll in degrees, each in [0, 360). Looking straight up or down, the roll is
    // folded into the yaw and reads 0.
    Vec3 eulerAngles() const;
    Quat inverse() const;
    // Unit length; a (nearly) zero quaternion becomes identity.
    Quat normalized() const;

    Vec3 forward() const;
    Vec3 up() const;
    Vec3 right() const;

    friend constexpr bool operator==(Quat, Quat) = default;
};

inline constexpr Quat Quat::identity{0.0f, 0.0f, 0.0f, 1.0f};

// a * b applies b first, then a.
Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat rotation, Vec3 point);

float dot(Quat a, Quat b);
// Angle in degrees between two rotations, in [0, 180].
float angle(Quat a, Quat b);
// Spherical interpolation along the short way round; t is clamped to [0, 1].
Quat slerp(Quat a, Quat b, float t);
Quat slerpUnclamped(Quat a, Quat b, float t);
// Normalised linear interpolation along the short way round; t is clamped to [0, 1].
Quat lerp(Quat a, Quat b, float t);
// Turns from toward to by at most maxDegrees, landing on to exactly.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
Quat normalize(Quat q);
// Same rotation (q and -q count as equal) within the tolerance on |dot| - 1.
bool approximately(Quat a, Quat b, float tolerance = 1e-6f);

}  // namespace engine
