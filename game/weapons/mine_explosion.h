#pragma once
// A land mine: a body that places itself on the ground, and a trigger child around it. Whatever
// steps in makes it beep and blow a moment later; a hit blows it at once. Its blast deals full
// damage to everything in sight within half as far again as the trigger's radius.
#include <vector>

#include "engine/audio/audio_clip_field.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics_types.h"
#include "game/weapons/blast.h"
#include "game/weapons/weapon_hit.h"

namespace engine {
class MinimapMarker;
class SphereCollider;
}  // namespace engine

namespace game {

class WeaponEffects;

class MineExplosion : public engine::Component, public WeaponHitReceiver {
public:
    float explosionDamage = 200;
    float damageDelay = 0.2f;
    float blastForce = 15;
    engine::AudioClipRef explosionFX, beepFx;
    float radius = 0;  // taken from the trigger child's sphere at start
    bool isRadiusCollider = false;
    engine::LayerMask blastMask = engine::kAllLayers;
    engine::LayerMask initPosMask = engine::layerBit(0);
    bool triggered = false;
    bool detonated = false;
    bool audioPlayed = false;
    engine::RaycastHit hit;
    engine::Ref<engine::MinimapMarker> MMIcon;
    engine::Ref<WeaponEffects> WeaponEffectsComponent;

    void ApplyDamage(float damage);
    void AlignToGround();
    // On the body: the beep, the blast, the removal. Started by the trigger child by name.
    void Detonate();

    HitRow hitRow() const override { return HitRow::MineExplosion; }
    void receiveWeaponHit(const WeaponHit& shot) override { ApplyDamage(shot.damage); }

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::TypeBuilder<MineExplosion>& type);

private:
    engine::Sequence Detonation();
    void explode();
    std::vector<blast::Target> findTargets() const;
    void hitTarget(const blast::Target& target);
    void disableTrigger();
    MineExplosion* body() const;
    engine::SphereCollider* triggerSphere() const;
    void playAt(const engine::AudioClipRef& clip) const;
};

}  // namespace game
