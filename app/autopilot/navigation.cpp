#include "app/autopilot/navigation.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace autopilot {

const char* moveModeName(MoveMode mode) {
    switch (mode) {
        case MoveMode::Hold: return "hold";
        case MoveMode::BackAway: return "back away";
        case MoveMode::CloseIn: return "close in";
        case MoveMode::FetchPickup: return "fetch a pick-up";
        case MoveMode::Hunt: return "hunt";
        case MoveMode::Roam: return "roam";
    }
    return "hold";
}

MoveMode chooseMove(const MoveSituation& s, const MoveRules& rules) {
    // A blade only works at arm's length: go to the zombie, not away.
    if (s.meleeInHand && s.targetSeen) return s.targetDistance > s.meleeReach * 0.8f ? MoveMode::CloseIn : MoveMode::Hold;
    if (s.nearestEnemy < rules.backAwayInside) return MoveMode::BackAway;
    const bool safe = s.nearestEnemy > rules.safeToFetch;
    if (safe && s.healthFraction < rules.lowHealth && s.healthPickupKnown) return MoveMode::FetchPickup;
    if (safe && s.ammunitionLow && s.ammunitionPickupKnown) return MoveMode::FetchPickup;
    if (s.targetSeen) return s.targetDistance > rules.engageWithin ? MoveMode::CloseIn : MoveMode::Hold;
    if (s.enemyToHunt) return MoveMode::Hunt;
    return MoveMode::Roam;
}

namespace {

float flatDistance(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

std::vector<engine::Vec3> retreatCandidates(engine::Vec3 from, float radius, int count) {
    std::vector<engine::Vec3> spots;
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(count);
        spots.push_back({from.x + std::sin(a) * radius, from.y, from.z + std::cos(a) * radius});
    }
    return spots;
}

std::optional<std::size_t> chooseRetreat(engine::Vec3 from, std::span<const engine::Vec3> enemies,
                                         std::span<const RetreatSpot> spots, float detourLimit) {
    std::optional<std::size_t> best;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const RetreatSpot& spot = spots[i];
        const float straight = flatDistance(from, spot.position);
        if (!spot.reachable || spot.pathLength > std::max(straight, 0.5f) * detourLimit) continue;
        float clearance = std::numeric_limits<float>::infinity();
        for (const engine::Vec3& e : enemies) clearance = std::min(clearance, flatDistance(spot.position, e));
        if (enemies.empty()) clearance = 0;
        // Room from the nearest zombie counts most; a long way round costs a little.
        const float score = clearance - 0.25f * (spot.pathLength - straight);
        if (score > bestScore) bestScore = score, best = i;
    }
    return best;
}

std::vector<engine::Vec3> vantageCandidates(engine::Vec3 target, std::span<const float> radii, int directions) {
    std::vector<engine::Vec3> spots;
    for (const float radius : radii) {
        // Each ring turned half a step from the last, so the rings do not line up behind one wall.
        const float offset = static_cast<float>(spots.size() / std::max(directions, 1) % 2) * 0.5f;
        for (int i = 0; i < directions; ++i) {
            const float a = 2.0f * engine::kPi * (static_cast<float>(i) + offset) / static_cast<float>(directions);
            spots.push_back({target.x + std::sin(a) * radius, target.y, target.z + std::cos(a) * radius});
        }
    }
    return spots;
}

std::optional<std::size_t> chooseVantage(std::span<const VantageSpot> spots) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < spots.size(); ++i)
        if (spots[i].seesTarget && spots[i].reachable && (!best || spots[i].pathLength < spots[*best].pathLength)) best = i;
    return best;
}

namespace {

float distanceToLeg(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float lengthSquared = dx * dx + dz * dz;
    const float t = lengthSquared > 0 ? engine::clamp01(((p.x - a.x) * dx + (p.z - a.z) * dz) / lengthSquared) : 0.0f;
    return flatDistance(p, {a.x + dx * t, 0, a.z + dz * t});
}

}  // namespace

std::optional<std::size_t> nextCorner(std::span<const engine::Vec3> corners, engine::Vec3 position, float reached) {
    if (corners.empty()) return std::nullopt;
    // The end of the leg it walks on (the nearest), then past the corners already reached.
    std::size_t next = 0;
    float nearest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
        if (const float d = distanceToLeg(position, corners[i], corners[i + 1]); d < nearest) nearest = d, next = i + 1;
    while (next < corners.size() && flatDistance(corners[next], position) <= reached) ++next;
    if (next < corners.size()) return next;
    return std::nullopt;
}

std::optional<engine::Vec3> detourAround(engine::Vec3 from, engine::Vec3 to, std::span<const engine::Vec3> blocked,
                                         float clearance, float preferredSide) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (length < 1e-4f) return std::nullopt;
    const float ux = dx / length, uz = dz / length;
    std::optional<engine::Vec3> nearestBlock;
    float nearestAlong = std::numeric_limits<float>::infinity();
    for (const engine::Vec3& b : blocked) {
        const float along = (b.x - from.x) * ux + (b.z - from.z) * uz;
        // Behind, or past the end of the walk by more than the clearance: not in the way.
        if (along < 0 || along > length + clearance) continue;
        if (distanceToLeg(b, from, to) < clearance && along < nearestAlong) nearestAlong = along, nearestBlock = b;
    }
    if (!nearestBlock) return std::nullopt;
    const engine::Vec3 b = *nearestBlock;
    // The walk's right is (uz, -ux); the side it passes the spot on is where the leg's nearest point lies.
    const float across = (from.x - b.x) * uz - (from.z - b.z) * ux;
    const float side = std::fabs(across) > 0.05f ? (across > 0 ? 1.0f : -1.0f) : preferredSide;
    const float out = clearance + 0.5f;
    return engine::Vec3{b.x + uz * side * out, b.y, b.z - ux * side * out};
}

engine::Vec2 stickToward(engine::Vec3 direction, float viewYawDegrees, float push) {
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (length < 1e-4f) return {};
    const float yaw = viewYawDegrees * engine::kDegToRad;
    const float fx = std::sin(yaw), fz = std::cos(yaw);  // the view's forward on the ground
    const float dx = direction.x / length, dz = direction.z / length;
    // Right of forward (sin, cos) in a left-handed, Y-up world is (cos, -sin).
    return {(dx * fz - dz * fx) * push, (dx * fx + dz * fz) * push};
}

}  // namespace autopilot
