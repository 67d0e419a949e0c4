// Moving: travel over the agent, the watch and patrol loops and the search for a lost target.
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_colliders.h"
#include "game/enemies/ai.h"
#include "game/enemies/enemy_calls.h"
#include "game/enemies/enemy_registry.h"
#include "game/enemies/perception.h"
#include "game/player/krel_rigid_body_walker.h"

namespace game {

namespace {
engine::wait::GameSeconds step() { return {perception::kStepSeconds}; }
}  // namespace

// Callers set speedAmt first, since it is read here. The resume undoes the stop left by stopMoving
// or RotateTowards; without it the new destination would not get the agent moving.
void AI::TravelToPoint(engine::Vec3 position) {
    if (!attackFinished || !agent) return;
    agent->setDestination(position);
    agent->resume();
    agent->speed = GetSpeed(speedAmt);
    SetSpeed(speedAmt);
}

// Passes on whether the agent is crossing an off-mesh link, so the same base speed can give
// another agent speed there.
float AI::GetSpeed(float baseVal) const {
    return perception::agentSpeed(baseVal, agent && agent->isOnOffMeshLink());
}

void AI::stopMoving() {
    speedAmt = 0;
    if (agent) agent->stop();
    SetSpeed(0);
}

// The first call sets animInit true and the second sets it false; while animInitialized stays set,
// further calls keep it false. The loops therefore get one single-frame wait and then their normal
// step.
void AI::InitializeAnim() {
    if (!animInit && !animInitialized) {
        animInit = animInitialized = true;
    } else {
        animInit = false;
    }
}

// Built afresh from the group's children on each call, in child order, and empty without a group.
// The pointers are borrowed, so don't keep them across a wait.
std::vector<engine::SceneObject*> AI::waypoints() const {
    std::vector<engine::SceneObject*> out;
    if (const engine::SceneObject* group = waypointGroup.get())
        for (engine::SceneObject* child : group->children()) out.push_back(child);
    return out;
}

// Gives -1 for a waypoint outside the group, and Patrol then does not advance from it.
int AI::waypointIndex(const engine::SceneObject* waypoint) const {
    const std::vector<engine::SceneObject*> route = waypoints();
    for (std::size_t i = 0; i < route.size(); ++i)
        if (route[i] == waypoint) return static_cast<int>(i);
    return -1;
}

// Hands over this step's attackRangeAmt, so perceive must have set it first.
void AI::askRegistryForTarget() {
    if (auto* registry = dynamic_cast<EnemyRegistry*>(NPCRegistryComponent.get()))
        registry->FindClosestTarget(&object(), *this, transform().position(), attackRangeAmt, factionNum);
}

// The preamble both loops share after their own first checks: the range for this step, the
// player's capsule let through once, and the sight test. True when there is something to attack.
bool AI::perceive() {
    const double now = world().clock().time();
    // Has to precede CanSeeTarget, which compares distances against this range; a recent hit can
    // change it through attackedTime.
    attackRangeAmt = perception::perceptionRange(attackRange, now, attackedTime);
    // Tried on each step until the player, his walker and the capsule all exist, then not
    // repeated.
    if (!collisionState && playerObj && playerObj->activeInHierarchy() && FPSWalker && FPSWalker->capsule) {
        if (engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world()))
            for (const auto& c : colliders)
                if (c) physics->ignoreCollision(*c, *FPSWalker->capsule);
        collisionState = true;
    }
    CanSeeTarget();
    // A sound is enough without sight. When nothing is noticed the registry is asked, but the
    // answer is still false, so a target it supplies counts from the next step.
    if ((target && targetVisible) || heardPlayer || heardTarget) return true;
    askRegistryForTarget();
    return false;
}

void AI::playStopIdle() {
    // With Mecanim, idle waits until the attack window is over, so it does not replace an attack
    // still playing.
    if (!useMecanim || (attackFinished && attackTime < world().clock().time())) play("Idle");
}

void AI::standIdle() {
    stopMoving();
    playStopIdle();
}

// Run when far, walk again two seconds after the last spurt; stop beside him.
void AI::followStep(float distanceToPlayer) {
    const double now = world().clock().time();
    // The gap between the two limits keeps the gait from flickering. With pickNextDestDist at 3 it
    // runs beyond 6; at 5 it keeps its speed until two seconds after the last run step, then
    // walks.
    if (distanceToPlayer > 2 * pickNextDestDist) {
        speedAmt = runSpeed;
        lastRunTime = now;
    } else if (lastRunTime + 2 < now) {
        speedAmt = walkSpeed;
    }
    InitializeAnim();
    TravelToPoint(playerTransform->position());
}

