#pragma once
// The registry's target search as plain data: who is hostile to whom, how far a sneaking player
// is noticed, and which of the listed characters (or the player) a searching character takes.
#include <cstddef>
#include <optional>
#include <span>

#include "engine/math/vec.h"

namespace game {

// Factions 1, 2 and 3 fight each other; any other number fights no character, only the player.
bool isHostileFaction(int myFaction, int theirFaction);

// The player as the search sees him: where he stands and how he holds himself.
struct PlayerStance {
    engine::Vec3 position;
    bool crouched = false;
    bool prone = false;
};

// The searching character.
struct TargetSeeker {
    engine::Vec3 myPos;
    float distance = 0;  // its perception range
    int myFaction = 0;
    bool heardPlayer = false;
    bool huntPlayer = false;
    float sneakRangeMod = 0.4f;
};

// A listed character. One that is gone, or not enabled, is no candidate.
struct TargetCandidate {
    engine::Vec3 position;
    int factionNum = 0;
    bool alive = true;
    bool isCaller = false;
};

struct TargetChoice {
    enum class Kind { None, Player, Npc };
    Kind kind = Kind::None;
    std::size_t npc = 0;  // index into the candidates, for Kind::Npc
    // The working values of the search.
    float nearestNpcDist = 0;
    float playerDist = 0;
    float playerDistMod = 0;
};

// The range at which the seeker notices the player.
float playerNoticeRange(const TargetSeeker& seeker, const PlayerStance& player);

// The nearest hostile candidate within range (the earlier one on a tie), unless the player is
// nearer and noticed (never by faction 1) or the seeker hunts him. Without a player only
// characters can be chosen.
TargetChoice chooseClosestTarget(const TargetSeeker& seeker, const std::optional<PlayerStance>& player,
                                 std::span<const TargetCandidate> candidates);

}  // namespace game
