// The attack loop: pursue, turn to face, and start attacks whose effect lands a moment later.
#include <cmath>

#include "engine/anim/state_machine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_calls.h"
#include "game/enemies/perception.h"
#include "game/state/player_pref.h"

namespace game {

// Leaves target itself set. With the component cleared, CanSeeTarget accepts only the player or
// his lean object as a target, so a dropped character reads as not visible on the next test.
void AI::dropTarget() {
    TargetAIComponent = nullptr;
    timeout = 0;
    heardPlayer = heardTarget = damaged = false;
}

// Awaited by StandWatch and Patrol, which stay suspended until it returns. Each pass checks the
// target, refreshes the aim point and the sight test, then shoots, pursues or gives up, and waits
// before the next pass.
engine::Sequence AI::AttackTarget() {
    bool justWaitedForLoad = false;
    for (;;) {
        // The flag limits this to one wait in a row: entered 0.3 seconds after loading, the loop
        // resumes at about 1.3, and it goes on even if the clock still reads below 1.0.
        if (!justWaitedForLoad && world().clock().timeSinceSceneLoad() < 1.0) {
            justWaitedForLoad = true;
            co_await engine::wait::GameSeconds{1.0};
            continue;
        }
        justWaitedForLoad = false;

        const double now = world().clock().time();
        AI* targetAI = TargetAIComponent.get();
        // A hunter carries on past a dead AI component, because its target is reset to the player
        // below; for the rest a dead or vanished AI ends the attack.
        if (!target || (TargetAIComponent && !huntPlayer && (!targetAI || !targetAI->isAlive()))) {
            dropTarget();
            co_return;
        }
        vocalTauntAndAlert();
        const float d = engine::distance(myTransform->position(), target->transform().position());

        if (huntPlayer) {
            if (!inAttackState() && playerObj) {
                InitializeAnim();
                target = playerObj;
                speedAmt = runSpeed;
                TravelToPoint(playerTransform->position());
            }
        } else {
            if (heardPlayer && (targetIsPlayer() || targetIsLean())) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget();
            }
            if (heardTarget) {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget();
            }
            // Uses the range perceive set before this loop began. Clearing target makes the caller
            // look for a new one, and a hunter never gives up through distance.
            if (d > attackRangeAmt) {
                target = nullptr;
                speedAmt = walkSpeed;
                co_return;
            }
        }

        if (!target) co_return;
        // Must come before the turn and the aim angle below, which both read this point. The lean
        // object's own position is the aim; other targets are raised along their up axis.
        if (pursueTarget && leanObject()) {
            lastVisibleTargetPosition = leanObject()->transform().position();
        } else {
            const engine::Transform& t = target->transform();
            lastVisibleTargetPosition = t.position() + t.up() * targetEyeHeight;
        }

        // May clear target, so the code below aims at the stored position and does not dereference
        // target.
        CanSeeTarget();

        if (targetVisible) {
            // Every pass with sight pushes the deadline forward, so pursuit runs for
            // kPursuitSeconds from the last sighting and not from the first.
            timeout = now + perception::kPursuitSeconds;
            if (d <= shootRange) {
                // Starting a turn stops the one in progress, so a new one waits until turning has
                // dropped.
                if (!turning) startTurn(lastVisibleTargetPosition, 20, 2, true);
                speedAmt = 0;
                SetSpeed(0);
                if (agent) agent->speed = GetSpeed(0);
            } else if (!huntPlayer) {
                SearchTarget();
            }
            InitializeAnim();
            speedAmt = runSpeed;
            const engine::Vec3 eye = myTransform->position() + myTransform->up() * eyeHeight;
            const float angle = perception::aimAngle(myTransform->forward(), eye, lastVisibleTargetPosition);
            // Judges by the distance measured at the top of the pass, while the angle is taken
            // from the refreshed aim point.
            if (perception::mayShoot(d, shootRange, angle, shootAngle, attackFinished)) Shoot();
        } else if (!huntPlayer && attackFinished) {
            // Out of sight, it keeps running to the target's current position until the deadline.
            // Then it forgets the sounds and lowers alertTaunt, so the next encounter can open
            // with an alert clip again.
            if (timeout <= now) {
                heardPlayer = heardTarget = false;
                alertTaunt = false;
                stopMoving();
                target = nullptr;
                co_return;
            }
            InitializeAnim();
            speedAmt = runSpeed;
            SetSpeed(runSpeed);
            SearchTarget();
        }

        // The first InitializeAnim call raises animInit, which shortens this wait to a single
        // frame; later passes use the fixed step.
        if (animInit)
            co_await engine::wait::NextFrame{};
        else
            co_await engine::wait::GameSeconds{perception::kStepSeconds};
    }
}

