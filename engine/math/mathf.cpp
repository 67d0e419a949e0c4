/*
 * Wraps angles, eases values, runs damped springs and rounds numbers. The angle functions build on
 * one another: wrapping into a range gives the short signed turn, and stepping or blending adds
 * that turn to the current angle. Both spring overloads follow the same steps and share one decay
 * formula. A spring's only state is the velocity its caller passes back in.
 */
#include "engine/math/mathf.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

float repeat(float value, float length) {
    // Written as a negation so that a NaN length also returns 0.
    if (!(length > 0.0f)) return 0.0f;
    // floor, unlike truncation, brings negatives up into range: -30 with length 360 gives -30 +
    // 360 = 330.
    const float wrapped = value - std::floor(value / length) * length;
    // Rounding can land exactly on length (e.g. a tiny negative value); that is 0 again.
    return wrapped >= length || wrapped < 0.0f ? 0.0f : wrapped;
}

float pingPong(float value, float length) {
    // One full bounce is 2 * length long: 5 with length 3 stays 5, then 3 - |5 - 3| gives 1.
    const float wrapped = repeat(value, length * 2.0f);
    return length - std::fabs(wrapped - length);
}

float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped gap is 340, which becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float smoothStep(float from, float to, float t) {
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

bool approximately(float a, float b) {
    // The small floor lets two zeros pass the strict comparison below.
    const float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f);
    return std::fabs(b - a) < tolerance;
}

namespace {

// The spring's decay over one step: a cheap, accurate stand-in for exp(-omega * dt).
float springDecay(float omega, float deltaTime) {
    const float x = omega * deltaTime;
    // For x >= 0 the divisor is at least 1, so a long frame damps harder and cannot make the
    // spring blow up.
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite, and keeps an infinite maxSpeed times smoothTime from becoming
    // NaN.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = springDecay(omega, deltaTime);

    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance the spring sees is what limits its speed; an infinite maxSpeed leaves
    // the gap whole.
    const float change = clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;

    // Never step past the goal.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = 0.0f;
    }
    return output;
}

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed,
                float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float decay = springDecay(omega, deltaTime);

    const Vec3 goal = target;
    const Vec3 change = clampMagnitude(current - target, maxSpeed * smoothTime);
    const Vec3 limitedTarget = current - change;

    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 output = limitedTarget + (change + temp) * decay;

    // Never step past the goal.
    if (dot(goal - current, output - goal) > 0.0f) {
        output = goal;
        // Speed left over here would carry the next call beyond the goal.
        velocity = Vec3::zero;
    }
    return output;
}

float roundHalfToEven(float value) {
    const float below = std::floor(value);
    const float fraction = value - below;  // exact for floats
    if (fraction > 0.5f) return below + 1.0f;
    if (fraction < 0.5f) return below;
    // Only exact halves get here. For -2.5, below is -3, which is odd, so the result is -2.
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

int roundToIntHalfToEven(float value) {
    if (std::isnan(value)) return 0;
    const float rounded = roundHalfToEven(value);
    // INT_MAX has no exact float, so the test uses 2^31; casting a float outside the int range is
    // undefined.
    if (rounded >= 2147483648.0f) return INT_MAX;
    if (rounded <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(rounded);
}

}  // namespace engine
