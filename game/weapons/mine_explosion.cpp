/*
 * Runs a mine made of two objects that both carry this component: the body, which explodes, and a
 * child with isRadiusCollider set, whose sphere senses targets. Either onTriggerEnter() on the
 * child or ApplyDamage() on the body sets detonated, switches the sphere off and starts the
 * Detonation() sequence on the body. That sequence shows the blast, gathers targets, damages each
 * victim, pushes the bodies and finally destroys the mine. The triggered flag chooses where the
 * delay falls: before the blast when something stepped in, between blast and damage when the mine
 * was hit.
 */
#include "game/weapons/mine_explosion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/call_name.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/kits/minimap.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"
#include "game/weapons/free_attached.h"
#include "game/weapons/play_audio_at_pos.h"
#include "game/weapons/weapon_calls.h"
#include "game/weapons/weapon_effects.h"

namespace game {

namespace {
constexpr float kSearchReach = 1.5f;     // targets are searched this many trigger radii out
constexpr float kGroundProbe = 2;        // how far below itself a mine looks for the ground
constexpr float kGoneAfterEffect = 0.2f;  // the body goes this long after its blast shows
constexpr float kIconLinger = 1;
constexpr int kPlayerLayer = 11;
constexpr int kCharacterLayer = 13;
}  // namespace

void MineExplosion::describe(engine::TypeBuilder<MineExplosion>& type) {
    type.field("explosionDamage", &MineExplosion::explosionDamage)
        .field("damageDelay", &MineExplosion::damageDelay)
        .field("blastForce", &MineExplosion::blastForce)
        .field("explosionFX", &MineExplosion::explosionFX)
        .field("beepFx", &MineExplosion::beepFx)
        .field("radius", &MineExplosion::radius)
        .field("isRadiusCollider", &MineExplosion::isRadiusCollider)
        .field("blastMask", &MineExplosion::blastMask)
        .field("initPosMask", &MineExplosion::initPosMask)
        .field("triggered", &MineExplosion::triggered)
        .field("detonated", &MineExplosion::detonated)
        .field("audioPlayed", &MineExplosion::audioPlayed)
        .field("MMIcon", &MineExplosion::MMIcon)
        .operation("ApplyDamage", &MineExplosion::ApplyDamage)
        .operation("AlignToGround", &MineExplosion::AlignToGround)
        .operation("Detonate", &MineExplosion::Detonate);
}

// Called on the trigger child to reach the mine it belongs to; null when the parent has no such
// component.
MineExplosion* MineExplosion::body() const {
    const engine::SceneObject* parent = object().parent();
    return parent ? parent->getComponent<MineExplosion>() : nullptr;
}

engine::SphereCollider* MineExplosion::triggerSphere() const {
    for (engine::SceneObject* child : object().children())
        if (const auto* mine = child->getComponent<MineExplosion>(); mine && mine->isRadiusCollider)
            return child->getComponent<engine::SphereCollider>();
    return nullptr;
}

// 1. Start.
void MineExplosion::onStart() {
    // The trigger child needs no setup; the body reads the sphere and aligns itself to the ground.
    if (isRadiusCollider) return;
    if (const krelplayer* player = world().findComponent<krelplayer>(true))
        WeaponEffectsComponent.reset(dynamic_cast<WeaponEffects*>(player->WeaponEffectsComponent.get()));
    if (const engine::SphereCollider* sphere = triggerSphere()) {
        const engine::Vec3 s = sphere->transform().lossyScale();
        // The largest axis scale gives the world radius: a sphere of 2 under scale (1, -3, 2)
        // yields 6. Without a trigger sphere the configured radius stays.
        radius = sphere->radius * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
    }
    AlignToGround();
}

void MineExplosion::AlignToGround() {
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    if (!physics) return;
    // Looks along the mine's own down direction, so a mine placed on a slope or wall finds the
    // surface beneath it. With no hit the pose is left as it was.
    const auto ground = physics->raycast(transform().position(), -transform().up(), kGroundProbe, initPosMask,
                                         engine::QueryTriggers::Ignore);
    if (!ground) return;
    hit = *ground;
    // The turn from the current up to the surface normal is applied on top of the present
    // rotation, so the mine tilts onto the surface without its facing being reset.
    transform().setRotation(engine::Quat::fromToRotation(transform().up(), ground->normal) * transform().rotation());
    transform().setPosition(ground->point);
}

// 2. The trigger child.
void MineExplosion::onTriggerEnter(engine::Collider& other) {
    if (!isRadiusCollider || other.isTrigger) return;
    const int layer = other.object().layer();
    // Players and characters set the mine off by layer; anything else needs a rigidbody, so static
    // scenery does not.
    if (layer != kPlayerLayer && layer != kCharacterLayer && !other.attachedRigidbody()) return;
    MineExplosion* mine = body();
    // Both flags are checked because a hit on the body sets only the body's flag.
    if (detonated || !mine || mine->detonated) return;
    detonated = true;
    // Must be set before Detonate(), since the sequence reads it to choose the beep and the delay
    // before the blast.
    mine->triggered = true;
    mine->detonated = true;
    disableTrigger();
    mine->Detonate();
}

// 3. A hit sets the mine off at once, whatever its damage.
void MineExplosion::ApplyDamage(float /*damage*/) {
    // triggered stays false on this path, so the blast shows at once and damageDelay passes before
    // the damage. Setting detonated first makes further hits do nothing.
    if (isRadiusCollider || detonated) return;
    detonated = true;
    disableTrigger();
    Detonate();
}

void MineExplosion::disableTrigger() {
    // Works from either object: the child goes up to its body, which then looks the sphere up
    // among its children.
    MineExplosion* mine = isRadiusCollider ? body() : this;
    if (engine::SphereCollider* sphere = mine ? mine->triggerSphere() : nullptr) sphere->setEnabled(false);
}

// Does not test detonated itself; callers set it first so that only one sequence runs.
void MineExplosion::Detonate() { startSequence(Detonation(), "Detonation"); }

// 4. The detonation and 5. the removal. The blast always comes before the mine goes, and what
// rides on the mine goes back to the pool first.
engine::Sequence MineExplosion::Detonation() {
    if (triggered) {
        playAt(beepFx);
        co_await engine::wait::GameSeconds{damageDelay};
    }
    // Taken after the trigger delay, so the removal time counts from the visible blast.
    const double effectTime = world().clock().time();
    explode();
    if (!triggered) co_await engine::wait::GameSeconds{damageDelay};
    const std::vector<blast::Target> targets = findTargets();
    // Damage goes once to each victim, while the push below gets the full target list.
    for (const blast::Target& target : blast::onePerVictim(targets)) hitTarget(target);
    blast::pushBodies(targets, transform().position(), radius, blastForce);
    // Stays enabled until here because the line-of-sight test in findTargets() has to hit a
    // collider on this object.
    if (auto* box = object().getComponent<engine::BoxCollider>()) box->setEnabled(false);
    const double goneAt = effectTime + kGoneAfterEffect;
    // Waits only for what is left of the 0.2 seconds. A hit mine with damageDelay 0.05 waits about
    // 0.15 more; with 0.5 it goes without a further wait.
    if (world().clock().time() < goneAt) co_await engine::wait::GameSeconds{goneAt - world().clock().time()};
    freeAttachedMarksAndArrows(object());
    world().destroy(object());
}

void MineExplosion::explode() {
    const engine::Vec3 centre = transform().position();
    if (WeaponEffects* effects = WeaponEffectsComponent.get()) effects->ExplosionEffect(centre);
    if (PlayerPref::is_apply_chang)
        if (engine::MinimapMarker* icon = MMIcon.get()) {
            icon->destroyItem(true);
            world().destroy(icon->object(), kIconLinger);
        }
    // Only the meshes are hidden; the object must live on for the rest of the sequence.
    for (engine::MeshRenderer* mesh : object().getComponentsInChildren<engine::MeshRenderer>(true)) mesh->setEnabled(false);
    playAt(explosionFX);
    audioPlayed = true;
}

void MineExplosion::playAt(const engine::AudioClipRef& clip) const {
    if (!PlayerPref::IsSoundOn) return;
    const float scale = world().clock().timeScale();
    // The beep keeps pitch 1. Other clips vary and follow the time scale: 0.75 to 1 at normal
    // speed, 0.375 to 0.5 at half speed.
    const float pitch = clip == beepFx ? 1.0f : engine::globalRandom().range(0.75f * scale, scale);
    PlayAudioAtPos::PlayClipAt(world(), clip, transform().position(), 1, 1, pitch);
}

std::vector<blast::Target> MineExplosion::findTargets() const {
    std::vector<blast::Target> targets;
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    if (!physics) return targets;
    const engine::Vec3 centre = transform().position();
    for (engine::Collider* collider :
         physics->overlapSphere(centre, kSearchReach * radius, blastMask, engine::QueryTriggers::Ignore)) {
        engine::SceneObject& target = collider->object();
        // Skips the mine's own colliders and whatever is attached to it.
        if (&target == &object() || target.isChildOf(object())) continue;
        // Line of sight: from the target, the first thing on the way is the mine itself.
        const auto seen = physics->linecast(target.transform().position(), centre, blastMask, engine::QueryTriggers::Ignore);
        // blastMask must therefore include the mine's own layer, or no target passes. A wall in
        // the mask between the two shields the target.
        if (!seen || seen->object != &object()) continue;
        targets.push_back({collider, &target, blast::victimOf(target), explosionDamage});
    }
    return targets;
}

void MineExplosion::hitTarget(const blast::Target& target) {
    WeaponHit delivery;
    delivery.damage = explosionDamage;
    delivery.attackerPos = transform().position();
    delivery.attacker = nullptr;
    delivery.isPlayer = false;
    delivery.isExplosion = true;
    delivery.bodyForce = 0;
    // The layer of the collider's object picks the delivery; other layers take no damage but
    // remain in the list given to pushBodies().
    switch (target.object->layer()) {
    case kCharacterLayer:
        blast::hitCharacter(*target.object, delivery);
        break;
    case kPlayerLayer:
        // The player component is looked up on the victim, as the collider struck may sit on
        // another object.
        if (krelplayer* player = target.victim ? target.victim->getComponent<krelplayer>() : nullptr)
            player->ApplyDamage(explosionDamage, nullptr, false);
        break;
    case 0: {
        static constexpr HitRow props[] = {HitRow::BreakableObject, HitRow::ExplosiveObject, HitRow::MineExplosion,
                                           HitRow::AppleFall};
        blast::deliverFirst(*target.object, props, delivery);
        break;
    }
    default:
        break;
    }
}

}  // namespace game
