/*
 * Takes an explosive prop from its last hit point to its removal. ApplyDamage starts the Detonate
 * sequence, which waits, calls explode, polls until the sound is over and calls remove. explode
 * collects its targets first, then damages one per victim and pushes all their bodies. Another
 * ExplosiveObject in reach gets the damage through its own ApplyDamage and waits its own delay,
 * which is how props go off in a chain. `detonated` bars a second run until ResetExplosiveObject
 * clears it.
 */
#include "game/weapons/explosive_object.h"

#include "engine/audio/audio_source.h"
#include "engine/core/call_name.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/enemies/enemy_calls.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"
#include "game/weapons/free_attached.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/play_audio_at_pos.h"
#include "game/weapons/weapon_calls.h"
#include "game/weapons/weapon_effects.h"

namespace game {

namespace {
// Game seconds between looks at the sound, so removal can trail its end by about this much.
constexpr float kRemovalCheckInterval = 0.2f;
// Closer than this, the direction is taken as zero instead of dividing by a distance near zero.
constexpr float kSameSpot = 0.00001f;
}  // namespace

void ExplosiveObject::describe(engine::TypeBuilder<ExplosiveObject>& type) {
    type.field("hitPoints", &ExplosiveObject::hitPoints)
        .field("initialHitPoints", &ExplosiveObject::initialHitPoints)
        .field("explosionDamage", &ExplosiveObject::explosionDamage)
        .field("damageDelay", &ExplosiveObject::damageDelay)
        .field("blastForce", &ExplosiveObject::blastForce)
        .field("radius", &ExplosiveObject::radius)
        .field("blastMask", &ExplosiveObject::blastMask)
        .field("objectPoolIndex", &ExplosiveObject::objectPoolIndex)
        .field("detonated", &ExplosiveObject::detonated)
        .field("audioPlayed", &ExplosiveObject::audioPlayed)
        .field("explosionFX", &ExplosiveObject::explosionFX)
        .field("explosionVolume", &ExplosiveObject::explosionVolume)
        .operation("ApplyDamage", &ExplosiveObject::ApplyDamage)
        .operation("ExplosionBarral", &ExplosiveObject::ExplosionBarral)
        .operation("ResetExplosiveObject", &ExplosiveObject::ResetExplosiveObject);
}

// 1. Start.
void ExplosiveObject::onStart() {
    findEffects();
    // The points held at start are what a reset restores, so a value set in initialHitPoints
    // beforehand is overwritten.
    initialHitPoints = hitPoints;
    myTransform = &transform();
}

// The effects component sits on the player's weapon holder, which may start after this prop.
void ExplosiveObject::findEffects() {
    // explode calls this again, so a miss at start is not final.
    if (WeaponEffectsComponent) return;
    if (const krelplayer* player = world().findComponent<krelplayer>(true))
        WeaponEffectsComponent.reset(dynamic_cast<WeaponEffects*>(player->WeaponEffectsComponent.get()));
}

// 2. Damage.
void ExplosiveObject::ApplyDamage(float damage) {
    // ExplosionBarral takes 200, so a prop with the default 100 points drops to -100 and goes off
    // in one call.
    hitPoints -= damage;
    if (detonated || hitPoints > 0) return;
    // Set before the wait, so a chain that comes back to this prop finds it going already.
    detonated = true;
    startSequence(Detonate(), "Detonate");
}

// 3. The detonation, then 4. the removal check.
engine::Sequence ExplosiveObject::Detonate() {
    // With the default 0.2 seconds, the blast happens outside the ApplyDamage call that set it
    // off, so a neighbour finishes its own round of hits first.
    co_await engine::wait::GameSeconds{damageDelay};
    // Sets audioPlayed, without which soundOver stays false and the loop below would not end.
    explode();
    while (!soundOver()) co_await engine::wait::GameSeconds{kRemovalCheckInterval};
    remove();
}

void ExplosiveObject::explode() {
    // Covers a prop that blows up before onStart has set the pointer.
    if (!myTransform) myTransform = &transform();
    const engine::Vec3 centre = myTransform->position();
    // 3.2 The effect, the hidden prop, the sound.
    findEffects();
    if (WeaponEffects* effects = WeaponEffectsComponent.get()) effects->ExplosionEffect(centre);
    // The prop is only hidden, since the sequence still has to wait for the sound and remove it.
    showMesh(false);
    if (PlayerPref::IsSoundOn) {
        const float scale = world().clock().timeScale();
        // The pitch follows the time scale: at half speed it falls between 0.375 and 0.5.
        const float pitch = engine::globalRandom().range(0.75f * scale, scale);
        aSource.reset(PlayAudioAtPos::PlayClipAt(world(), explosionFX, centre, explosionVolume, 1, pitch));
    }
    // Set with the sound off too; aSource is then empty and soundOver is true at the first check.
    audioPlayed = true;

    // 3.3 What it reaches: damage, then the push.
    const std::vector<blast::Target> targets = findTargets();
    // The list is complete before the first hit lands, so what a hit does to one target cannot
    // hide or uncover another.
    for (const blast::Target& target : blast::onePerVictim(targets)) hitTarget(target);
    blast::pushBodies(targets, centre, radius, blastForce);
    // An unpooled prop must not block anything while it waits, hidden, for its sound. A pooled one
    // keeps its colliders enabled, because ResetExplosiveObject does not turn them back on.
    if (objectPoolIndex == 0)
        for (engine::Collider* own : object().getComponents<engine::Collider>()) own->setEnabled(false);
}

std::vector<blast::Target> ExplosiveObject::findTargets() const {
    std::vector<blast::Target> targets;
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    if (!physics) return targets;
    const engine::Vec3 centre = myTransform->position();
    for (engine::Collider* collider : physics->overlapSphere(centre, radius, blastMask, engine::QueryTriggers::Ignore)) {
        engine::SceneObject& target = collider->object();
        // The prop and its own children are not targets.
        if (&target == &object() || target.isChildOf(object())) continue;
        const engine::Vec3 toTarget = target.transform().position() - centre;
        const float distance = toTarget.magnitude();
        const engine::Vec3 d = distance < kSameSpot ? engine::Vec3::zero : toTarget / distance;
        // Line of sight: the first thing the ray meets is the target itself (trigger volumes are
        // no cover).
        const auto seen = physics->raycast(centre, d, 2 * radius, engine::kAllLayers, engine::QueryTriggers::Ignore);
        // The sphere can touch a collider whose object's origin, where the ray aims, lies beyond
        // the radius; the doubled ray length allows for that.
        if (!seen || seen->object != &target) continue;
        // A character is as far as it stands, whichever of its parts the blast sees.
        engine::SceneObject* victim = blast::victimOf(target);
        const float reach = victim ? engine::distance(centre, victim->transform().position()) : distance;
        const float amount = blast::falloffDamage(explosionDamage, reach, radius);
        // With the default 200 damage and radius 7, this drops whatever stands beyond about 6.965,
        // from the push as well as the damage.
        if (amount < 1) continue;
        targets.push_back({collider, &target, victim, amount});
    }
    return targets;
}

void ExplosiveObject::hitTarget(const blast::Target& target) {
    hitCollider.reset(target.collider);
    hitRigidbody.reset(target.object->getComponent<engine::Rigidbody>());
    explosionDamageAmt = target.damage;
    WeaponHit delivery;
    delivery.damage = explosionDamageAmt;
    delivery.attackerPos = myTransform->position();
    delivery.attacker = myTransform;
    delivery.isPlayer = false;
    delivery.isExplosion = true;
    // The hit carries no push of its own, as pushBodies moves the bodies afterwards.
    delivery.bodyForce = 0;

    // The layer picks how the hit is delivered. A target on a layer not listed takes no damage but
    // is still pushed.
    switch (target.object->layer()) {
    case 0: {
        static constexpr HitRow props[] = {HitRow::BreakableObject, HitRow::AppleFall, HitRow::ExplosiveObject,
                                           HitRow::MineExplosion};
        // Only the first row the prop answers gets the hit, so a prop with several receivers is
        // damaged once.
        blast::deliverFirst(*target.object, props, delivery);
        break;
    }
    case 11:
        // The blast strips the player's armour; it deals the player no damage.
        PlayerPref::IsPickArmor = false;
        break;
    case 13:
        if (target.victim) engine::callOn(target.victim, enemy_calls::SetRagdollAnimation);
        blast::hitCharacter(*target.object, delivery);
        break;
    default:
        break;
    }
}

void ExplosiveObject::showMesh(bool shown) {
    for (engine::MeshRenderer* mesh : object().getComponentsInChildren<engine::MeshRenderer>(true)) mesh->setEnabled(shown);
}

bool ExplosiveObject::soundOver() const {
    const engine::AudioSource* source = aSource.get();
    // A source that has gone, fallen silent or moved on to another clip no longer plays this
    // blast, so each case counts as over.
    return audioPlayed && (!source || !source->isPlaying() || source->clip != explosionFX);
}

void ExplosiveObject::remove() {
    // Marks and arrows go back first, pooled or not, so none rides inside a parked copy.
    freeAttachedMarksAndArrows(object());
    if (objectPoolIndex == 0) {
        world().destroy(object());
        return;
    }
    // Must come before the pool takes the copy, so that its next use begins visible, with full hit
    // points and able to detonate.
    ResetExplosiveObject();
    if (KrelObjectPool* pool = KrelObjectPool::instance(world())) pool->RecyclePooledObj(objectPoolIndex, &object());
}

void ExplosiveObject::ResetExplosiveObject() {
    detonated = false;
    audioPlayed = false;
    hitPoints = initialHitPoints;
    aSource.reset();
    showMesh(true);
}

}  // namespace game
