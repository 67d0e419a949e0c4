#pragma once
// One body part of a character: it scales the player's damage by the part's multiplier, runs the
// head-shot kill effects, counts the hit area of a kill and forwards the hit to the character.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "game/weapons/weapon_hit.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class AI;
class CharacterDamage;
class GP_manager;

class LocationDamage : public engine::Component, public WeaponHitReceiver {
public:
    engine::Ref<AI> AIComponent;  // the character's behaviour, on the object of its damage
    float damageMultiplier = 1;
    float damageForce = 2.75f;
    std::string ShotArea = "BodyHit";
    bool headShotState = false;
    float sloMoKillChance = 0;
    float sloMoTime = 0.9f;
    engine::Transform* myTransform = nullptr;
    engine::Ref<engine::Rigidbody> thisRigidBody;
    engine::Ref<GP_manager> Ob_GPmanaer;

    void ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos, engine::Transform* attacker,
                     bool isPlayer, bool isExplosion, float bodyForce);

    HitRow hitRow() const override { return HitRow::LocationDamage; }
    void receiveWeaponHit(const WeaponHit& hit) override;

    void onEnable() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<LocationDamage>& type);

private:
    CharacterDamage* character() const;
    void headShotKill(float distance, bool isExplosion);
    GP_manager* gameplayManager();
};

}  // namespace game
