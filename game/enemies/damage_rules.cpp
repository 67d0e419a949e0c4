// Plain arithmetic, driven as tables by the tests.
#include "game/enemies/damage_rules.h"

namespace game::damage_rules {

float locatedDamage(float damage, float damageMultiplier, bool isPlayer) {
    return isPlayer ? damage * damageMultiplier : damage;
}

bool retaliates(const RetaliationInput& in) {
    if (in.damaged || in.huntPlayer || !in.hasAttacker || in.isExplosion) return false;
    // Strictly below: 65 of 100 points does not provoke, 64 does.
    return in.hitPoints / in.initialHitPoints < kRetaliationFraction;
}

HealthOutcome healthAfterHit(const HealthInput& in) {
    // Tested with the plain damage first, so a lethal blow is never reported as a back-stab.
    if (in.hitPoints - in.damage <= 0) return {0, false};
    if (in.isPlayer && in.playerIsBehind && in.meleeWeapon)
        return {in.hitPoints - kBackstabFactor * in.damage, true};
    return {in.hitPoints - in.damage, false};
}

bool corpseBursts(int postDeathHits, float attackerDistance) {
    // Both limits must hold: an eighth hit from exactly 3 units does not burst the corpse.
    return postDeathHits >= kBurstPostDeathHits && attackerDistance < kBurstReach;
}

bool explosionBursts(float draw, float explosionDistance) {
    return draw < 0.5f && explosionDistance < kExplosionBurstReach;
}

std::string_view deathClip(int draw) { return draw % 2 != 0 ? "death_1" : "death_2"; }

std::string_view replacementDeathClip(int draw) { return draw % 2 != 0 ? "Die forward" : "Die backwards"; }

}  // namespace game::damage_rules
