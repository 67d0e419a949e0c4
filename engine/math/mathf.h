#pragma once
// Scalar helpers for gameplay code. Angles are in degrees unless a name says otherwise.
#include <limits>

#include "engine/math/vec.h"

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

// Defined for any bounds: below lo gives lo, else above hi gives hi (no precondition lo <= hi).
constexpr float clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
constexpr int clamp(int value, int lo, int hi) { return value < lo ? lo : (value > hi ? hi : value); }
constexpr float clamp01(float value) { return clamp(value, 0.0f, 1.0f); }

constexpr float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// t is clamped to [0, 1].
constexpr float lerp(float a, float b, float t) { return lerpUnclamped(a, b, clamp01(t)); }
// Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float inverseLerp(float a, float b, float value) {
    return a == b ? 0.0f : clamp01((value - a) / (b - a));
}
// 1 for zero and positive values, -1 for negative ones.
constexpr float sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// Steps at most maxDelta toward target and never past it (a negative maxDelta moves away).
constexpr float moveTowards(float current, float target, float maxDelta) {
    const float gap = target - current;
    if ((gap < 0.0f ? -gap : gap) <= maxDelta) return target;
    return current + sign(gap) * maxDelta;
}

// Wraps value into [0, length).
float repeat(float value, float length);
// Bounces value back and forth between 0 and length.
float pingPong(float value, float length);
// Shortest signed turn from current to target, in (-180, 180].
float deltaAngle(float current, float target);
// moveTowards for angles: takes the short way round and lands on target exactly.
float moveTowardsAngle(float current, float target, float maxDelta);
// lerp along the short way round; t is clamped to [0, 1].
float lerpAngle(float a, float b, float t);
// Eases from `from` to `to` with zero slope at both ends; t is clamped to [0, 1].
float smoothStep(float from, float to, float t);
// Relative comparison good for values that went through a little float arithmetic.
bool approximately(float a, float b);

// Critically damped spring toward target: reaches it in about smoothTime seconds without overshooting.
// velocity is the caller's state between frames. A non-positive deltaTime changes nothing.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime);

// Banker's rounding: halves go to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
float roundHalfToEven(float value);
// Same, as an int; saturates outside the int range and gives 0 for NaN.
int roundToIntHalfToEven(float value);

}  // namespace engine
