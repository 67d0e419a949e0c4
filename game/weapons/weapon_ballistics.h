#pragma once
// The maths of a shot, over plain values: the spread of a ray, the growth of sustained fire, the
// strengths of the view kick and its climb, the push on a body, and the cadence gate that says
// whether a shot may leave now. WeaponBehavior gathers the inputs and applies the results.
#include <optional>

#include "engine/math/vec.h"

namespace game::ballistics {

// ---- Spread.
struct SpreadInputs {
    float shotSpread = 0;
    bool zoomed = false;           // through the sights with a gun
    bool selectableSemi = false;   // a selectable-mode weapon currently semi-automatic
    bool crouched = false;
};
// The spread of the current shot: crouch factor × the spread for the zoom and fire mode.
float shotSpreadAmount(const SpreadInputs& in);

// The growth of sustained fire on a string of shots. Without recoil increase it is 1; with it,
// 1.2 for the first shotsBeforeRecoil shots and (n + 1)^(1.2 / divisor) after. [Limit: a
// divisor <= 0 grows nothing past 1.2.]
struct GrowthInputs {
    bool useRecoilIncrease = false;
    int bulletsJustFired = 0;
    int shotsBeforeRecoil = 4;
    float divisor = 2;  // aimDirRecoilIncrease
};
float recoilGrowth(const GrowthInputs& in);

// The tangent offsets of one ray in the weapon's frame, from two uniform draws in [0, 1].
engine::Vec2 sprayOffset(float growth, float spreadAmt, float r1, float r2);

// ---- Kick.
struct KickInputs {
    float kickUp = 7, kickSide = 2, kickRoll = 15;
    bool zoomedOrProne = false;
    bool melee = false;
    bool crouchedMoving = false;
};
struct KickStrengths {
    float up = 0, side = 0, roll = 0;
};
KickStrengths kickStrengths(const KickInputs& in);

struct Range {
    float min = 0, max = 0;
};
Range kickSideRange(float sideAmt);                   // [-2 side, 2 side]
Range kickUpRange(float upAmt);                       // [1.5 up, 2 up]
Range kickRollRange(float rollAmt, bool rollRight);   // [0.5 roll, roll] or its mirror

// How far one shot moves the look angles.
struct ViewClimbInputs {
    bool useRecoilIncrease = false;
    int bulletsJustFired = 0;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f;
    bool prone = false;
    float up = 0, side = 0;  // this shot's kick
    float viewClimbUp = 1, viewClimbSide = 1, viewClimbRight = 0.75f;
};
// k: (n + 1)^(1.2 / viewKickIncrease) past shotsBeforeRecoil, else 1.2 (0.5 prone). [Limit: a
// divisor <= 0 grows nothing past 1.2.]
float viewClimbGrowth(const ViewClimbInputs& in);
struct RecoilStep {
    float x = 0, y = 0;  // added to the look component's recoilX and recoilY
};
RecoilStep viewClimb(const ViewClimbInputs& in);

// ---- Hit.
// The force that pushes a gravity body: along the unit hit direction, force ÷ (fixed step × 100).
engine::Vec3 pushForce(engine::Vec3 direction, float force, float fixedStep);

// ---- Projectiles.
struct LaunchInputs {
    float projectileForce = 0;
    bool pullProjectileForce = false;
    float minimumProjForce = 1.5f;
    float fireHoldMult = 0;  // hold fraction 0-1
    float fuseTime = 2;
};
struct ProjectileLaunch {
    float forceAmt = 0;     // the impulse
    float velFactor = 0;    // an arrow's share of its full draw
    float fuseTimeAmt = 0;  // a grenade's fuse, shortened by cooking
};
ProjectileLaunch projectileLaunch(const LaunchInputs& in);

// ---- Cadence.
// One clock's schedule: when the last shot was due and when the next one is.
struct FireClock {
    double lastFireTime = 0;
    double nextFireTime = 0;
};
struct FireCadence {
    double fireRate = 0.097;
    double firingPauseMinimumTime = 0.05;  // a pause longer than this starts a fresh string
    double schedulingTime = 0.1;           // a shot may leave this early
};
// The rate gate at time t on `clock`. slowMotionHold is slow motion's own game-time check, taken
// after a fresh string has been noted. On success the schedule advances and the due time of this
// shot is returned: where its sound belongs on that clock.
std::optional<double> releaseShot(FireClock& clock, const FireCadence& cadence, double t, bool slowMotionHold);

// Which clock a shot is timed on. The audio clock stands still when it reads what it read at the
// last check (oldTime); then game time takes over on a schedule of its own, restarted on the switch.
struct FireClocks {
    FireClock audio;
    FireClock game;
    double oldTime = 0;
    bool audioDisabled = false;
};
struct ClockChoice {
    FireClock* clock = nullptr;
    double t = 0;
    bool onGameTime = false;
};
ClockChoice chooseFireClock(FireClocks& clocks, double audioTime, double gameTime);

}  // namespace game::ballistics
