/*
 * Turns a view direction or a point into yaw and pitch, and the gap between two views into one
 * frame of mouse motion. A goal goes through angleError to turnStep, which moves the rate kept in
 * TurnHand toward the wanted one, and lookUnits converts the resulting degrees. TurnHand has to
 * persist between frames, since the acceleration cap works from its last rate. AimError holds an
 * offset that stays put until redraw.
 */
#include "app/autopilot/aiming.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace autopilot {

ViewAngles anglesOf(engine::Vec3 forward) {
    const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    return {std::atan2(forward.x, forward.z) * engine::kRadToDeg, std::atan2(forward.y, flat) * engine::kRadToDeg};
}

ViewAngles anglesToward(engine::Vec3 eye, engine::Vec3 point) { return anglesOf(point - eye); }

ViewAngles angleError(ViewAngles from, ViewAngles to) {
    return {engine::deltaAngle(from.yaw, to.yaw), to.pitch - from.pitch};
}

float angleBetween(ViewAngles a, ViewAngles b) {
    const ViewAngles e = angleError(a, b);
    return std::sqrt(e.yaw * e.yaw + e.pitch * e.pitch);
}

namespace {

// Scales (x, y) down to at most `most` long.
ViewAngles capLength(ViewAngles v, float most) {
    const float length = std::sqrt(v.yaw * v.yaw + v.pitch * v.pitch);
    if (length <= most || length <= 0) return v;
    const float s = most / length;
    return {v.yaw * s, v.pitch * s};
}

}  // namespace

ViewAngles turnStep(TurnHand& hand, ViewAngles error, float seconds, const TurnLimits& limits) {
    if (seconds <= 0) return {};
    // The rate that would close the error at the gain, but never overshoot it in one frame.
    const float gain = std::min(limits.gainPerSecond, 1.0f / seconds);
    ViewAngles wanted = capLength({error.yaw * gain, error.pitch * gain}, limits.maxDegreesPerSecond);
    // With the default limits at 1/60 s, a 90 degree yaw error wants 810 degrees a second and is
    // capped to 240. From rest the change is capped to 40, so this frame turns about 0.67 degrees.
    const ViewAngles change =
        capLength({wanted.yaw - hand.rate.yaw, wanted.pitch - hand.rate.pitch}, limits.maxDegreesPerSecondSquared * seconds);
    hand.rate = capLength({hand.rate.yaw + change.yaw, hand.rate.pitch + change.pitch}, limits.maxDegreesPerSecond);
    return {hand.rate.yaw * seconds, hand.rate.pitch * seconds};
}

engine::Vec2 lookUnits(ViewAngles turn, float degreesPerUnit) {
    if (degreesPerUnit <= 0) return {};
    return {turn.yaw / degreesPerUnit, turn.pitch / degreesPerUnit};
}

AimError::AimError(std::uint64_t seed, float radiusDegrees) : random_(seed), radius_(std::max(0.0f, radiusDegrees)) {
    redraw();
}

void AimError::redraw() {
    const engine::Vec2 p = random_.insideUnitCircle();
    current_ = {p.x * radius_, p.y * radius_};
}

bool onTarget(ViewAngles error, float targetRadiusMetres, float distance, float toleranceDegrees) {
    // A radius of 0.3 at distance 5 gives about 3.4 degrees, so 1.7 is allowed instead of the
    // default 0.6. At distance zero 45 degrees are allowed.
    const float size = distance > 0 ? std::atan2(targetRadiusMetres, distance) * engine::kRadToDeg : 90.0f;
    return std::sqrt(error.yaw * error.yaw + error.pitch * error.pitch) <= std::max(toleranceDegrees, 0.5f * size);
}

}  // namespace autopilot
