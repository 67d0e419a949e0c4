// The maths of a shot: spread, growth, kick, push and cadence.
#include "game/weapons/weapon_ballistics.h"

#include <cmath>

namespace game::ballistics {

namespace {

// (n + 1)^(1.2 / divisor) past the shots before recoil; `base` before, and for a divisor that
// cannot divide.
float stringGrowth(int bulletsJustFired, int shotsBeforeRecoil, float divisor, float base) {
    // Counts the shots past the steady ones: 6 fired with 4 before recoil gives n = 2, and a
    // divisor of 2 then yields 3^0.6, about 1.93.
    const int n = bulletsJustFired - shotsBeforeRecoil;
    if (n <= 0 || divisor <= 0) return base;
    return std::pow(static_cast<float>(n + 1), 1.2f / divisor);
}

}  // namespace

float shotSpreadAmount(const SpreadInputs& in) {
    const float crouch = in.crouched ? 0.75f : 1.0f;
    float spread = 0;
    if (in.zoomed)
        spread = in.selectableSemi ? in.shotSpread / 5.0f : in.shotSpread / 3.0f;
    else
        spread = in.selectableSemi ? in.shotSpread * 0.5f : in.shotSpread;
    return crouch * spread;
}

float recoilGrowth(const GrowthInputs& in) {
    if (!in.useRecoilIncrease) return 1.0f;
    return stringGrowth(in.bulletsJustFired, in.shotsBeforeRecoil, in.divisor, 1.2f);
}

// Each draw is mapped from [0, 1] to [1, -1], so 0.5 leaves the ray centred on that axis.
engine::Vec2 sprayOffset(float growth, float spreadAmt, float r1, float r2) {
    return {growth * spreadAmt * (1 - 2 * r1), growth * spreadAmt * (1 - 2 * r2)};
}

// Melee takes the stronger branch even when zoomed or prone. There up and side grow while roll is
// halved: the default 7, 2, 15 becomes 19.25, 5.5, 7.5 when moving crouched.
KickStrengths kickStrengths(const KickInputs& in) {
    if (in.zoomedOrProne && !in.melee) return {in.kickUp, in.kickSide, in.kickRoll};
    const float f = in.crouchedMoving ? 2.75f : 1.75f;
    return {in.kickUp * f, in.kickSide * f, in.kickRoll * 0.5f};
}

Range kickSideRange(float sideAmt) { return {-2 * sideAmt, 2 * sideAmt}; }
Range kickUpRange(float upAmt) { return {1.5f * upAmt, 2 * upAmt}; }
Range kickRollRange(float rollAmt, bool rollRight) {
    if (rollRight) return {0.5f * rollAmt, rollAmt};
    return {-rollAmt, -0.5f * rollAmt};
}

float viewClimbGrowth(const ViewClimbInputs& in) {
    // Returned before the string is looked at, so prone climb stays constant however long the fire
    // lasts.
    if (in.prone) return 0.5f;
    return stringGrowth(in.bulletsJustFired, in.shotsBeforeRecoil, in.viewKickIncrease, 1.2f);
}

// The divisions of k apply only with growth on. For an up kick of 7 and viewClimbUp of 1, an early
// standing shot climbs 1.2 / 6 × 7 × 0.125 = 0.175, against 0.875 with growth off.
RecoilStep viewClimb(const ViewClimbInputs& in) {
    const bool grows = in.useRecoilIncrease;
    const float k = grows ? viewClimbGrowth(in) : 1.0f;
    RecoilStep step;
    if (in.viewClimbUp > 0) step.y = (grows ? k / 6.0f : 1.0f) * in.up * 0.125f * in.viewClimbUp;
    if (in.viewClimbSide > 0 || in.viewClimbRight > 0)
        step.x = (grows ? k * 0.5f : 1.0f) * (in.side * 0.25f * in.viewClimbSide + in.viewClimbRight);
    return step;
}

// A fixed step of 0.02 divides the force by 2. The step must not be zero.
engine::Vec3 pushForce(engine::Vec3 direction, float force, float fixedStep) {
    return direction.normalized() * (force / (fixedStep * 100.0f));
}

ProjectileLaunch projectileLaunch(const LaunchInputs& in) {
    ProjectileLaunch launch;
    launch.forceAmt = in.pullProjectileForce ? in.projectileForce * in.fireHoldMult + in.minimumProjForce
                                             : in.projectileForce;
    // (hold × force) ÷ force is the hold itself, and stays a number when the force is 0.
    launch.velFactor = in.fireHoldMult;
    // A fuse of 2 held to 0.75 leaves 0.5 + 0.2 = 0.7 seconds; a full hold still leaves 0.2.
    launch.fuseTimeAmt = in.fuseTime * (1 - in.fireHoldMult) + 0.2f;
    return launch;
}

// A refused call can still change the clock, because a fresh string moves nextFireTime before the
// last two checks.
std::optional<double> releaseShot(FireClock& clock, const FireCadence& cadence, double t, bool slowMotionHold) {
    if (t < clock.lastFireTime + cadence.fireRate * 0.8) return std::nullopt;
    if (t > clock.lastFireTime + cadence.firingPauseMinimumTime) clock.nextFireTime = t;
    if (slowMotionHold) return std::nullopt;
    if (t <= clock.nextFireTime - cadence.schedulingTime) return std::nullopt;
    const double due = clock.nextFireTime;
    // The schedule advances from the due time, not from t, so early calls do not shift the rhythm:
    // a shot due at 5.0 but released at 4.99 puts the next one at 5.0 plus the fire rate.
    clock.lastFireTime = clock.nextFireTime;
    clock.nextFireTime += cadence.fireRate;
    return due;
}

// Compares against oldTime but does not store the new reading, so the caller must update it
// between checks. The returned pointer refers into clocks and is valid only while that object
// lives.
ClockChoice chooseFireClock(FireClocks& clocks, double audioTime, double gameTime) {
    if (audioTime == clocks.oldTime) {
        // Cleared only on the switch; doing so on each call would wipe the last shot's time and
        // with it the rate limit.
        if (!clocks.audioDisabled) clocks.game = {};
        clocks.audioDisabled = true;
        return {&clocks.game, gameTime, true};
    }
    clocks.audioDisabled = false;
    return {&clocks.audio, audioTime, false};
}

}  // namespace game::ballistics
