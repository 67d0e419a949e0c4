#pragma once
// An apple hanging in a tree without gravity: the first shot, blast or bump lets it fall, with a
// rustle from its own audio source. Later hits do nothing.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/weapons/weapon_hit.h"

namespace game {

class AppleFall : public engine::Component, public WeaponHitReceiver {
public:
    engine::Transform* myTransform = nullptr;

    // The damage is not used.
    void ApplyDamage(float damage);

    HitRow hitRow() const override { return HitRow::AppleFall; }
    void receiveWeaponHit(const WeaponHit& hit) override { ApplyDamage(hit.damage); }

    void onStart() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    static void describe(engine::TypeBuilder<AppleFall>& type);

private:
    void fall();
};

}  // namespace game
