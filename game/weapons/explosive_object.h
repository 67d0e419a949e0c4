#pragma once
// An explosive prop (a barrel, a thrown grenade) with hit points. When they run out it blows
// after a short delay: damage falling off with distance to what it sees, a push, the blast effect
// and sound; then it goes, or, when pooled, is made ready again and returns to the pool.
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
class AudioSource;
class Collider;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class WeaponEffects;

class ExplosiveObject : public engine::Component, public WeaponHitReceiver {
public:
    float hitPoints = 100;
    float initialHitPoints = 100;
    float explosionDamage = 200;
    float damageDelay = 0.2f;
    float explosionDamageAmt = 0;
    float blastForce = 15;
    float radius = 7;
    engine::LayerMask blastMask = engine::kAllLayers;
    int objectPoolIndex = 0;  // 0: not pooled, destroyed after its blast
    bool detonated = false;
    bool audioPlayed = false;
    engine::AudioClipRef explosionFX;
    float explosionVolume = 1;
    engine::Ref<engine::AudioSource> aSource;  // the blast's sound while it plays
    engine::Ref<engine::Collider> hitCollider;
    engine::Ref<engine::Rigidbody> hitRigidbody;
    engine::Transform* myTransform = nullptr;
    engine::Ref<WeaponEffects> WeaponEffectsComponent;

    void ApplyDamage(float damage);
    void ExplosionBarral() { ApplyDamage(200); }
    void ResetExplosiveObject();

    HitRow hitRow() const override { return HitRow::ExplosiveObject; }
    void receiveWeaponHit(const WeaponHit& hit) override { ApplyDamage(hit.damage); }

    void onStart() override;

    static void describe(engine::TypeBuilder<ExplosiveObject>& type);

private:
    engine::Sequence Detonate();
    void explode();
    std::vector<blast::Target> findTargets() const;
    void hitTarget(const blast::Target& target);
    void showMesh(bool shown);
    bool soundOver() const;
    void remove();
    void findEffects();
};

}  // namespace game
