#pragma once
// How the autopilot turns: the view is steered like a hand on a mouse, quick on a large error,
// gentle near the mark, never faster than a person turns. Its aim misses the mark by an error
// drawn from the run's seed, drawn again after each shot.
#include <cstdint>

#include "engine/core/random.h"
#include "engine/math/vec.h"

namespace autopilot {

// Yaw and pitch of a view, degrees: yaw about up from +Z toward +X, pitch up positive.
struct ViewAngles {
    float yaw = 0;
    float pitch = 0;
};

// The view angles that look from `eye` at `point`.
ViewAngles anglesToward(engine::Vec3 eye, engine::Vec3 point);
// The angles of a view direction.
ViewAngles anglesOf(engine::Vec3 forward);
// From `from` to `to`: yaw the short way round (-180, 180], pitch as it stands.
ViewAngles angleError(ViewAngles from, ViewAngles to);
float angleBetween(ViewAngles a, ViewAngles b);  // degrees, over both axes

struct TurnLimits {
    float maxDegreesPerSecond = 240;  // a quick flick, not a spin  [Limit: > 0]
    float maxDegreesPerSecondSquared = 2400;  // how fast the hand gets going and stops
    float gainPerSecond = 9;  // share of the error taken in a second, before the caps
};

// The hand on the mouse: turn rates carried from frame to frame.
struct TurnHand {
    ViewAngles rate;  // degrees a second, last frame's
};

// This frame's turn toward an error, in degrees: proportional to the error, its speed capped by
// `maxDegreesPerSecond` (over both axes together) and its change by the acceleration cap.
ViewAngles turnStep(TurnHand& hand, ViewAngles error, float seconds, const TurnLimits& limits);

// The rig's look units for a turn: at the first-run look setting one "Mouse X" unit turns
// about one degree.
inline constexpr float kDegreesPerLookUnit = 1.0f;
engine::Vec2 lookUnits(ViewAngles turn, float degreesPerUnit = kDegreesPerLookUnit);

// The aim's miss: a point in a disc of `radiusDegrees`, the same for a seed.
class AimError {
public:
    explicit AimError(std::uint64_t seed, float radiusDegrees = 1.1f);
    ViewAngles current() const { return current_; }
    float radius() const { return radius_; }
    // A fresh error, after a shot or on a new target.
    void redraw();

private:
    engine::Random random_;
    float radius_;
    ViewAngles current_;
};

// Whether the crosshair is close enough to the (erring) aim point to pull the trigger: within
// `toleranceDegrees`, or half the angle the target spans when that is larger (close targets).
bool onTarget(ViewAngles error, float targetRadiusMetres, float distance, float toleranceDegrees = 0.6f);

}  // namespace autopilot
