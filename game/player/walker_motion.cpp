/*
 * Computes the numbers behind the walker's physics step: where to probe, how far to lift, how fast
 * to go and what a fall costs. Nothing is kept here between calls, so speed, posture height,
 * sprint and stamina take the previous value and return the next, which the caller must store and
 * pass back. The step-up is a chain: a hit from riserProbe is judged by isRiser, its point feeds
 * treadProbe, and the tread's height and angle go to stepUpLift.
 */
#include "game/player/walker_motion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace game::walker {

using engine::Vec3;

RoomProbe roomProbe(Vec3 position, float capsuleBottom, float checkRadius, float standingCapsuleHeight,
                    float crouchingCapsuleHeight) {
    const float r = checkRadius;
    // Raised by the radius plus 0.1 so the lower sphere starts clear of the floor. The upper ends
    // put the sphere's top exactly at the capsule height: with bottom 0, radius 0.3 and height
    // 1.8, feet is 0.4, standing is 1.5 and the top is 1.8.
    const Vec3 feet{position.x, capsuleBottom + r + 0.1f, position.z};
    return {position, feet, feet + Vec3::up * (standingCapsuleHeight - 0.1f - 2.0f * r),
            feet + Vec3::up * (crouchingCapsuleHeight - 0.1f - 2.0f * r), r};
}

ProbeGeometry probeGeometry(Posture posture, Vec3 position, Vec3 up, Vec3 bodyUp, float capsuleHeight,
                            float checkRadius, float playerHeightMod) {
    const float r = checkRadius;
    ProbeGeometry g;
    g.p1 = position;
    switch (posture) {
        // Prone measures p2 along `up`, while the other postures follow the body's own axis.
        case Posture::prone:
            g.p2 = position + up * capsuleHeight * 0.4f;
            g.capsuleCastDist = r * 0.25f;
            g.sweepBase = position;
            g.sweepHeight = position + up * r * 0.25f;
            break;
        case Posture::crouched:
            g.p2 = position + bodyUp * capsuleHeight * 0.45f;
            g.capsuleCastDist = r * 0.25f;
            g.sweepBase = position;
            g.sweepHeight = position + up * r * 0.25f;
            break;
        case Posture::standing:
            g.p2 = position + bodyUp * capsuleHeight * 0.45f;
            g.capsuleCastDist = playerHeightMod * 0.2f + 0.5f;
            // Standing sweeps a taller band that starts below the position: with a radius of 0.4
            // it runs from 0.12 under to 0.3 above, against 0 to 0.1 in the lower postures.
            g.sweepBase = position - up * r * 0.3f;
            g.sweepHeight = position + up * r * 0.75f;
            break;
    }
    return g;
}

CapsuleSweep groundProbe(Vec3 p1, Vec3 bodyUp, float capsuleRadius, float checkRadius, float capsuleCastHeight) {
    return {p1, p1 + bodyUp * capsuleRadius * 0.8f, checkRadius, -Vec3::up, capsuleCastHeight};
}

Ray riserProbe(Vec3 feet, Vec3 heading, float capsuleRadius) {
    return {feet + Vec3::up * kRiserProbeHeight, heading, capsuleRadius + kStepProbeReach};
}

Ray treadProbe(Vec3 riserPoint, Vec3 heading, float feetHeight, float stepHeight) {
    const Vec3 above = riserPoint + heading * kTreadInset;
    // The ray starts just above the highest step allowed and its length ends it at feet height, so
    // ground below the feet is not taken for a tread.
    const float top = feetHeight + stepHeight + kStepClearance;
    return {{above.x, top, above.z}, -Vec3::up, stepHeight + kStepClearance};
}

bool isRiser(float faceAngle, float slopeLimit) { return faceAngle > slopeLimit; }

std::optional<float> stepUpLift(float feetHeight, float treadHeight, float treadAngle, float stepHeight,
                                float slopeLimit) {
    const float rise = treadHeight - feetHeight;
    // A rise of 0.025 or less is left alone as level ground. With a step height of 0.4, a rise of
    // 0.3 lifts by 0.32, and one of 0.5 is refused.
    if (rise <= kRiserProbeHeight * 0.5f || rise > stepHeight) return std::nullopt;
    if (treadAngle > slopeLimit) return std::nullopt;
    return rise + kStepClearance;
}

