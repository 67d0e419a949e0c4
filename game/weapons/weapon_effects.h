#pragma once
// What a shot looks and sounds like where it lands: the impact particles and sound of the surface
// hit, blood on flesh, the bullet mark stuck to the hit object, the tracer or the under-water
// bubble trail, and the explosion burst. One component on the player's weapon holder, shared by
// every weapon, by enemy gunfire, arrows, explosives and the mission's time-out. The emitters are
// single scene objects moved to each hit; marks and blood bursts are copies from the pool.
#include <vector>

#include "engine/audio/audio_clip_field.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/random.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"
#include "engine/render/particle_system.h"
#include "game/weapons/surface_effects.h"

namespace engine {
class Collider;
}

namespace game {

class PlayerWeapons;
class WeaponBehavior;
class krelRigidBodyWalker;

class WeaponEffects : public engine::Component {
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;
    using Clips = std::vector<engine::AudioClipRef>;
    using MarkIds = std::vector<int>;

    // ---- Impact emitters: every child carries a particle emitter.
    ObjectRef dirtImpact, metalImpact, woodImpact, waterImpact, glassImpact, stoneImpact;
    ObjectRef grassImpact, gravelImpact, sandImpact;
    // The pool entry of the blood burst a flesh hit takes (a copy, never a new object).
    int bloodPoolIndex = 15;

    ObjectRef explosion;
    ObjectRef explosionObj;

    // Water-entry effects, taken over by the water volumes.
    ObjectRef waterSplash, rippleEffect, bubblesEffect, splashTrail;

    engine::Ref<engine::ParticleSystem> npcTracerParticles, playerTracerParticles, bubbleParticles;

    // ---- Pool indices of each surface's marks.
    MarkIds dirtMarksID, metalMarksID, woodMarksID, glassMarksID, stoneMarksID;
    MarkIds dirtMarksMeleeID, metalMarksMeleeID, woodMarksMeleeID;
    int markObjID = 0;

    // ---- Impact clips; one of the list is picked per impact.
    Clips defaultImpactSounds, defaultImpactSoundsMelee;
    Clips metalImpactSounds, metalImpactSoundsMelee;
    Clips woodImpactSounds, woodImpactSoundsMelee;
    Clips stoneImpactSounds, stoneImpactSoundsMelee;
    Clips glassImpactSounds, waterImpactSounds;
    Clips fleshImpactSounds, fleshImpactSoundsMelee;
    Clips grassImpactSounds, gravelImpactSounds, sandImpactSounds;
    engine::AudioClipRef hitSound;  // kept between impacts
    float hitVolumeAmt = 1;

    // ---- Working state.
    ObjectRef impactObj;
    engine::Ref<engine::ParticleSystem> partSys, tracerParticles;
    static constexpr int kParticleBuffer = 256;
    std::vector<engine::Particle> activeParticles = std::vector<engine::Particle>(kParticleBuffer);
    int numParticlesAlive = 0;
    bool rotateParticle = false;
    float randvel = 0;

    // ---- References, found at start.
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
    engine::Ref<krelRigidBodyWalker> FPSWalkerComponent;
    ObjectRef weaponObj;

    // ---- Operations.
    // True when something was shown: an emitter fired or blood was placed.
    bool ImpactEffects(const engine::Collider* hitcol, engine::Vec3 hitPoint, bool NpcAttack, bool meleeAttack,
                       engine::Vec3 rayNormal);
    void BulletMarks(const engine::RaycastHit& hit, bool meleeAttack);
    void BulletTracers(engine::Vec3 direction, engine::Vec3 position, float tracerDist, float tracerDistSwim,
                       bool isPlayer);
    void EmitRotatedParticle(engine::ParticleSystem* partSysToRotate, engine::Vec3 direction);
    void ExplosionEffect(engine::Vec3 position);

    void onStart() override;

    static void describe(engine::TypeBuilder<WeaponEffects>& type);

private:
    engine::SceneObject* emitterFor(surface::Emitter emitter) const;
    const Clips& clipsFor(surface::Clips clips) const;
    const MarkIds* marksFor(surface::Marks marks) const;
    float impactVolumeNow(bool npcAttack) const;
    bool placeBlood(engine::SceneObject& hitObject, engine::Vec3 hitPoint, bool meleeAttack, engine::Vec3 rayNormal);
    void playHitSound(engine::Vec3 hitPoint) const;

    // Looks only: drawn from a source of its own so effects never shift the simulation's stream.
    engine::Random random_{0xEFFEC75u};
};

}  // namespace game
