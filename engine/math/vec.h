#pragma once
// Small value vectors. Y up, left-handed, +Z forward: right = (1,0,0), up = (0,1,0), forward = (0,0,1).
// Included everywhere, so it stays light: no glm, nothing beyond <cmath>.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    static const Vec2 zero, one, up, down, left, right;

    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 have no direction: they normalise to zero.
    Vec2 normalized() const;

    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr Vec2& operator/=(float s) { x /= s; y /= s; return *this; }

    friend constexpr bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
    constexpr Vec3(Vec2 xy, float zValue = 0.0f) : x(xy.x), y(xy.y), z(zValue) {}

    static const Vec3 zero, one, up, down, left, right, forward, back;

    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr Vec2 xy() const { return {x, y}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Vectors shorter than 1e-5 have no direction: they normalise to zero.
    Vec3 normalized() const;

    constexpr Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    friend constexpr bool operator==(Vec3, Vec3) = default;
};

struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vec4() = default;
    constexpr Vec4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}
    constexpr Vec4(Vec3 xyz, float wValue) : x(xyz.x), y(xyz.y), z(xyz.z), w(wValue) {}

    static const Vec4 zero, one;

    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr Vec3 xyz() const { return {x, y, z}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }

    friend constexpr bool operator==(Vec4, Vec4) = default;
};

inline constexpr Vec2 Vec2::zero{0.0f, 0.0f};
inline constexpr Vec2 Vec2::one{1.0f, 1.0f};
inline constexpr Vec2 Vec2::up{0.0f, 1.0f};
inline constexpr Vec2 Vec2::down{0.0f, -1.0f};
inline constexpr Vec2 Vec2::left{-1.0f, 0.0f};
inline constexpr Vec2 Vec2::right{1.0f, 0.0f};

inline constexpr Vec3 Vec3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Vec3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Vec3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 Vec3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Vec3::back{0.0f, 0.0f, -1.0f};

inline constexpr Vec4 Vec4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4 Vec4::one{1.0f, 1.0f, 1.0f, 1.0f};

// ---- Vec2 ----
constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator-(Vec2 v) { return {-v.x, -v.y}; }
constexpr Vec2 operator*(Vec2 v, float s) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator*(float s, Vec2 v) { return {v.x * s, v.y * s}; }
constexpr Vec2 operator/(Vec2 v, float s) { return {v.x / s, v.y / s}; }

constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr Vec2 scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vec2 min(Vec2 a, Vec2 b) { return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y}; }
constexpr Vec2 max(Vec2 a, Vec2 b) { return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y}; }
inline float distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
// t is clamped to [0, 1].
Vec2 lerp(Vec2 a, Vec2 b, float t);
constexpr Vec2 lerpUnclamped(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
// Steps at most maxDistanceDelta toward target and never past it.
Vec2 moveTowards(Vec2 current, Vec2 target, float maxDistanceDelta);
// Unsigned angle in degrees, 0 when either vector is (nearly) zero.
float angle(Vec2 from, Vec2 to);
// Positive when turning from `from` to `to` is counter-clockwise (x right, y up).
float signedAngle(Vec2 from, Vec2 to);
Vec2 reflect(Vec2 direction, Vec2 normal);
bool approximately(Vec2 a, Vec2 b, float maxDistance = 1e-5f);

// ---- Vec3 ----
constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator-(Vec3 v) { return {-v.x, -v.y, -v.z}; }
constexpr Vec3 operator*(Vec3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator*(float s, Vec3 v) { return {v.x * s, v.y * s, v.z * s}; }
constexpr Vec3 operator/(Vec3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }

constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Left-handed: cross(right, up) = forward, cross(up, forward) = right.
constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec3 min(Vec3 a, Vec3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
constexpr Vec3 max(Vec3 a, Vec3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}
inline float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
// t is clamped to [0, 1].
Vec3 lerp(Vec3 a, Vec3 b, float t);
constexpr Vec3 lerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}
// Steps at most maxDistanceDelta toward target and never past it.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
// Projection onto the line of onNormal; zero when onNormal is (nearly) zero.
Vec3 project(Vec3 vector, Vec3 onNormal);
Vec3 projectOnPlane(Vec3 vector, Vec3 planeNormal);
// Mirror of direction about the plane of normal (normal should be unit length).
Vec3 reflect(Vec3 direction, Vec3 normal);
// Unsigned angle in degrees, 0 when either vector is (nearly) zero.
float angle(Vec3 from, Vec3 to);
// angle() signed by which way round `axis` the turn goes: signedAngle(forward, right, up) = +90.
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);
Vec3 clampMagnitude(Vec3 vector, float maxLength);
bool approximately(Vec3 a, Vec3 b, float maxDistance = 1e-5f);

// ---- Vec4 ----
constexpr Vec4 operator+(Vec4 a, Vec4 b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
constexpr Vec4 operator-(Vec4 a, Vec4 b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
constexpr Vec4 operator-(Vec4 v) { return {-v.x, -v.y, -v.z, -v.w}; }
constexpr Vec4 operator*(Vec4 v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vec4 operator*(float s, Vec4 v) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }
constexpr Vec4 operator/(Vec4 v, float s) { return {v.x / s, v.y / s, v.z / s, v.w / s}; }
constexpr float dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
Vec4 lerp(Vec4 a, Vec4 b, float t);

}  // namespace engine
