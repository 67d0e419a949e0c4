#pragma once
// The arithmetic of a hit on a character, apart from the components: what a body part multiplies,
// when a character turns on its attacker, what its health becomes, and when a corpse bursts.
#include <string_view>

namespace game::damage_rules {

// A body part scales only the player's own damage; explosions and other characters hit as they are.
float locatedDamage(float damage, float damageMultiplier, bool isPlayer);

struct RetaliationInput {
    float hitPoints = 0;         // before this hit
    float initialHitPoints = 0;
    bool damaged = false;        // already hurt and hunting its attacker
    bool huntPlayer = false;
    bool hasAttacker = false;
    bool isExplosion = false;
};
// Hurt below 65 % of its health by an attacker it can see: it turns on them.
bool retaliates(const RetaliationInput& in);
inline constexpr float kRetaliationFraction = 0.65f;

struct HealthInput {
    float hitPoints = 0;
    float damage = 0;
    bool isPlayer = false;       // only the player's own blow stabs
    bool playerIsBehind = false;
    bool meleeWeapon = false;    // the player's current weapon swings
};
struct HealthOutcome {
    float hitPoints = 0;
    bool backstab = false;
};
// A lethal hit leaves exactly 0; a back-stab that is not lethal takes 32 times the damage and
// may leave less than 0.
HealthOutcome healthAfterHit(const HealthInput& in);
inline constexpr float kBackstabFactor = 32.0f;

// From the 8th hit on a corpse by an attacker within 3 units, the corpse bursts (once).
inline constexpr int kBurstPostDeathHits = 8;
inline constexpr float kBurstReach = 3.0f;
bool corpseBursts(int postDeathHits, float attackerDistance);

// An explosion that kills within 5 units bursts the body when the draw is below one half.
inline constexpr float kExplosionBurstReach = 5.0f;
bool explosionBursts(float draw, float explosionDistance);

// The death clip for a draw of Random(0..99): odd plays "death_1", even "death_2".
std::string_view deathClip(int draw);
// The replacement's clip for a draw of Random(0..999): odd "Die forward", even "Die backwards".
std::string_view replacementDeathClip(int draw);

inline constexpr float kHeadShotReach = 500000.0f;   // any distance counts as a head-shot kill
inline constexpr float kHeadShotEffectReach = 200.0f;  // within this the player's head-shot effects run

}  // namespace game::damage_rules
