#pragma once
// Where the autopilot goes: stand and shoot, back away from zombies in reach, close in with a
// blade, fetch a pick-up when low, hunt the nearest zombie, or roam to an open spot; then which
// spot to back away to, and how to push the stick along a path. Plain maths: the driver asks the
// navigation mesh for the paths and feeds the answers in.
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/vec.h"

namespace autopilot {

enum class MoveMode { Hold, BackAway, CloseIn, FetchPickup, Hunt, Roam };
const char* moveModeName(MoveMode mode);

struct MoveSituation {
    float nearestEnemy = std::numeric_limits<float>::infinity();  // metres, any live enemy
    bool targetSeen = false;
    float targetDistance = 0;
    bool meleeInHand = false;
    float meleeReach = 2;
    float healthFraction = 1;
    bool ammunitionLow = false;
    bool healthPickupKnown = false;
    bool ammunitionPickupKnown = false;
    bool enemyToHunt = false;  // a live enemy the mesh leads to
};

struct MoveRules {
    float backAwayInside = 4.5f;  // a zombie nearer than this gets room made
    float engageWithin = 22;      // farther targets are closed in on
    float lowHealth = 0.5f;       // of the full health
    float safeToFetch = 8;        // no enemy nearer while fetching a pick-up
};

MoveMode chooseMove(const MoveSituation& s, const MoveRules& rules = {});

// A spot to back away to, checked on the mesh: `reachable` when a path leads there no longer
// than `detourLimit` times the straight line (so not round a wall).
struct RetreatSpot {
    engine::Vec3 position;
    bool reachable = false;
    float pathLength = 0;
};

// The spots around `from` to try, `count` of them at `radius` metres.
std::vector<engine::Vec3> retreatCandidates(engine::Vec3 from, float radius, int count = 12);
// The reachable spot farthest from the nearest enemy, preferring short paths; none when no spot
// is reachable.
std::optional<std::size_t> chooseRetreat(engine::Vec3 from, std::span<const engine::Vec3> enemies,
                                         std::span<const RetreatSpot> spots, float detourLimit = 1.5f);

// A spot to shoot from at an enemy no path leads to (up on a roof, across a gap): `seesTarget`
// when a ray from eye height there meets the enemy first, `reachable` when the mesh leads there.
struct VantageSpot {
    engine::Vec3 position;
    bool seesTarget = false;
    bool reachable = false;
    float pathLength = 0;
};

// The spots around `target` to try: `directions` of them on each ring of `radii` metres, the
// nearest ring first, at the target's height (the driver snaps them to the mesh).
std::vector<engine::Vec3> vantageCandidates(engine::Vec3 target, std::span<const float> radii, int directions = 12);
// The reachable spot that sees the target by the shortest walk; none when no spot does both.
std::optional<std::size_t> chooseVantage(std::span<const VantageSpot> spots);

// Along a path's corners: the corner to walk to from `position`, the end of the leg nearest it
// (on the ground plane) or the first after it not yet within `reached` metres; none at the end.
std::optional<std::size_t> nextCorner(std::span<const engine::Vec3> corners, engine::Vec3 position,
                                      float reached = 0.5f);

// A point to steer by so that the walk from `from` to `to` keeps `clearance` metres (on the
// ground plane) from every spot where the way was found blocked by something the mesh does not
// know (a round prop, a parked body): the first such spot the walk passes too near, stepped round
// `clearance` plus half a metre out on the side the walk passes it, or on `preferredSide` (+1 the
// walk's right, -1 its left) when it runs straight at it. None when the walk is clear.
std::optional<engine::Vec3> detourAround(engine::Vec3 from, engine::Vec3 to, std::span<const engine::Vec3> blocked,
                                         float clearance, float preferredSide = 1);

// The move stick (x right, y forward) that walks the ground direction `direction` from a view
// turned `viewYawDegrees`; its length is `push` (below the rim that would sprint), or 0.
engine::Vec2 stickToward(engine::Vec3 direction, float viewYawDegrees, float push = 0.8f);

}  // namespace autopilot
