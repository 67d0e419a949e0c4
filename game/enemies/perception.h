#pragma once
// The numbers a character decides by: sight cone and range, hearing by faction, the time windows
// of pursuit and alarm, the gait its speed asks for and its walk over a waypoint list. Free
// functions over plain values, so a step of 100 characters reads no tables and tests drive them
// as tables without a world.
#include <string_view>

#include "engine/math/vec.h"

namespace game::perception {

inline constexpr float kStepSeconds = 0.3f;          // decisions are made this often
inline constexpr double kPursuitSeconds = 6.0;       // an unseen target is searched for this long
inline constexpr double kHurtSeconds = 6.0;          // after a hit the range widens for this long
inline constexpr float kHurtRangeFactor = 6.0f;
inline constexpr double kBlindAfterSpawn = 1.0;      // perception is off this long after spawning
inline constexpr float kBehindDot = -0.45f;          // below this the player stands behind
inline constexpr double kGunfireHeardFor = 2.0;      // after the player's weapon fired
inline constexpr double kDropQuietFor = 2.5;         // after the player dropped a weapon
inline constexpr float kLeanAmount = 0.1f;           // a lean bigger than this counts
inline constexpr float kLeanNear = 2.0f;             // closer than this the lean does not hide him
inline constexpr float kOffMeshLinkSpeedFactor = 4.2f;
inline constexpr double kAttackWindow = 2.0;         // an attack keeps playing this long
inline constexpr float kHunterRange = 2048.0f;
inline constexpr int kHunterFaction = 2;
inline constexpr float kYawDegreesPerSecond = 180.0f;

// Faction 1 leaves the player alone until he hurts it; every other number fights him.
bool fightsPlayer(int faction, bool playerAttacked);

// Perception range this step: six times wider while the hurt window lasts.
float perceptionRange(float attackRange, double now, double attackedTime);

// Whether the player stands unnoticed behind the character. Only a calm character is fooled:
// not a hunter, not still pursuing, not hurt lately, not having heard him, and not by a sprinter.
struct BackCheck {
    bool hunter = false;
    double timeout = 0;
    double attackedTime = -16;
    bool targetIsPlayer = false;
    bool heardPlayer = false;
    bool playerSprinting = false;
    engine::Vec3 toTarget;  // normalised, eye to aim point
    engine::Vec3 forward;
};
bool playerBehind(const BackCheck& check, double now);

// Whether the player's gunfire reaches the character this step.
struct GunfireHearing {
    bool heardPlayer = false;
    bool hunter = false;
    double dropTime = 0;
    float distance = 0;        // eye to the player's aim point
    float listenRange = 30;
    bool targetIsPlayerOrNone = true;
    bool weaponDrawn = false;
    double shootStartTime = -16;
    bool silentShots = false;
};
bool hearsGunfire(const GunfireHearing& hearing, double now);

// What a hit of the sight ray does to the view.
enum class SightHit { Blocks, Target, Passes };
// The hit's object belongs to the target / to the character itself; `playerBodyHidden`: a
// friendly character not yet hurt by the player looks through nothing of his.
SightHit classifySightHit(bool partOfTarget, bool partOfSelf, bool isPlayerBody, bool playerBodyHidden);

// Degrees between forward and the level direction from eye to aim point; 0 when either is nil.
float aimAngle(engine::Vec3 forward, engine::Vec3 eye, engine::Vec3 aimPoint);
bool mayShoot(float distance, float shootRange, float angleDegrees, float shootAngle, bool attackFinished);

// Agent speed for a requested speed: faster across an off-mesh link.
float agentSpeed(float requested, bool onOffMeshLink);

// The animation and footstep pace a speed asks for.
enum class Pace { Run, Walk, Stand };
struct GaitInput {
    bool useMecanim = false;
    float speed = 0;
    float walkSpeed = 1;
    bool hasPath = false;
    bool inAttack = false;    // the base layer plays "Attack"
    bool attackOver = true;   // attackFinished and the attack window has passed
};
struct Gait {
    std::string_view play;        // state to play, empty for none
    bool clearAttacking = false;  // set the "Attacking" parameter false
    Pace pace = Pace::Stand;
};
Gait chooseGait(const GaitInput& in);

// The next waypoint index of a back-and-forth walk over `count` waypoints from index i.
struct WaypointStep {
    int index = 0;
    bool countBackwards = false;
};
WaypointStep pickNextWaypoint(int i, int count, bool countBackwards);

// Yaw moved toward goal at the model's turn rate, landing on it when within one step.
float stepYaw(float yaw, float goal, float deltaTime);

}  // namespace game::perception
