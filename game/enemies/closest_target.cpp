/*
 * Chooses whom a character goes for, from plain values and without touching the world. The
 * player's distance and notice range are worked out first, then one pass over the candidates finds
 * the nearest hostile one, and the two results are compared at the end. nearestNpcDist starts at
 * the seeker's range, so it limits the player too when no candidate is found.
 */
#include "game/enemies/closest_target.h"

namespace game {

namespace {
constexpr float kProneNoticeFactor = 0.75f;

bool isFightingFaction(int faction) { return faction >= 1 && faction <= 3; }
}  // namespace

bool isHostileFaction(int myFaction, int theirFaction) {
    return isFightingFaction(myFaction) && isFightingFaction(theirFaction) && myFaction != theirFaction;
}

float playerNoticeRange(const TargetSeeker& seeker, const PlayerStance& player) {
    if (seeker.heardPlayer) return seeker.distance;
    if (player.crouched) return seeker.sneakRangeMod * seeker.distance;
    // With a range of 20 and a modifier of 0.4, a crouched player is noticed within 8 units and a
    // prone one within 6; one who was heard, within the full 20.
    if (player.prone) return seeker.sneakRangeMod * kProneNoticeFactor * seeker.distance;
    return seeker.distance;
}

TargetChoice chooseClosestTarget(const TargetSeeker& seeker, const std::optional<PlayerStance>& player,
                                 std::span<const TargetCandidate> candidates) {
    TargetChoice choice;
    choice.nearestNpcDist = seeker.distance;
    if (player) {
        choice.playerDist = (player->position - seeker.myPos).magnitude();
        choice.playerDistMod = playerNoticeRange(seeker, *player);
    }

    std::optional<std::size_t> closest;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const TargetCandidate& other = candidates[i];
        if (other.isCaller || !other.alive) continue;
        const float npcDist = (other.position - seeker.myPos).magnitude();
        // Strictly nearer, so the earlier of two at the same distance keeps it.
        if (npcDist < seeker.distance && npcDist < choice.nearestNpcDist && isHostileFaction(seeker.myFaction, other.factionNum)) {
            closest = i;
            choice.nearestNpcDist = npcDist;
        }
    }

    const bool playerNoticed = seeker.myFaction != 1 && choice.playerDist < choice.playerDistMod &&
                               choice.playerDist < choice.nearestNpcDist;
    // Hunting skips the range and faction tests, but still needs a player.
    if (player && (playerNoticed || seeker.huntPlayer)) {
        choice.kind = TargetChoice::Kind::Player;
    } else if (closest) {
        choice.kind = TargetChoice::Kind::Npc;
        choice.npc = *closest;
    }
    return choice;
}

}  // namespace game
