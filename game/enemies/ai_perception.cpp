// Perception: the sight test, with the player's hearing and lean handled before the ray.
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_colliders.h"
#include "game/enemies/ai.h"
#include "game/enemies/perception.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace game {

// A quarter of the capsule's height, so 1.8 gives 0.45 above the player's position; without a
// walker or capsule the aim falls on the position itself.
float AI::playerAimHeight() const {
    const krelRigidBodyWalker* walker = FPSWalker.get();
    const engine::CapsuleCollider* capsule = walker ? walker->capsule.get() : nullptr;
    return capsule ? capsule->height * 0.25f : 0.0f;
}

bool AI::targetIsPlayer() const { return target && playerObj && target.get() == playerObj.get(); }

engine::SceneObject* AI::leanObject() const { return FPSWalker ? FPSWalker->leanObj.get() : nullptr; }

bool AI::targetIsLean() const {
    const engine::SceneObject* lean = leanObject();
    return target && lean && target.get() == lean;
}

// Reports through fields, mainly targetVisible, heardPlayer, heardTarget and target. Hearing comes
// first, then the choice between the player's body and his lean object, then range, facing and the
// ray. Early returns leave the fields they don't touch as the previous call set them.
void AI::CanSeeTarget() {
    const double now = world().clock().time();
    if (now < spawnTime + perception::kBlindAfterSpawn) return;

    AI* targetAI = TargetAIComponent.get();
    // Covers a dead or vanished AI and a target switched off in the scene. Both references go
    // together, so no later step pairs an old component with a new target.
    if ((TargetAIComponent && (!targetAI || !targetAI->isAlive())) || (target && !target->activeInHierarchy())) {
        target = nullptr;
        TargetAIComponent = nullptr;
        targetVisible = heardTarget = false;
        return;
    }

    const krelRigidBodyWalker* walker = FPSWalker.get();
    const engine::Vec3 eye = myTransform->position() + upVec * eyeHeight;
    if (perception::fightsPlayer(factionNum, playerAttacked) && walker && walker->capsule && playerObj) {
        const float aimHeight = playerAimHeight();
        const float p = engine::distance(eye, playerTransform->position() + upVec * aimHeight);

        const WeaponBehavior* weapon =
            PlayerWeaponsComponent ? PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get() : nullptr;
        perception::GunfireHearing hearing;
        hearing.heardPlayer = heardPlayer;
        hearing.hunter = huntPlayer;
        hearing.dropTime = walker->dropTime;
        hearing.distance = p;
        hearing.listenRange = listenRange;
        // Tells the hearing rule whether this character is free to turn to the player or is
        // already busy with another one.
        hearing.targetIsPlayerOrNone = !target || targetIsPlayer() || targetIsLean();
        hearing.weaponDrawn = weapon != nullptr;
        hearing.shootStartTime = weapon ? weapon->shootStartTime : -16.0;
        hearing.silentShots = weapon && weapon->silentShots;
        if (perception::hearsGunfire(hearing, now)) {
            // Someone aiming at the lean object keeps it, with no added height since its position
            // is the aim point; otherwise the player's body becomes the target.
            if (targetIsLean()) {
                targetEyeHeight = 0;
                pursueTarget = true;
            } else {
                target = playerObj;
                targetEyeHeight = aimHeight;
            }
            heardPlayer = true;
            timeout = now + perception::kPursuitSeconds;
            // Skips the ray, so targetVisible keeps its earlier value and callers must look at
            // heardPlayer.
            return;
        }
        // A hunter takes the player as target on every call that gets here, even without having
        // heard him.
        if (huntPlayer) {
            target = playerObj;
            targetEyeHeight = aimHeight;
        }
        if (p < attackRangeAmt) {
            const bool leaning = std::fabs(walker->leanAmt) > perception::kLeanAmount;
            // Aim moves to the lean object only when a leaning player is beyond kLeanNear and has
            // just hurt this character or been heard. It moves back once he is closer or
            // straightens up.
            if (p > perception::kLeanNear && leaning && targetIsPlayer() &&
                (now < attackedTime + perception::kHurtSeconds || heardPlayer) && leanObject()) {
                target = leanObject();
                targetEyeHeight = 0;
            } else if ((p < perception::kLeanNear || !leaning) && targetIsLean()) {
                target = playerObj;
                targetEyeHeight = aimHeight;
            }
        }
    }

    const bool onPlayer = targetIsPlayer() || targetIsLean();
    // Past this point target is not null: it is the player, his lean object or a living AI.
    if (!onPlayer && !(target && targetAI && targetAI->isAlive())) {
        targetVisible = false;
        return;
    }

    const engine::Transform& aim = target->transform();
    targetPos = aim.position() + aim.up() * targetEyeHeight;
    const engine::Vec3 toAim = targetPos - eye;
    targetDistance = toAim.magnitude();
    // Eye and aim point can coincide; a zero direction avoids dividing by zero.
    targetDirection = targetDistance > 1e-5f ? toAim / targetDistance : engine::Vec3{};
    // Exactly at the range still counts as in range.
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        targetVisible = false;
        return;
    }

    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    // The ray ends at the aim point, so things behind the target cannot block it. With no physics
    // world the list is empty and nothing blocks the view.
    hits = physics ? physics->raycastAll(eye, targetDirection, targetDistance, searchMask) : std::vector<engine::RaycastHit>{};
    sightBlocked = false;

    perception::BackCheck back;
    back.hunter = huntPlayer;
    back.timeout = timeout;
    back.attackedTime = attackedTime;
    back.targetIsPlayer = targetIsPlayer();
    back.heardPlayer = heardPlayer;
    back.playerSprinting = walker && walker->sprintActive;
    back.toTarget = targetDirection;
    back.forward = myTransform->forward();
    // Overrides a clear ray: a player judged to be behind is not seen, whatever the hits say.
    if (perception::playerBehind(back, now)) {
        sightBlocked = playerIsBehind = true;
        targetVisible = false;
        return;
    }
    playerIsBehind = false;

    const bool playerBodyHidden = factionNum == 1 && !playerAttacked;
    const engine::Collider* capsule = walker ? walker->capsule.get() : nullptr;
    const engine::Collider* leanCollider = walker ? walker->leanCol.get() : nullptr;
    bool blocked = false;
    // The first hit classed as blocking or as target settles the matter and other hits are passed
    // over, so the result depends on hits coming nearest first.
    for (const engine::RaycastHit& hit : hits) {
        if (!hit.object) continue;
        const bool partOfTarget = hit.object == target.get() || hit.object->isChildOf(*target);
        const bool partOfSelf = hit.object == &object() || hit.object->isChildOf(object());
        const bool playerBody = hit.collider && (hit.collider == capsule || hit.collider == leanCollider);
        const perception::SightHit kind =
            perception::classifySightHit(partOfTarget, partOfSelf, playerBody, playerBodyHidden);
        if (kind == perception::SightHit::Blocks) {
            blocked = true;
            break;
        }
        if (kind == perception::SightHit::Target) break;
    }

    // No blocker is enough; the ray need not have struck the target. pursueTarget then tells
    // AttackTarget and RotateTowards whether to aim at the lean object.
    if (!blocked) {
        targetVisible = true;
        pursueTarget = targetIsLean();
        return;
    }
    // A hidden AI still inside its attack window gives itself away within listenRange. That sets
    // heardTarget and renews the deadline, but not visibility.
    if (targetAI && !huntPlayer && targetAI->attackTime > now &&
        engine::distance(myTransform->position(), target->transform().position()) < listenRange) {
        heardTarget = true;
        timeout = now + perception::kPursuitSeconds;
    }
    targetVisible = false;
}

}  // namespace game
