#pragma once
// What a weapon's hit delivers, and the receivers it is delivered to. The receivers belong to
// subsystems built on top of the weapons (characters, props); they implement this interface, so
// the weapon reaches them by type without knowing them.
#include "engine/math/vec.h"

namespace engine {
class Transform;
}

namespace game {

struct WeaponHit {
    float damage = 0;
    engine::Vec3 attackDir;        // the shot's direction
    engine::Vec3 attackerPos;      // where the shot came from (the camera)
    engine::Transform* attacker = nullptr;
    bool isPlayer = true;
    bool isExplosion = false;
    float bodyForce = 0;
};

// The rows of the weapon's dispatch table that a component can answer. The order within a layer is
// the order the weapon tries them in.
enum class HitRow {
    AppleFall,        // layer 0, always tried
    BreakableObject,  // layer 0 (first of these three) and layer 1
    ExplosiveObject,
    MineExplosion,
    CharacterDamage,  // layer 13: every present row runs
    LocationDamage,
    Hostage,          // on the hit object's root
    AI_For_Zombie,
    ComputerDestroy,
    Suicide,          // layer 23
    ShootingTarget,   // layer 13: the test level's practice targets
};

class WeaponHitReceiver {
public:
    virtual ~WeaponHitReceiver() = default;
    virtual HitRow hitRow() const = 0;
    virtual void receiveWeaponHit(const WeaponHit& hit) = 0;
};

}  // namespace game
