// Start-up: the type table, enable and start, and SpawnNPC, which chooses the NPC's mode.
#include "game/enemies/ai.h"

#include "engine/anim/state_machine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/enemies/character_damage.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_calls.h"
#include "game/enemies/enemy_registry.h"
#include "game/enemies/spawner.h"
#include "game/enemies/perception.h"
#include "game/player/camera_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/weapons/player_weapons.h"

namespace game {

namespace calls = enemy_calls;

// Binds each listed name to a member by pointer, so renaming a member is harmless but changing a
// string changes what callers and saved data must use. Run-time values stand here beside the
// configuration, and onEnable overwrites two of them: attackedTime goes back to -16 and
// attackRangeAmt is copied from attackRange.
void AI::describe(engine::TypeBuilder<AI>& t) {
    t.field("useMecanim", &AI::useMecanim)
        .field("objectWithAnims", &AI::objectWithAnims)
        .field("randomSpawnChance", &AI::randomSpawnChance)
        .field("runSpeed", &AI::runSpeed)
        .field("walkSpeed", &AI::walkSpeed)
        .field("idleYaw", &AI::idleYaw)
        .field("movingYaw", &AI::movingYaw)
        .field("factionNum", &AI::factionNum)
        .field("ignoreFriendlyFire", &AI::ignoreFriendlyFire)
        .field("huntPlayer", &AI::huntPlayer)
        .field("patrolOnce", &AI::patrolOnce)
        .field("walkOnPatrol", &AI::walkOnPatrol)
        .field("waypointGroup", &AI::waypointGroup)
        .field("firstWaypoint", &AI::firstWaypoint)
        .field("standWatch", &AI::standWatch)
        .field("followPlayer", &AI::followPlayer)
        .field("followOnUse", &AI::followOnUse)
        .field("pickNextDestDist", &AI::pickNextDestDist)
        .field("vocalVol", &AI::vocalVol)
        .field("stayFx1", &AI::stayFx1)
        .field("stayFx2", &AI::stayFx2)
        .field("followFx1", &AI::followFx1)
        .field("followFx2", &AI::followFx2)
        .field("moveToFx1", &AI::moveToFx1)
        .field("moveToFx2", &AI::moveToFx2)
        .field("jokeFx", &AI::jokeFx)
        .field("jokeFx2", &AI::jokeFx2)
        .field("jokeActivate", &AI::jokeActivate)
        .field("tauntSnds", &AI::tauntSnds)
        .field("cancelAttackTaunt", &AI::cancelAttackTaunt)
        .field("tauntDelay", &AI::tauntDelay)
        .field("tauntChance", &AI::tauntChance)
        .field("tauntVol", &AI::tauntVol)
        .field("alertSnds", &AI::alertSnds)
        .field("alertVol", &AI::alertVol)
        .field("footSteps", &AI::footSteps)
        .field("footStepVol", &AI::footStepVol)
        .field("walkStepTime", &AI::walkStepTime)
        .field("runStepTime", &AI::runStepTime)
        .field("shootRange", &AI::shootRange)
        .field("attackRange", &AI::attackRange)
        .field("listenRange", &AI::listenRange)
        .field("sneakRangeMod", &AI::sneakRangeMod)
        .field("shootAngle", &AI::shootAngle)
        .field("delayShootTime", &AI::delayShootTime)
        .field("eyeHeight", &AI::eyeHeight)
        .field("attackAnimations", &AI::attackAnimations)
        .field("spawned", &AI::spawned)
        .field("targetVisible", &AI::targetVisible)
        .field("targetEyeHeight", &AI::targetEyeHeight)
        .field("playerIsBehind", &AI::playerIsBehind)
        .field("heardPlayer", &AI::heardPlayer)
        .field("heardTarget", &AI::heardTarget)
        .field("playerAttacked", &AI::playerAttacked)
        .field("damaged", &AI::damaged)
        .field("attackedTime", &AI::attackedTime)
        .field("attackRangeAmt", &AI::attackRangeAmt)
        .field("attackTime", &AI::attackTime)
        .field("attackFinished", &AI::attackFinished)
        .field("speedAmt", &AI::speedAmt)
        .field("stepInterval", &AI::stepInterval)
        .field("orderedMove", &AI::orderedMove)
        .field("leadPlayer", &AI::leadPlayer)
        .field("followed", &AI::followed)
        .operation(calls::SpawnNPC, &AI::SpawnNPC)
        .operation(calls::DoActivateTrigger, &AI::DoActivateTrigger)
        .operation(calls::ChangeFaction, &AI::ChangeFaction)
        .operation(calls::CommandNPC, &AI::CommandNPC)
        .operation(calls::Shoot, &AI::Shoot)
        .operation(calls::attackeffectf, &AI::attackeffectf);
}

// Resets the state of one enable, then gathers what SpawnNPC needs before calling it. When spawned
// is already set no behaviour loop starts here, and the character waits for a separate SpawnNPC
// call.
void AI::onEnable() {
    myTransform = &transform();
    upVec = engine::Vec3::up;
    // The place held at enable becomes the post that SpawnNPC sends a watching character to, so
    // enabling it somewhere else moves the post.
    startPosition = myTransform->position();
    timeout = 0;
    attackedTime = -16;
    // Two clip lengths before zero: a 3 s clip gives -6. Without a jokeFx the field keeps its
    // earlier value.
    if (jokeFx) jokePlaying = -2.0 * jokeFx->length();
    collisionState = false;

    buildAudioSources();

    searchMask = engine::layerBit(0) | engine::layerBit(10) | engine::layerBit(11) | engine::layerBit(13) |
                 engine::layerBit(20);
    // Must come before the animator lookup below. SpawnNPC also compares this reference with the
    // character's own object to decide whether the yaw loop runs.
    if (!objectWithAnims) objectWithAnims = &object();
    AnimatorComponent = objectWithAnims->getComponent<engine::StateMachine>();
    // Each clip name starts out mapped to itself, and ChangeAnimationClip later changes the value
    // but not the key. With useMecanim the map stays empty, so that method then rejects every
    // name.
    clipMapping.clear();
    if (!useMecanim && AnimatorComponent)
        for (const std::string& name : AnimatorComponent->clipNames()) clipMapping.emplace(name, name);

    findReferences();
    // Copied before SpawnNPC runs, because a hunter's attackRange is replaced there and
    // attackRangeAmt is to hold the value from before.
    attackRangeAmt = attackRange;
    play("Idle");

    if (!spawned) {
        // Clears sequences under any name, turns included, while SpawnNPC by itself stops just the
        // five named loops.
        stopAllSequences();
        SpawnNPC();
    }
}

// Footsteps and voice get separate sources, so the volume and pitch that footstepLoop sets for a
// step leave speech alone. The settings are written again at each enable, which picks up changed
// volumes.
void AI::buildAudioSources() {
    const auto positional = [this](engine::Ref<engine::AudioSource>& slot, float volume) {
        // A source kept from an earlier enable is reused; otherwise each enable would add two more
        // to the object.
        if (!slot) slot = &object().addComponent<engine::AudioSource>();
        engine::AudioSource& s = *slot;
        s.volume = volume;
        s.spatialBlend = 1;
        s.pitch = 1;
        s.dopplerLevel = 0;
        s.maxDistance = 10;
        s.rolloff = engine::AudioRolloff::Linear;
        s.playOnAwake = false;
    };
    positional(footstepsFx, footStepVol);
    positional(vocalFx, vocalVol);
}

// Reaches the player through the main camera's CameraControl. It may run twice, at enable and
// again from onStart, so each step has to bear repeating. With no camera or control, playerObj
// keeps what it had and the rest is still looked up.
void AI::findReferences() {
    if (const engine::Camera* camera = engine::Camera::main(world()))
        if (const auto* control = camera->object().getComponent<CameraControl>()) {
            playerObj = control->playerObj;
            if (engine::SceneObject* weapons = control->weaponObj.get())
                PlayerWeaponsComponent = weapons->getComponentInChildren<PlayerWeapons>(true);
        }
    // Derived from playerObj on each call, so the two are null together afterwards. SpawnNPC tests
    // playerObj alone before using playerTransform, so code that assigns one must assign the
    // other.
    playerTransform = playerObj ? &playerObj->transform() : nullptr;
    FPSWalker = playerObj ? playerObj->getComponent<krelRigidBodyWalker>() : nullptr;
    NPCAttackComponent = object().getComponent<EnemyAttack>();
    CharacterDamageComponent = object().getComponent<CharacterDamage>();
    agent = object().getComponent<engine::NavAgent>();
    if (agent) {
        agent->speed = runSpeed;
        agent->acceleration = 60;
    }
    // Emptied first, or a second call would list each collider twice.
    colliders.clear();
    for (engine::Collider* c : object().getComponentsInChildren<engine::Collider>(true)) colliders.emplace_back(c);
}

void AI::onStart() {
    // The draw comes before registering, so a character removed here never enters the registry.
    if (randomSpawnChance < world().random().value()) {
        world().destroy(object());
        return;
    }
    NPCMgrObj = world().find("NPC Manager");
    // A scene without the manager object, or a manager without a registry, leaves this null and
    // the character runs unregistered.
    EnemyRegistry* registry = NPCMgrObj ? NPCMgrObj->getComponent<EnemyRegistry>() : nullptr;
    NPCRegistryComponent = registry;
    if (registry) registry->RegisterNPC(this);
    // A second try for a player that could not be found at enable. It fills in references only and
    // gives a hunter no target.
    if (!playerObj) findReferences();
}

// Does nothing for a character without a spawner. The reference is kept, so a second call reaches
// the spawner again.
void AI::LeaveSpawner() {
    if (Spawner* spawner = NPCSpawnerComponent.get()) spawner->UnregisterSpawnedNPC(this);
}

// A copy of the current values, not a live view. The list is positional and must follow the member
// order of NpcTraits; two swapped bools would still compile.
NpcTraits AI::traits() const {
    return {factionNum, eyeHeight,   heardPlayer, huntPlayer, sneakRangeMod,
            followPlayer, orderedMove, leadPlayer,  followed,   pickNextDestDist};
}

// There is no default case, so a flag missing from the list changes nothing.
void AI::setFlag(NpcFlag flag, bool value) {
    switch (flag) {
        case NpcFlag::followPlayer: followPlayer = value; break;
        case NpcFlag::followOnUse: followOnUse = value; break;
        case NpcFlag::leadPlayer: leadPlayer = value; break;
        case NpcFlag::followed: followed = value; break;
        case NpcFlag::cancelRotate: cancelRotate = value; break;
    }
}

void AI::takeTarget(const NpcTarget& found) {
    target = found.target ? &found.target->object() : nullptr;
    // The cast gives null when the target has no AI behaviour, which also clears the one left from
    // the previous target.
    TargetAIComponent = dynamic_cast<AI*>(found.TargetAIComponent);
    targetEyeHeight = found.targetEyeHeight;
    // Without the flag the earlier sighting stays as it was.
    if (found.setsLastVisible) lastVisibleTargetPosition = found.lastVisibleTargetPosition;
}

void AI::startLoop(engine::Sequence loop, std::string_view name) { startSequence(std::move(loop), name); }

// These names must match the ones passed to startLoop. A loop started under a name missing here
// would outlive a respawn and run beside its replacement.
void AI::stopBehaviourLoops() {
    for (const std::string_view name : {"StandWatch", "Patrol", "AttackTarget", "footsteps", "yaw"}) stopSequence(name);
}

// Starts one mode, tried in the order hunt, patrol, watch. It can be called again to choose anew
// after the fields have changed.
void AI::SpawnNPC() {
    // This check comes before the loops are stopped, so a failed respawn leaves the running ones
    // as they are.
    if (!agent || !agent->isOnNavMesh()) {
        engine::log(
            "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer to "
            "navmesh.");
        return;
    }
    // Each spawn replaces the loops of the one before, so footsteps and yaw never run twice over.
    stopBehaviourLoops();
    spawnTime = world().clock().time();
    startLoop(footstepLoop(), "footsteps");
    // yawLoop overwrites the model's whole local rotation. On the character's own object that
    // would undo its turning, so a separate model is required.
    if (objectWithAnims.get() != &object()) startLoop(yawLoop(), "yaw");

    // Hunting overwrites factionNum and attackRange for good: clearing huntPlayer and spawning
    // again does not bring the configured values back.
    if (huntPlayer) {
        factionNum = perception::kHunterFaction;
        if (playerObj) {
            target = playerObj;
            targetEyeHeight = playerAimHeight();
            // The aim point lies along the player's own up axis: an upright player at (2, 0, 5)
            // with an aim height of 1.5 gives (2, 1.5, 5).
            lastVisibleTargetPosition = playerTransform->position() + playerTransform->up() * targetEyeHeight;
        }
        attackRange = perception::kHunterRange;
        startLoop(AttackTarget(), "AttackTarget");
        speedAmt = runSpeed;
        if (playerObj) TravelToPoint(playerTransform->position());
        return;
    }
    const std::vector<engine::SceneObject*> route = waypoints();
    const int first = firstWaypoint - 1;
    // firstWaypoint counts from 1. With four waypoints, 1 to 4 become indexes 0 to 3, while 0 and
    // 5 fall outside and the character stands watch instead. The null test covers an empty slot in
    // the route.
    if (!standWatch && waypointGroup && first >= 0 && first < static_cast<int>(route.size()) && route[first]) {
        curWayPoint = route[first];
        speedAmt = runSpeed;
        // The first waypoint replaces the post taken at enable, so a later spawn that stands watch
        // goes there.
        startPosition = route[first]->transform().position();
        TravelToPoint(startPosition);
        startLoop(Patrol(), "Patrol");
        return;
    }
    TravelToPoint(startPosition);
    startLoop(StandWatch(), "StandWatch");
}

// Starts no travel itself; it moves the post and leaves the walking to code that reads
// startPosition. Passing false for runToPos also cancels an earlier orderedMove.
void AI::GoToPosition(engine::Vec3 position, bool runToPos) {
    orderedMove = runToPos;
    cancelRotate = true;
    startPosition = position;
}

// The target was chosen under the old faction, so it is dropped. For a character with huntPlayer
// set, the next SpawnNPC puts the hunter faction back.
void AI::ChangeFaction(int factionChange) {
    target = nullptr;
    factionNum = factionChange;
}

}  // namespace game