// Only schedules the effect: attackeffectf runs delayShootTime later, while the animation and the
// halt begin at once. An attack still playing makes the call do nothing.
void AI::Shoot() {
    if (inAttackState()) return;
    invoke(enemy_calls::attackeffectf.operation, delayShootTime);
    engine::log(std::string("aniamton  =  1") + (inAttackState() ? "True" : "False"));
    attackFinished = false;
    // The chosen clip goes into the "Attack" state, so one play call serves both animation
    // systems. The empty check keeps indexBelow from being asked for an index into nothing.
    if (!useMecanim && !attackAnimations.empty()) {
        const auto& chosen = attackAnimations[world().random().indexBelow(attackAnimations.size())];
        ChangeAnimationClip("Attack", chosen.name);
    }
    play("Attack");
    stopMoving();
    if (cancelAttackTaunt && vocalFx) vocalFx->stop();
    attackFinished = true;
    // StandWatch and Patrol hold their own movement until this time passes, and an AI whose view
    // of this one is blocked can notice the attack by it in CanSeeTarget.
    attackTime = world().clock().time() + perception::kAttackWindow;
}

// Runs after a delay, so the object's name and the attack component are checked now and not when
// the shot was scheduled.
void AI::attackeffectf() {
    if (object().name() == "Deadbody") return;
    if (EnemyAttack* attack = NPCAttackComponent.get()) attack->Fire();
}

// Stopping by name first keeps two turns from writing the same rotation in one frame.
void AI::startTurn(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
    stopSequence("RotateTowards");
    startSequence(RotateTowards(position, rotationSpeed, turnTimer, attacking), "RotateTowards");
}

// Halts the agent, then turns about the vertical axis for at most turnTimer seconds. An attacking
// turn re-reads a live target each frame and so follows it; otherwise the heading stays on the
// given position.
engine::Sequence AI::RotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
    const double start = world().clock().time();
    SetSpeed(0);
    if (agent) agent->stop();
    while (world().clock().time() < start + turnTimer) {
        if (cancelRotate) break;
        turning = true;
        AI* targetAI = TargetAIComponent.get();
        if (pursueTarget && leanObject()) {
            position = leanObject()->transform().position();
        } else if (target && attacking && (targetIsPlayer() || (targetAI && targetAI->isAlive()))) {
            const engine::Transform& t = target->transform();
            lastVisibleTargetPosition = t.position() + t.up() * targetEyeHeight;
        } else {
            lastVisibleTargetPosition = position;
        }
        const engine::Vec3 here = myTransform->position();
        const float dx = lastVisibleTargetPosition.x - here.x;
        const float dz = lastVisibleTargetPosition.z - here.z;
        // Only a point straight above or below gives no heading; one on an axis through it does.
        if (dx == 0.0f && dz == 0.0f) break;
        const engine::Quat goal = engine::Quat::lookRotation({dx, 0, dz});
        // Covers a share of the remaining angle each frame, so the turn slows as it closes: at
        // speed 10 and a 0.02 second frame the share is 0.2, and 90 degrees left become 72, then
        // 57.6.
        engine::Quat turned = engine::slerp(myTransform->rotation(), goal, rotationSpeed * world().clock().deltaTime());
        engine::Vec3 euler = turned.eulerAngles();
        euler.x = euler.z = 0;
        myTransform->setRotation(engine::Quat::euler(euler));
        co_await engine::wait::NextFrame{};
    }
    // Both flags drop together, so a cancel ends just this turn and AttackTarget may start
    // another.
    turning = cancelRotate = false;
}

void AI::playVocal(const engine::AudioClipRef& clip, float volume) {
    if (!clip || !vocalFx || !PlayerPref::IsSoundOn) return;
    vocalFx->pitch = world().random().range(0.94f, 1.0f);
    vocalFx->spatialBlend = 1;
    vocalFx->playOneShot(clip, volume);
}

void AI::vocalTauntAndAlert() {
    const double now = world().clock().time();
    // The delay is tested first, so no random value is drawn until it has passed.
    if (!(lastTauntTime + tauntDelay < now && world().random().value() < tauntChance)) return;
    // Taunts are tested before the alert raises alertTaunt, so one call plays at most one clip:
    // the alert first, taunts on later calls. Without alert clips, taunts start right away.
    if ((alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
        playVocal(*world().random().pick(tauntSnds), tauntVol);
        lastTauntTime = now;
    }
    if (!alertTaunt && !alertSnds.empty()) {
        playVocal(*world().random().pick(alertSnds), alertVol);
        lastTauntTime = now;
        alertTaunt = true;
    }
}

}  // namespace game
