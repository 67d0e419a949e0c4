/*
 * Decides from the hand and the carried weapons when to reload, switch and fire. The first two
 * keep no state; TriggerFinger remembers the last tap and the burst's start between frames, so its
 * `now` must not run backwards.
 */
#include "app/autopilot/weapon_hand.h"

#include <algorithm>

namespace autopilot {

bool isDry(const HandState& hand) { return hand.empty || (!hand.melee && hand.magazine <= 0 && hand.spare <= 0); }

bool shouldReload(const HandState& hand, bool threatNear) {
    if (!hand.drawn || hand.empty || hand.melee || hand.reloading || hand.spare <= 0 || hand.magazine >= hand.magazineSize)
        return false;
    if (hand.magazine <= 0) return true;
    // A third without division: of 30 rounds, 10 left gives 30 <= 30 and reloads, 11 gives 33 and
    // waits.
    return !threatNear && hand.magazine * 3 <= hand.magazineSize;
}

std::optional<int> weaponToDraw(const HandState& hand, std::span<const CarriedWeapon> carried) {
    if (!hand.drawn) return std::nullopt;
    const CarriedWeapon* bestGun = nullptr;
    const CarriedWeapon* blade = nullptr;
    for (const CarriedWeapon& w : carried) {
        if (w.slot == hand.slot) continue;
        if (w.melee) {
            if (!blade) blade = &w;
        } else if (w.rounds > 0 && (!bestGun || w.rounds > bestGun->rounds)) {
            bestGun = &w;
        }
    }
    // isDry does not look at a blade's rounds, so the way back to a gun is settled before it is
    // asked.
    if (hand.melee) return bestGun ? std::optional<int>(bestGun->slot) : std::nullopt;
    if (!isDry(hand)) return std::nullopt;
    if (bestGun) return bestGun->slot;
    if (blade) return blade->slot;
    return std::nullopt;
}

bool TriggerFinger::update(bool wantFire, const HandState& hand, double now) {
    const bool canFire = wantFire && hand.drawn && !hand.empty && !hand.reloading && (hand.melee || hand.magazine > 0);
    if (!canFire) return held_ = false;
    if (hand.semiAuto || hand.melee) {
        // Let go for at least a frame between taps, and tap no faster than the weapon fires.
        if (held_) return held_ = false;
        if (now - lastPress_ < hand.fireInterval) return false;
        lastPress_ = now;
        return held_ = true;
    }
    if (!held_) {
        // Counted from the burst's start, so bursts begin at least 0.45 + 0.15 = 0.6 seconds
        // apart, even when the aim was lost midway.
        if (now - burstStart_ < kBurstSeconds + kBurstPauseSeconds) return false;
        burstStart_ = now;
        return held_ = true;
    }
    if (now - burstStart_ >= kBurstSeconds) return held_ = false;
    return true;
}

}  // namespace autopilot
