// A hit on a body part, scaled and reported, then handed to the character.
#include "game/enemies/location_damage.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/enemies/ai.h"
#include "game/enemies/character_damage.h"
#include "game/enemies/damage_rules.h"
#include "game/missions/gp_manager.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"

namespace game {

void LocationDamage::describe(engine::TypeBuilder<LocationDamage>& type) {
    type.field("AIComponent", &LocationDamage::AIComponent)
        .field("damageMultiplier", &LocationDamage::damageMultiplier)
        .field("damageForce", &LocationDamage::damageForce)
        .field("ShotArea", &LocationDamage::ShotArea)
        .field("sloMoKillChance", &LocationDamage::sloMoKillChance)
        .field("sloMoTime", &LocationDamage::sloMoTime);
}

void LocationDamage::onEnable() {
    // The gameplay manager is looked up when a kill needs it, for the same reason as the character's.
    myTransform = &transform();
    thisRigidBody.reset(object().getComponent<engine::Rigidbody>());
    // Each enabling rearms the head-shot effects, which headShotKill otherwise lets run once.
    headShotState = false;
}

// Resolved anew on each call, so a character whose AI is gone gives null instead of a stale
// pointer. Null also comes back when the AI's object carries no CharacterDamage; ApplyDamage then
// logs the hit and drops it.
CharacterDamage* LocationDamage::character() const {
    const AI* ai = AIComponent.get();
    return ai ? ai->object().getComponent<CharacterDamage>() : nullptr;
}

void LocationDamage::receiveWeaponHit(const WeaponHit& hit) {
    ApplyDamage(hit.damage, hit.attackDir, hit.attackerPos, hit.attacker, hit.isPlayer, hit.isExplosion, hit.bodyForce);
}

// Two paths lead to the character. A hit by anyone but the player passes on with its damage
// unscaled and pushes with the part's own damageForce, ignoring bodyForce. A player's hit goes
// through locatedDamage with the part's multiplier, pushes with bodyForce and continues to the
// kill handling.
void LocationDamage::ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos,
                                 engine::Transform* attacker, bool isPlayer, bool isExplosion, float bodyForce) {
    CharacterDamage* target = character();
    if (!target) {
        engine::log("<color=red>LocationDamage.cs:</color> NPC body part hit without reference to its main AI.cs "
                    "script component, please set reference in inspector.");
        return;
    }
    engine::Rigidbody* part = thisRigidBody.get();
    if (!isPlayer) {
        target->ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion, part, damageForce, ShotArea);
        return;
    }
    const float distance = (transform().position() - attackerPos).magnitude();
    engine::log(engine::formatComposite("Attack registration nn component distanc efrom obj is {0}", distance));
    // Only the hit that kills counts: the corpse's later hits neither replay the kill's effects
    // nor add to the saved statistics.
    const bool wasAlive = !target->isDead();
    target->ApplyDamage(damage_rules::locatedDamage(damage, damageMultiplier, true), attackDir, attackerPos, attacker,
                        true, isExplosion, part, bodyForce, ShotArea);
    if (!wasAlive || !target->isDead()) return;
    headShotKill(distance, isExplosion);
    // Reached for whatever ShotArea the part has, so a "BodyHit" kill is passed on as well as a
    // head shot. Without a manager the kill goes uncounted.
    if (GP_manager* manager = gameplayManager()) manager->SaveTotalHeadShoot(ShotArea);
}

void LocationDamage::headShotKill(float distance, bool isExplosion) {
    // The reach test is written as a negation, so a NaN distance is refused too.
    if (ShotArea != "HeadShot" || headShotState || !(distance < damage_rules::kHeadShotReach) || isExplosion) return;
    engine::log("Headshot condition ever true?");
    krelplayer* player = world().findComponent<krelplayer>();
    // The roll is drawn before the player is tested, so it is used up even when there is none.
    // With a chance of 0.25, a roll of 0.2 starts slow motion and 0.6 does not.
    if (world().random().value() <= sloMoKillChance && player) player->ActivateBulletTime(sloMoTime);
    headShotState = true;
    if (distance < damage_rules::kHeadShotEffectReach) {
        engine::log("A good point to trigger headshot animation");
        if (player) player->OnHeadshotregistry(true);
    }
}

// The side whose AI is enabled does the work: on touching a part whose character's AI is disabled,
// it turns off collision for that one pair of colliders. Two characters with enabled AIs keep
// colliding, and other collider pairs of the same two bodies need a contact of their own.
void LocationDamage::onCollisionEnter(const engine::Collision& collision) {
    const AI* ownAi = AIComponent.get();
    if (!ownAi || !ownAi->enabled() || !collision.object || !collision.collider || !collision.thisCollider) return;
    const LocationDamage* other = collision.object->getComponent<LocationDamage>();
    const AI* otherAi = other ? other->AIComponent.get() : nullptr;
    if (!otherAi || otherAi->enabled()) return;
    if (auto* physics = engine::PhysicsWorld::of(world()))
        physics->ignoreCollision(*collision.thisCollider, *collision.collider, true);
}

// Found by object name and then kept in the handle. While the handle reads empty, a new search is
// made only if PlayerPref::is_apply_chang is set, so callers must accept null.
GP_manager* LocationDamage::gameplayManager() {
    if (!Ob_GPmanaer && PlayerPref::is_apply_chang)
        if (const engine::SceneObject* manager = world().find("GP_Manager")) Ob_GPmanaer.reset(manager->getComponent<GP_manager>());
    return Ob_GPmanaer.get();
}

}  // namespace game