// Holds startPosition as its post, or follows the player when told to. An order to move takes
// precedence over following.
engine::Sequence AI::StandWatch() {
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        if (perceive()) co_await AttackTarget();

        // Read after the attack has been awaited, which may have taken many seconds; an earlier
        // reading would compare a stale time with attackTime.
        const double now = world().clock().time();
        const engine::Vec3 position = myTransform->position();
        if (now > attackTime) {
            if (!followPlayer || orderedMove) {
                if (engine::distance(position, startPosition) > pickNextDestDist) {
                    speedAmt = orderedMove ? runSpeed : walkSpeed;
                    InitializeAnim();
                    TravelToPoint(startPosition);
                } else {
                    // At its post: it stands, rather than going after a player it has not noticed.
                    standIdle();
                }
            } else if (playerTransform && playerObj) {
                const float d = engine::distance(position, playerTransform->position());
                if (d <= pickNextDestDist)
                    standIdle();
                else
                    followStep(d);
            }
        }
        if (animInit)
            co_await engine::wait::NextFrame{};
        else
            co_await step();
    }
}

// Walks the group's waypoints until it hands over to StandWatch, which happens when the route is
// missing, finished or just one point long, or when an ordered move arrives.
engine::Sequence AI::Patrol() {
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        const std::vector<engine::SceneObject*> route = waypoints();
        if (!curWayPoint || !waypointGroup) {
            startLoop(StandWatch(), "StandWatch");
            co_return;
        }
        const engine::Vec3 w = curWayPoint->transform().position();
        const engine::Vec3 position = myTransform->position();
        const float d = engine::distance(position, w);
        const int i = waypointIndex(curWayPoint.get());
        const int count = static_cast<int>(route.size());

        const bool atLast = patrolOnce && i == count - 1;
        if ((atLast || count == 1) && d < pickNextDestDist) {
            speedAmt = 0;
            // The last waypoint becomes the post, so StandWatch guards that spot instead of
            // walking back to the old one.
            startPosition = w;
            startLoop(StandWatch(), "StandWatch");
            co_return;
        }
        // The route has at least two points here, because a single one reached has already
        // returned above. An index of -1 is kept out, as it could not be stepped from.
        if (!atLast && d < pickNextDestDist && i >= 0) {
            const perception::WaypointStep next = perception::pickNextWaypoint(i, count, countBackwards);
            countBackwards = next.countBackwards;
            // w still holds the waypoint just reached, so travel to the new one begins on the next
            // step.
            curWayPoint = route[static_cast<std::size_t>(next.index)];
            // A spawned character may run to its first waypoint; once there, it walks the rest of
            // the route.
            if (spawned) walkOnPatrol = true;
        }

        if (perceive()) co_await AttackTarget();

        const double now = world().clock().time();
        if (now > attackTime) {
            // Equal flags mean plain patrol, whether both are off or both on. Past this test
            // exactly one is set: followPlayer leads to the player, orderedMove to startPosition.
            if (orderedMove == followPlayer) {
                speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
                TravelToPoint(w);
            } else if (followPlayer && playerTransform && playerObj) {
                const float dp = engine::distance(myTransform->position(), playerTransform->position());
                if (dp <= pickNextDestDist) {
                    stopMoving();
                    if (useMecanim)
                        playStopIdle();
                    else if (!inAttackState())
                        play("Idle");
                } else {
                    followStep(dp);
                }
            } else if (orderedMove) {
                if (engine::distance(myTransform->position(), startPosition) <= pickNextDestDist) {
                    stopMoving();
                    if (!useMecanim) {
                        play("Idle");
                        engine::log("idle   3");
                    } else {
                        playStopIdle();
                    }
                    startLoop(StandWatch(), "StandWatch");
                    co_return;
                }
                speedAmt = runSpeed;
                TravelToPoint(startPosition);
            }
        }
        co_await step();
    }
}

// Runs to where the target is now, not where it was last seen. A hunter gets no travel from here,
// since AttackTarget already steers it to the player.
void AI::SearchTarget() {
    if (!attackFinished) return;
    AI* targetAI = TargetAIComponent.get();
    if (target && (targetIsPlayer() || targetIsLean() || (targetAI && targetAI->isAlive()))) {
        if (!huntPlayer) {
            speedAmt = runSpeed;
            TravelToPoint(target->transform().position());
        }
        return;
    }
    // With no live target left, a zero deadline makes AttackTarget's next expiry test give up the
    // pursuit.
    timeout = 0;
    damaged = false;
}

}  // namespace game
