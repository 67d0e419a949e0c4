#pragma once
// A prop with hit points (a crate) that shatters into particles and goes once they have settled.
#include "engine/audio/audio_clip_field.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/core/type_registry.h"
#include "game/weapons/weapon_hit.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class BreakableObject : public engine::Component, public WeaponHitReceiver {
public:
    float hitPoints = 150;
    engine::Ref<engine::ParticleSystem> breakParticles;
    engine::AudioClipRef breakFx;
    float breakVolume = 1;
    bool broken = false;
    engine::Transform* myTransform = nullptr;

    void ApplyDamage(float damage);

    HitRow hitRow() const override { return HitRow::BreakableObject; }
    void receiveWeaponHit(const WeaponHit& hit) override { ApplyDamage(hit.damage); }

    void onStart() override;

    static void describe(engine::TypeBuilder<BreakableObject>& type);

private:
    engine::Sequence WhileBroken();
};

}  // namespace game
