/*
 * Shows and sounds what a shot, blow or blast does to the world: impact particles, blood, hit
 * sounds, marks, tracers and explosions. The hit object's tag selects a surface row, and three
 * lookups turn that row's choices into this component's emitters, clip lists and mark ids.
 * Emitters are single scene objects moved to each new hit, while blood and marks are drawn from
 * the object pool. ImpactEffects also refreshes the cached current weapon, which the volume and
 * tracer code read later, and sets the fling flag that EmitRotatedParticle obeys. Flung particles
 * and tracers share one particle buffer, whose contents last no longer than a single call.
 */
#include "game/weapons/weapon_effects.h"

#include <optional>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/player/camera_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/state/player_pref.h"
#include "game/weapons/effect_burst.h"
#include "game/weapons/fade_out_decals.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/play_audio_at_pos.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_calls.h"

namespace game {

namespace {

// Without the lift a flat mark would lie in the plane of the surface and flicker against it.
constexpr float kSurfaceLift = 0.025f;  // blood and marks sit this far off the surface
constexpr float kBulletMarkJitter = 0.25f;
constexpr int kBulletMarkAngle = 50;  // turned by a whole number of degrees in [-50, 49]
constexpr int kMeleeMarkAngle = 70;
constexpr float kImpactMinDistance = 3;
constexpr float kImpactMaxDistance = 500;

// Takes the object's local Y axis as its outward side. For a floor with normal (0, 1, 0) the
// result is the identity; for other normals the spin about the normal is whatever the shortest
// turn gives.
engine::Quat upAlong(engine::Vec3 normal) { return engine::Quat::fromToRotation(engine::Vec3::up, normal); }

// The world scale `wanted` for an object under `parent`, as a local scale.
engine::Vec3 localScaleUnder(const engine::SceneObject& parent, float wanted) {
    // Divides by the parent's world scale on each axis, so the parent's stretch cancels out.
    // Wanted 2 under a parent of (4, 1, 0.5) gives (0.5, 2, 4), which is 2 in the world on each
    // axis.
    const engine::Vec3 s = parent.transform().lossyScale();
    // A parent flattened to zero on an axis cannot be cancelled; the wanted value is used as it
    // is, which avoids dividing by zero.
    const auto part = [wanted](float axis) { return axis != 0 ? wanted / axis : wanted; };
    return {part(s.x), part(s.y), part(s.z)};
}

}  // namespace

void WeaponEffects::describe(engine::TypeBuilder<WeaponEffects>& type) {
    // The strings are the names by which the members are known outside the class. Not all are
    // settings: explosionObj, markObjID, hitSound and hitVolumeAmt are overwritten as effects
    // play.
    type.field("dirtImpact", &WeaponEffects::dirtImpact)
        .field("metalImpact", &WeaponEffects::metalImpact)
        .field("woodImpact", &WeaponEffects::woodImpact)
        .field("waterImpact", &WeaponEffects::waterImpact)
        .field("glassImpact", &WeaponEffects::glassImpact)
        .field("stoneImpact", &WeaponEffects::stoneImpact)
        .field("grassImpact", &WeaponEffects::grassImpact)
        .field("gravelImpact", &WeaponEffects::gravelImpact)
        .field("sandImpact", &WeaponEffects::sandImpact)
        .field("bloodPoolIndex", &WeaponEffects::bloodPoolIndex)
        .field("explosion", &WeaponEffects::explosion)
        .field("explosionObj", &WeaponEffects::explosionObj)
        .field("waterSplash", &WeaponEffects::waterSplash)
        .field("rippleEffect", &WeaponEffects::rippleEffect)
        .field("bubblesEffect", &WeaponEffects::bubblesEffect)
        .field("splashTrail", &WeaponEffects::splashTrail)
        .field("npcTracerParticles", &WeaponEffects::npcTracerParticles)
        .field("playerTracerParticles", &WeaponEffects::playerTracerParticles)
        .field("bubbleParticles", &WeaponEffects::bubbleParticles)
        .field("dirtMarksID", &WeaponEffects::dirtMarksID)
        .field("metalMarksID", &WeaponEffects::metalMarksID)
        .field("woodMarksID", &WeaponEffects::woodMarksID)
        .field("glassMarksID", &WeaponEffects::glassMarksID)
        .field("stoneMarksID", &WeaponEffects::stoneMarksID)
        .field("dirtMarksMeleeID", &WeaponEffects::dirtMarksMeleeID)
        .field("metalMarksMeleeID", &WeaponEffects::metalMarksMeleeID)
        .field("woodMarksMeleeID", &WeaponEffects::woodMarksMeleeID)
        .field("markObjID", &WeaponEffects::markObjID)
        .field("defaultImpactSounds", &WeaponEffects::defaultImpactSounds)
        .field("defaultImpactSoundsMelee", &WeaponEffects::defaultImpactSoundsMelee)
        .field("metalImpactSounds", &WeaponEffects::metalImpactSounds)
        .field("metalImpactSoundsMelee", &WeaponEffects::metalImpactSoundsMelee)
        .field("woodImpactSounds", &WeaponEffects::woodImpactSounds)
        .field("woodImpactSoundsMelee", &WeaponEffects::woodImpactSoundsMelee)
        .field("stoneImpactSounds", &WeaponEffects::stoneImpactSounds)
        .field("stoneImpactSoundsMelee", &WeaponEffects::stoneImpactSoundsMelee)
        .field("glassImpactSounds", &WeaponEffects::glassImpactSounds)
        .field("waterImpactSounds", &WeaponEffects::waterImpactSounds)
        .field("fleshImpactSounds", &WeaponEffects::fleshImpactSounds)
        .field("fleshImpactSoundsMelee", &WeaponEffects::fleshImpactSoundsMelee)
        .field("grassImpactSounds", &WeaponEffects::grassImpactSounds)
        .field("gravelImpactSounds", &WeaponEffects::gravelImpactSounds)
        .field("sandImpactSounds", &WeaponEffects::sandImpactSounds)
        .field("hitSound", &WeaponEffects::hitSound)
        .field("hitVolumeAmt", &WeaponEffects::hitVolumeAmt)
        .operation(weapon_calls::ExplosionEffect, &WeaponEffects::ExplosionEffect);
}

// ---- Start.

void WeaponEffects::onStart() {
    weaponObj.reset(&object());
    PlayerWeaponsComponent.reset(object().getComponentInChildren<PlayerWeapons>(true));
    // A first value so that BulletTracers has a weapon to ask before any impact; ImpactEffects
    // fetches it again on each hit because the holder may have switched.
    if (const PlayerWeapons* inventory = PlayerWeaponsComponent.get())
        WeaponBehaviorComponent = inventory->CurrentWeaponBehaviorComponent;
    // The walker is reached through the main camera's control and its player object. If a link is
    // missing the reference is not set here, and BulletTracers then treats the player as not
    // holding breath.
    if (const engine::Camera* camera = engine::Camera::main(world()))
        if (const auto* control = camera->object().getComponent<CameraControl>())
            if (const engine::SceneObject* player = control->playerObj.get())
                FPSWalkerComponent.reset(player->getComponent<krelRigidBodyWalker>());
}

// ---- The table's columns, by name.

engine::SceneObject* WeaponEffects::emitterFor(surface::Emitter emitter) const {
    using enum surface::Emitter;
    switch (emitter) {
    case Dirt: return dirtImpact.get();
    case Metal: return metalImpact.get();
    case Wood: return woodImpact.get();
    case Stone: return stoneImpact.get();
    case Glass: return glassImpact.get();
    case Water: return waterImpact.get();
    case Grass: return grassImpact.get();
    case Gravel: return gravelImpact.get();
    case Sand: return sandImpact.get();
    // Blood has no fixed emitter: ImpactEffects sends flesh to placeBlood, which takes an object
    // from the pool.
    case Flesh: return nullptr;
    }
    // Reached just for a value outside the enumeration. Leaving out a default label lets the
    // compiler warn when a new enumerator has no case.
    return nullptr;
}

// Returns a reference, so there is no way to answer "no list"; an unknown value falls back to the
// default sounds. Glass, water, grass, gravel and sand have no separate melee list.
const WeaponEffects::Clips& WeaponEffects::clipsFor(surface::Clips clips) const {
    using enum surface::Clips;
    switch (clips) {
    case Default: return defaultImpactSounds;
    case DefaultMelee: return defaultImpactSoundsMelee;
    case Metal: return metalImpactSounds;
    case MetalMelee: return metalImpactSoundsMelee;
    case Wood: return woodImpactSounds;
    case WoodMelee: return woodImpactSoundsMelee;
    case Stone: return stoneImpactSounds;
    case StoneMelee: return stoneImpactSoundsMelee;
    case Glass: return glassImpactSounds;
    case Water: return waterImpactSounds;
    case Flesh: return fleshImpactSounds;
    case FleshMelee: return fleshImpactSoundsMelee;
    case Grass: return grassImpactSounds;
    case Gravel: return gravelImpactSounds;
    case Sand: return sandImpactSounds;
    }
    return defaultImpactSounds;
}

// Returns a pointer because a surface may take no marks: None gives null, and BulletMarks stops on
// it. Melee lists exist for dirt, metal and wood.
const WeaponEffects::MarkIds* WeaponEffects::marksFor(surface::Marks marks) const {
    using enum surface::Marks;
    switch (marks) {
    case Dirt: return &dirtMarksID;
    case Metal: return &metalMarksID;
    case Wood: return &woodMarksID;
    case Glass: return &glassMarksID;
    case Stone: return &stoneMarksID;
    case DirtMelee: return &dirtMarksMeleeID;
    case MetalMelee: return &metalMarksMeleeID;
    case WoodMelee: return &woodMarksMeleeID;
    case None: return nullptr;
    }
    return nullptr;
}

// ---- ImpactEffects.

bool WeaponEffects::ImpactEffects(const engine::Collider* hitcol, engine::Vec3 hitPoint, bool NpcAttack,
                                  bool meleeAttack, engine::Vec3 rayNormal) {
    // The result tells whether something visible was placed, not whether a sound was played.
    // Without a collider there is no tag to look up, so nothing changes at all.
    if (!hitcol) return false;
    engine::SceneObject& hitObject = hitcol->object();

    // 1.
    if (const PlayerWeapons* inventory = PlayerWeaponsComponent.get())
        WeaponBehaviorComponent = inventory->CurrentWeaponBehaviorComponent;

    // 2. An empty list keeps the last impact's clip.
    const surface::SurfaceRow row = surface::rowFor(hitObject.tag());
    // Must be set before the emit loop below, since EmitRotatedParticle reads it to decide whether
    // to fling the particles along the normal.
    rotateParticle = row.fling;
    impactObj.reset(emitterFor(row.emitter));
    if (const engine::AudioClipRef* clip = random_.pick(clipsFor(row.clips(meleeAttack)))) hitSound = *clip;

    // 3.
    bool shown = false;
    if (row.emitter == surface::Emitter::Flesh) {
        // Can be false when the pool yields nothing; the flesh sound still plays afterwards.
        shown = placeBlood(hitObject, hitPoint, meleeAttack, rayNormal);
    } else if (engine::SceneObject* emitter = impactObj.get()) {
        // The one emitter of this surface is switched on and moved to the hit before its children
        // emit, so the new particles start there. A particle system on the emitter object itself
        // is not triggered, only those on its children.
        emitter->setActive(true);
        emitter->transform().setPosition(hitPoint);
        for (engine::SceneObject* child : emitter->children())
            if (auto* system = child->getComponent<engine::ParticleSystem>()) EmitRotatedParticle(system, rayNormal);
        shown = true;
    }

    // 4. and 5.
    hitVolumeAmt = impactVolumeNow(NpcAttack);
    // Reads the stored hitSound and hitVolumeAmt, so both must be settled first.
    playHitSound(hitPoint);
    return shown;
}

bool WeaponEffects::placeBlood(engine::SceneObject& hitObject, engine::Vec3 hitPoint, bool meleeAttack,
                               engine::Vec3 rayNormal) {
    // No pool, or no object from it, means no blood and a false result.
    KrelObjectPool* pool = KrelObjectPool::instance(world());
    engine::SceneObject* blood =
        pool ? pool->SpawnPooledObj(bloodPoolIndex, hitPoint + rayNormal * kSurfaceLift, upAlong(rayNormal)) : nullptr;
    if (!blood) return false;
    // A melee hit doubles both the object's world scale and the size given to its burst.
    const float size = meleeAttack ? 2.0f : 1.0f;
    // Attached to the hit object so the blood follows a moving body. The scale comes after,
    // because it is worked out relative to this parent: a melee hit on a body of scale 2 gets
    // local scale 1, hence 2 in the world.
    blood->setParent(&hitObject, true);
    blood->transform().setLocalScale(localScaleUnder(hitObject, size));
    if (auto* burst = blood->getComponent<EffectBurst>()) burst->Burst(size);
    return true;
}

float WeaponEffects::impactVolumeNow(bool npcAttack) const {
    // This is the player's current weapon even when an NPC made the attack; npcAttack is passed
    // along so the volume rule can tell the two apart. With no weapon known the volume is a full
    // 1.
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    if (!weapon) return 1;
    return surface::impactVolume({npcAttack, weapon->meleeActive, weapon->projectileCount, weapon->semiAuto});
}

void WeaponEffects::playHitSound(engine::Vec3 hitPoint) const {
    // The sound setting is read at each hit, so a change takes effect from the next impact.
    if (!hitSound || !PlayerPref::IsSoundOn) return;
    PlayAudioAtPos::PlayClipAt(world(), hitSound, hitPoint, hitVolumeAmt, 1, 1, kImpactMinDistance, kImpactMaxDistance);
}

// ---- EmitRotatedParticle.

void WeaponEffects::EmitRotatedParticle(engine::ParticleSystem* partSysToRotate, engine::Vec3 direction) {
    if (!partSysToRotate) return;
    partSys.reset(partSysToRotate);
    // 1.
    const int emitted = surface::roundHalfEven(partSysToRotate->emissionRate);
    // Emission happens whether or not the particles are to be flung; the steps below merely
    // redirect what was just emitted.
    partSysToRotate->emit(emitted);
    // 2.
    if (!rotateParticle) return;
    // 3. A read-back that could not hold every live particle would lose the rest on writing back.
    if (partSysToRotate->particleCount() > kParticleBuffer) return;
    numParticlesAlive = partSysToRotate->getParticles(activeParticles);
    engine::Random& random = random_;
    const float startSpeed = partSysToRotate->startSpeed;
    // The newest particles are taken to be last in the buffer. With 10 alive after emitting 4, the
    // loop handles 9, 8, 7 and 6. The test against zero covers a system holding fewer than were
    // asked for: 2 alive and 4 emitted handles 1 and 0.
    for (int i = numParticlesAlive - 1; i > numParticlesAlive - 1 - emitted && i >= 0; --i) {
        // An even chance between the two speed classes. Drawing it in its own statement fixes the
        // order of the two random draws, which C++ leaves open between arguments of one call.
        const bool fast = random.value() <= 0.5f;
        randvel = surface::flingSpeed(startSpeed, fast, random.value());
        // Replaces the particle's velocity outright. The direction is not normalized here, so its
        // length scales the speed; ImpactEffects passes the surface normal.
        activeParticles[static_cast<std::size_t>(i)].velocity = direction * randvel;
    }
    // 4.
    partSysToRotate->setParticles(activeParticles, numParticlesAlive);
}

// ---- BulletMarks.

void WeaponEffects::BulletMarks(const engine::RaycastHit& hit, bool meleeAttack) {
    // The mark's place, facing and parent all come from this hit, so a hit without a collider
    // leaves nothing.
    if (!hit.collider) return;
    engine::SceneObject& hitObject = hit.collider->object();

    // 1.
    const MarkIds* marks = marksFor(surface::rowFor(hitObject.tag()).marks(meleeAttack));
    // Both a surface without marks and an empty list end up as a null id and leave no mark.
    const int* id = marks ? random_.pick(*marks) : nullptr;
    if (!id) return;
    // Stored before the tag and layer test, so it can name a mark that was then refused.
    markObjID = *id;

    // 2.
    if (!surface::takesMark(hitObject.tag(), hitObject.layer())) return;

    // 3. A pool entry that is missing, empty or not a mark leaves no mark.
    KrelObjectPool* pool = KrelObjectPool::instance(world());
    // The pooled object is a holder whose first child is the visible decal. The holder is there to
    // absorb the hit object's scale, so it is spawned unrotated and the decal is turned on its own
    // below.
    engine::SceneObject* holder =
        pool ? pool->SpawnPooledObj(markObjID, hit.point + hit.normal * kSurfaceLift, engine::Quat::identity) : nullptr;
    if (!holder) return;
    engine::SceneObject* decal = holder->child(0);
    FadeOutDecals* fade = decal ? decal->getComponent<FadeOutDecals>() : nullptr;
    if (!fade) {
        // Handed back while it is still unattached, so the entry does not stay in use with nothing
        // to show.
        pool->RecyclePooledObj(markObjID, holder);
        return;
    }
    // Runs before decalScale is read, so whatever scale it leaves is the one the later steps build
    // on.
    fade->InitializeDecal();

    // 4.
    decal->setParent(nullptr, true);
    // Done while the decal has no parent, so that neither this turn nor the scale read next is
    // mixed with the holder's transform, which is about to change.
    decal->transform().setRotation(upAlong(hit.normal));
    // With no parent, the local scale is also the world scale.
    const engine::Vec3 decalScale = decal->transform().localScale();

    // 5.
    engine::Transform& holderTransform = holder->transform();
    holder->setParent(&hitObject, true);
    holderTransform.setLocalScale(engine::Vec3::one);
    // With its axes lined up with the hit object's, the holder can undo an uneven scale axis by
    // axis; at an angle to them the decal would be skewed.
    holderTransform.setRotation(hitObject.transform().rotation());
    const engine::SceneObject* hitParent = hitObject.parent();
    // The scale is worked out from the hit object's own local scale and, where it has one, its
    // parent's; a root object passes no parent scale.
    holderTransform.setLocalScale(surface::holderScale(
        hitObject.transform().localScale(), hitParent == nullptr,
        hitParent ? std::optional(hitParent->transform().localScale()) : std::nullopt));

    // 6.
    decal->setParent(holder, true);
    engine::Transform& decalTransform = decal->transform();
    // Changing parents can alter the local scale, so the one measured while detached is put back.
    // Making up for the hit object's scale is left to the holder.
    decalTransform.setLocalScale(decalScale);

    // 7.
    engine::Random& random = random_;
    int angle = 0;
    if (!meleeAttack) {
        // One draw serves both X and Z, so a mark of equal sides keeps them equal: a scale of 1
        // becomes anything from 0.75 to 1.25. Y points along the normal and is left alone.
        const float r = random.range(-kBulletMarkJitter, kBulletMarkJitter);
        decalTransform.setLocalScale(decalScale + engine::Vec3{r, 0, r});
        angle = random.range(-kBulletMarkAngle, kBulletMarkAngle);
    } else {
        // Melee marks keep their size and turn by a wider range, whole degrees from -70 to 69.
        angle = random.range(-kMeleeMarkAngle, kMeleeMarkAngle);
    }

    // 8. About the normal through the hit point.
    const engine::Quat turn = engine::Quat::angleAxis(static_cast<float>(angle), hit.normal);
    // Turns position and rotation together about the hit point. The lift lies along the normal and
    // is unchanged by the turn; a sideways offset of the decal swings round with it. Multiplying
    // on the left applies the turn in world space.
    decalTransform.setPositionAndRotation(hit.point + turn * (decalTransform.position() - hit.point),
                                          turn * decalTransform.rotation());
}

// ---- BulletTracers.

void WeaponEffects::BulletTracers(engine::Vec3 direction, engine::Vec3 position, float tracerDist,
                                  float tracerDistSwim, bool isPlayer) {
    // A first-person shot's direction is the sum of two unit vectors; distances are along a unit one.
    const engine::Vec3 along = direction.sqrMagnitude() > 0 ? direction.normalized() : engine::Vec3::forward;

    // 1.
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    // The view is learned through the cached weapon. With no weapon or no camera control the shot
    // counts as first person, so the player's own tracer system is used.
    const CameraControl* camera = weapon ? weapon->CameraControlComponent.get() : nullptr;
    const bool thirdPerson = camera && camera->thirdPersonActive;
    tracerParticles = isPlayer && !thirdPerson ? playerTracerParticles : npcTracerParticles;

    // 2.
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    // Tests the player's breath, not the shooter's: while it is held, NPC shots leave bubbles
    // instead of tracers too.
    if (walker && walker->holdingBreath) {
        if (engine::ParticleSystem* bubbles = bubbleParticles.get()) {
            // Bubbles are placed back from the given position and tracers ahead of it. For a shot
            // along +Z from the origin with both distances at 4, that is Z = -4 and Z = 4.
            bubbles->transform().setPositionAndRotation(position - along * tracerDistSwim,
                                                        engine::Quat::lookRotation(along));
            bubbles->emit(surface::roundHalfEven(bubbles->emissionRate));
        }
        // Returns even without a bubble system, so no tracer is drawn while breath is held.
        return;
    }

    // 3.
    engine::ParticleSystem* tracer = tracerParticles.get();
    if (!tracer) return;
    tracer->transform().setPosition(position + along * tracerDist);
    tracer->emit(surface::roundHalfEven(tracer->emissionRate));
    // The tracer is already emitted; when the buffer cannot hold every live particle just the
    // steering below is skipped.
    if (tracer->particleCount() > kParticleBuffer) return;
    numParticlesAlive = tracer->getParticles(activeParticles);
    // Guards the index below, which would be -1 with nothing alive.
    if (numParticlesAlive == 0) return;
    // Steers the last particle alone, taken to be the one just emitted, and leaves earlier tracers
    // on their own course.
    activeParticles[static_cast<std::size_t>(numParticlesAlive - 1)].velocity = along * tracer->startSpeed;
    tracer->setParticles(activeParticles, numParticlesAlive);
}

// ---- ExplosionEffect.

void WeaponEffects::ExplosionEffect(engine::Vec3 position) {
    // One shared object serves every blast, so a second explosion moves the first one's object to
    // the new place.
    explosionObj = explosion;
    engine::SceneObject* blast = explosionObj.get();
    if (!blast) return;
    // Switched on and moved before its children emit, so the particles start at the blast.
    blast->setActive(true);
    blast->transform().setPosition(position);
    for (engine::SceneObject* child : blast->children())
        if (auto* system = child->getComponent<engine::ParticleSystem>())
            system->emit(surface::roundHalfEven(system->emissionRate));
}

}  // namespace game
