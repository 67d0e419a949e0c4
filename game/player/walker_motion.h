#pragma once
// The walker's state and maths as plain values and free functions, so each step of its physics
// step can be checked without a world: probe geometry, the ground probe, the step-up, posture
// heights and the speeds.
#include <optional>

#include "engine/math/vec.h"

namespace game::walker {

enum class Posture { standing, crouched, prone };

// Alive means at least 1 hit point: a player at exactly 1 still moves and looks.
constexpr bool alive(float hitPoints) { return hitPoints >= 1.0f; }

// The head-room checks' capsule ends: from just above the feet up to a standing or a crouched
// capsule's top.
struct RoomProbe {
    engine::Vec3 position, feet, standing, crouched;
    float radius = 0.0f;
};
RoomProbe roomProbe(engine::Vec3 position, float capsuleBottom, float checkRadius, float standingCapsuleHeight,
                    float crouchingCapsuleHeight);

// Where the step's capsule probes start, for the body's posture.
struct ProbeGeometry {
    engine::Vec3 p1, p2;
    engine::Vec3 sweepBase, sweepHeight;  // the forward obstacle sweep
    float capsuleCastDist = 0.0f;
};
ProbeGeometry probeGeometry(Posture posture, engine::Vec3 position, engine::Vec3 up, engine::Vec3 bodyUp,
                            float capsuleHeight, float checkRadius, float playerHeightMod);

// A capsule swept along a direction.
struct CapsuleSweep {
    engine::Vec3 point1, point2;
    float radius = 0.0f;
    engine::Vec3 direction;
    float distance = 0.0f;
};
// Down from p1 by the cast height, with the check radius.
CapsuleSweep groundProbe(engine::Vec3 p1, engine::Vec3 bodyUp, float capsuleRadius, float checkRadius,
                         float capsuleCastHeight);

// The step-up: a ray along the ground at the feet finds a riser ahead, a ray down just beyond it
// finds the tread, and the body is lifted onto it when the riser is low enough and the space
// above is free.
struct Ray {
    engine::Vec3 origin;
    engine::Vec3 direction;
    float length = 0.0f;
};
inline constexpr float kRiserProbeHeight = 0.05f;  // above the feet, under the lowest step worth lifting
inline constexpr float kStepProbeReach = 0.15f;    // beyond the capsule's radius
inline constexpr float kTreadInset = 0.05f;        // past the riser's face
inline constexpr float kStepClearance = 0.02f;     // lifted this much above the tread

Ray riserProbe(engine::Vec3 feet, engine::Vec3 heading, float capsuleRadius);
Ray treadProbe(engine::Vec3 riserPoint, engine::Vec3 heading, float feetHeight, float stepHeight);
// A face steeper than the slope limit stands in the way: a riser, not a ramp.
bool isRiser(float faceAngle, float slopeLimit);
// How far to lift the body onto a tread at `treadHeight`, or nothing when it is no step.
std::optional<float> stepUpLift(float feetHeight, float treadHeight, float treadAngle, float stepHeight,
                                float slopeLimit);

// The camera height and capsule height a posture settles to; the capsule changes over time.
struct PostureHeights {
    float midPos = 0.0f;
    float capsuleHeight = 0.0f;
};
struct PostureSettings {
    float standingCamHeight, crouchingCamHeight, proneCamHeight;
    float standingCapsuleHeight, crouchingCapsuleHeight;
    float playerHeightMod;
};
PostureHeights postureHeights(Posture posture, bool dead, float capsuleHeight, float dt, const PostureSettings& s);

// The base speed: toward the sprint speed at 12 per second while running, else toward the swim or
// walk speed at 16 per second, each with a 0.1 dead band.
float baseSpeed(float speed, bool running, bool swimming, float walkSpeed, float sprintSpeed, float swimSpeed,
                float moveSpeedMult, float dt);

// The factors that scale the base speed, each moved by dt per step toward its target.
struct SpeedFactors {
    float zoom = 1.0f, crouch = 1.0f, prone = 1.0f, backward = 1.0f, strafe = 1.0f;
    float product() const { return zoom * crouch * prone * backward * strafe; }
};
struct SpeedPercentages {
    float zoom, crouch, prone, backward, strafe;
};
struct SpeedState {
    bool zoomSpeed, crouched, prone, lowered;  // lowered: the camera below its standing height
    float inputX, inputY;
};
SpeedFactors stepSpeedFactors(SpeedFactors f, const SpeedState& s, const SpeedPercentages& p, float dt);

// The sprint button's state: hold mode sprints while held, toggle mode toggles per press, and
// "both" toggles on a press and also stops on releasing a press held longer than the delay.
struct SprintPress {
    bool active = false;
    float start = -2.0f, end = 0.0f;
    bool startState = false, endState = false;
};
// `delay` is the sprint delay times the time scale.
SprintPress stepSprintPress(SprintPress s, bool hasMoveInput, bool sprintHold, float now, float delay);

// Stamina while not running: with the regeneration wait an exhausted player is refilled at once
// once the wait is over, otherwise it regains a second per second up to the maximum.
struct Stamina {
    float amount = 0.0f;
    bool depleted = false, breathFx = false;
};
struct StaminaSettings {
    float maximum, regenTime;
    bool regenWait;
};
Stamina restStamina(Stamina s, float now, float sprintStopTime, float dt, const StaminaSettings& settings);

// A drop that hurts: its damage, or nothing.
std::optional<float> fallDamage(float fallStartLevel, float height, float threshold, float multiplier, bool inWater);

}  // namespace game::walker