PostureHeights postureHeights(Posture posture, bool dead, float capsuleHeight, float dt, const PostureSettings& s) {
    const float h = s.playerHeightMod / 2.24f + 1.0f;
    // Prone and dead set the capsule height at once; the other postures move it by dt. Coming up
    // from prone to crouched, the max below restores the crouching height in one step.
    if (posture == Posture::prone || dead) return {s.proneCamHeight, s.crouchingCapsuleHeight / 1.15f};
    if (posture == Posture::crouched)
        return {s.crouchingCamHeight, std::max(capsuleHeight - h * dt * 4.0f, s.crouchingCapsuleHeight)};
    return {s.standingCamHeight, std::min(capsuleHeight + h * 0.9f * dt * 4.0f, s.standingCapsuleHeight)};
}

namespace {
// Moves a value toward a target at rate per second, leaving it alone within the dead band.
float approach(float value, float target, float rate, float deadBand, float dt) {
    if (std::fabs(value - target) <= deadBand) return value;
    return engine::moveTowards(value, target, rate * dt);
}
}  // namespace

float baseSpeed(float speed, bool running, bool swimming, float walkSpeed, float sprintSpeed, float swimSpeed,
                float moveSpeedMult, float dt) {
    // Running wins over swimming, so the sprint speed applies in water too. The move multiplier
    // scales walking only.
    if (running) return approach(speed, sprintSpeed, 12.0f, 0.1f, dt);
    return approach(speed, swimming ? swimSpeed : walkSpeed * moveSpeedMult, 16.0f, 0.1f, dt);
}

SpeedFactors stepSpeedFactors(SpeedFactors f, const SpeedState& s, const SpeedPercentages& p, float dt) {
    f.zoom = engine::moveTowards(f.zoom, s.zoomSpeed ? p.zoom : 1.0f, dt);
    // Crouch and prone are separate factors that multiply, so a lowered prone body is slowed by
    // both.
    f.crouch = engine::moveTowards(f.crouch, s.crouched || s.lowered ? p.crouch : 1.0f, dt);
    f.prone = engine::moveTowards(f.prone, s.prone && s.lowered ? p.prone : 1.0f, dt);
    f.backward = engine::moveTowards(f.backward, s.inputY < 0.0f ? p.backward : 1.0f, dt);
    // Strafing counts only without forward or backward input; a backward diagonal takes the
    // backward factor alone.
    f.strafe = engine::moveTowards(f.strafe, s.inputX != 0.0f && s.inputY == 0.0f ? p.strafe : 1.0f, dt);
    return f;
}

SprintPress stepSprintPress(SprintPress s, bool hasMoveInput, bool sprintHold, float now, float delay) {
    // Without movement a release ends the sprint, but a held button changes nothing, so a press
    // begun while standing is taken up once movement starts.
    if (!hasMoveInput) {
        if (!sprintHold) {
            s.active = false;
            s.end = now;
            s.endState = true;
            s.startState = false;
        }
        return s;
    }
    // startState and endState let each press and each release act once, however many steps the
    // button stays down or up.
    if (sprintHold && !s.startState) {
        s.start = now;
        s.startState = true;
        s.endState = false;
        if (s.end - now < delay) s.active = !s.active;
    } else if (!sprintHold && !s.endState) {
        s.end = now;
        s.endState = true;
        s.startState = false;
        // With a delay of 0.5, a press from 1.0 to 1.2 leaves active as it is, while one from 1.0
        // to 2.0 clears it.
        if (now - s.start > delay) s.active = false;
    }
    return s;
}

Stamina restStamina(Stamina s, float now, float sprintStopTime, float dt, const StaminaSettings& settings) {
    if (!settings.regenWait) {
        if (s.amount < settings.maximum) s.amount = std::min(s.amount + dt, settings.maximum);
        s.breathFx = false;
    } else if (s.depleted) {
        // An exhausted player gains nothing until the wait has passed, then gets the full amount
        // in one step.
        if (now > sprintStopTime + settings.regenTime) {
            s.amount = settings.maximum;
            s.depleted = false;
            s.breathFx = false;
        }
    } else if (s.amount < settings.maximum) {
        s.amount = std::min(s.amount + dt, settings.maximum);
    }
    return s;
}

std::optional<float> fallDamage(float fallStartLevel, float height, float threshold, float multiplier, bool inWater) {
    if (inWater || multiplier <= 0.0f || height >= fallStartLevel - threshold) return std::nullopt;
    // The threshold only decides whether the fall hurts; the damage counts the whole drop. From 10
    // to 4 with threshold 3 and multiplier 2 it is 12, not 6.
    return multiplier * (fallStartLevel - height);
}

}  // namespace game::walker
