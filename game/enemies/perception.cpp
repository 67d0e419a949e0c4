/*
 * Answers the yes-or-no questions and small sums behind a character's senses, shooting, gait and
 * patrol. Nothing is kept between calls: the caller passes in the current time and the stored
 * timestamps, and carries results such as the waypoint direction or the new yaw into the next
 * call.
 */
#include "game/enemies/perception.h"

#include <algorithm>
#include <cmath>

namespace game::perception {

bool fightsPlayer(int faction, bool playerAttacked) { return faction != 1 || playerAttacked; }

// With an attack range of 20 and a hit at time 10, the range is 120 until just before 16 and 20
// from then on.
float perceptionRange(float attackRange, double now, double attackedTime) {
    return now < attackedTime + kHurtSeconds ? attackRange * kHurtRangeFactor : attackRange;
}

bool playerBehind(const BackCheck& c, double now) {
    const bool calm = !c.hunter && c.timeout < now && c.attackedTime + kHurtSeconds < now && c.targetIsPlayer &&
                      !c.heardPlayer && !c.playerSprinting;
    // For unit vectors, a dot below -0.45 means more than about 117 degrees away from forward.
    return calm && engine::dot(c.toTarget, c.forward) < kBehindDot;
}

bool hearsGunfire(const GunfireHearing& h, double now) {
    return !h.heardPlayer && !h.hunter && h.dropTime + kDropQuietFor < now && h.distance < h.listenRange &&
           h.targetIsPlayerOrNone && h.weaponDrawn && now < h.shootStartTime + kGunfireHeardFor && !h.silentShots;
}

SightHit classifySightHit(bool partOfTarget, bool partOfSelf, bool isPlayerBody, bool playerBodyHidden) {
    // Must be tested first, since the hidden player's body may also be part of the target and
    // would then count as seen.
    if (isPlayerBody && playerBodyHidden) return SightHit::Blocks;
    if (partOfTarget) return SightHit::Target;
    if (partOfSelf) return SightHit::Passes;
    return SightHit::Blocks;
}

float aimAngle(engine::Vec3 forward, engine::Vec3 eye, engine::Vec3 aimPoint) {
    engine::Vec3 level = aimPoint - eye;
    level.y = 0;
    const double lengths = static_cast<double>(forward.magnitude()) * level.magnitude();
    if (lengths < 1e-15) return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos gives NaN.
    const double cosine = std::clamp(static_cast<double>(engine::dot(forward, level)) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

bool mayShoot(float distance, float shootRange, float angleDegrees, float shootAngle, bool attackFinished) {
    return distance < shootRange && angleDegrees < shootAngle && attackFinished;
}

float agentSpeed(float requested, bool onOffMeshLink) {
    return onOffMeshLink ? requested * kOffMeshLinkSpeedFactor : requested;
}

Gait chooseGait(const GaitInput& in) {
    const bool running = in.speed > in.walkSpeed && in.hasPath;
    const bool walking = in.speed > 0 && in.hasPath;
    Gait g;
    if (in.useMecanim) {
        // A running character in its attack falls through to "Walk" here, whereas the branch
        // without Mecanim keeps the run pace and names no state.
        if (running && !in.inAttack) {
            g.play = "Run";
            g.pace = Pace::Run;
        } else if (walking) {
            g.play = "Walk";
            g.pace = Pace::Walk;
        } else {
            g.play = in.attackOver ? "Idle" : "Attack";
        }
        return g;
    }
    if (running) {
        if (!in.inAttack) g.play = "Run";
        g.pace = Pace::Run;
    } else if (walking) {
        g.play = "Walk";
        g.pace = Pace::Walk;
    } else {
        g.clearAttacking = !in.inAttack;
    }
    return g;
}

// For three waypoints the indices go 0, 1, 2, 1, 0, 1, with the direction flag turning at the
// ends. Lists of one or none give index 0, so an empty list must be caught by the caller.
WaypointStep pickNextWaypoint(int i, int count, bool countBackwards) {
    if (count <= 1) return {0, false};
    if (!countBackwards) {
        if (i < count - 1) return {i + 1, false};
        return {i - 1, true};
    }
    if (i > 0) return {i - 1, true};
    return {1, false};
}

float stepYaw(float yaw, float goal, float deltaTime) {
    const float step = kYawDegreesPerSecond * deltaTime;
    const float gap = goal - yaw;
    // At 0.1 seconds a step is 18 degrees: from 0 towards 30 the yaw goes to 18, then lands on 30
    // without overshooting.
    if (std::fabs(gap) <= step) return goal;
    return yaw + (gap > 0 ? step : -step);
}

}  // namespace game::perception
