#pragma once
// A character's behaviour: it perceives the player and hostile characters by sight and hearing,
// chases them over the navigation mesh, turns to face them and starts attacks; it watches its
// post, patrols waypoints or hunts the player; friendly characters follow or stay on the player's
// use command. Decisions come in 0.3 s steps of a few timed loops; its health is another
// component's. Split over ai_*.cpp by concern: start-up, perception, chase, attack, commands, animation.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_assets.h"
#include "engine/audio/audio_clip_field.h"
#include "engine/core/asset.h"
#include "engine/core/call_name.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"
#include "game/enemies/registered_npc.h"

namespace engine {
class AudioSource;
class Collider;
class NavAgent;
class StateMachine;
class Transform;
}  // namespace engine

namespace game {

class CharacterDamage;
class EnemyAttack;
class EnemyRegistry;
class krelRigidBodyWalker;
class PlayerWeapons;
class Spawner;

class AI : public engine::Component, public RegisteredNpc {
public:
    using ObjectRef = engine::Ref<engine::SceneObject>;

    // Configuration (templates and spawners).
    bool useMecanim = false;
    ObjectRef objectWithAnims;
    float randomSpawnChance = 1;
    float runSpeed = 6;
    float walkSpeed = 1;
    float idleYaw = 0, movingYaw = 0;
    int factionNum = 1;
    bool ignoreFriendlyFire = false;
    bool huntPlayer = false;
    bool patrolOnce = false;
    bool walkOnPatrol = true;
    ObjectRef waypointGroup;  // the group's object: its direct children are the waypoints, in order
    int firstWaypoint = 1;
    bool standWatch = false;
    bool followPlayer = false;
    bool followOnUse = false;
    float pickNextDestDist = 2.5f;
    float vocalVol = 0.7f;
    engine::AudioClipRef stayFx1, stayFx2, followFx1, followFx2, moveToFx1, moveToFx2;
    engine::AudioClipRef jokeFx, jokeFx2;
    int jokeActivate = 33;
    std::vector<engine::AudioClipRef> tauntSnds;
    bool cancelAttackTaunt = false;
    float tauntDelay = 2, tauntChance = 0.5f, tauntVol = 0.7f;
    std::vector<engine::AudioClipRef> alertSnds;
    float alertVol = 0.7f;
    std::vector<engine::AudioClipRef> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1, runStepTime = 1;
    float shootRange = 15;
    float attackRange = 30;
    float listenRange = 30;
    float sneakRangeMod = 0.4f;
    float shootAngle = 3;
    float delayShootTime = 0.35f;
    float eyeHeight = 0.4f;
    std::vector<engine::Asset<engine::ClipAsset>> attackAnimations;

    // References found at enable and start, and set by spawners.
    engine::Transform* myTransform = nullptr;
    ObjectRef playerObj;
    engine::Transform* playerTransform = nullptr;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<krelRigidBodyWalker> FPSWalker;
    engine::Ref<EnemyAttack> NPCAttackComponent;
    engine::Ref<CharacterDamage> CharacterDamageComponent;
    engine::Ref<engine::NavAgent> agent;
    std::vector<engine::Ref<engine::Collider>> colliders;
    engine::Ref<engine::StateMachine> AnimatorComponent;
    engine::Ref<engine::AudioSource> footstepsFx, vocalFx;
    ObjectRef NPCMgrObj;
    engine::Ref<EnemyRegistry> NPCRegistryComponent;
    bool spawned = false;
    engine::Ref<Spawner> NPCSpawnerComponent;

    // Run-time state.
    ObjectRef target;  // the player, his lean object or another character
    engine::Ref<AI> TargetAIComponent;
    float targetEyeHeight = 0;
    bool targetVisible = false;
    engine::Vec3 targetPos;
    float targetDistance = 0;
    engine::Vec3 targetDirection;
    engine::Vec3 lastVisibleTargetPosition;
    bool pursueTarget = false;
    std::vector<engine::RaycastHit> hits;
    bool sightBlocked = false;
    bool playerIsBehind = false;
    bool heardPlayer = false;
    bool heardTarget = false;
    double timeout = 0;
    double attackedTime = -16;
    bool playerAttacked = false;
    bool damaged = false;
    float attackRangeAmt = 30;
    double attackTime = -16;
    bool attackFinished = true;
    bool turning = false, cancelRotate = false;
    float speedAmt = 0;
    double lastRunTime = 0;
    float stepInterval = -1;
    float yawAmt = 0;
    engine::Vec3 startPosition;
    ObjectRef curWayPoint;
    bool countBackwards = false;
    bool orderedMove = false;
    double commandedTime = -16, talkedTime = 0;
    int jokeCount = 0;
    double jokePlaying = 0;
    bool leadPlayer = false;
    bool followed = false;
    double lastTauntTime = -16;
    bool alertTaunt = false;
    double spawnTime = -16;
    bool collisionState = false;
    engine::Vec3 upVec{0, 1, 0};
    bool animInit = false, animInitialized = false;
    engine::LayerMask searchMask = 0;
    std::map<std::string, std::string, std::less<>> clipMapping;  // clip name -> clip it plays now

    static void describe(engine::TypeBuilder<AI>& type);

    void onEnable() override;
    void onStart() override;

    // Operations.
    void SpawnNPC();
    void DoActivateTrigger() { huntPlayer = true; }
    // Leaves the spawner that made it, which then has room for another.
    void LeaveSpawner();
    void GoToPosition(engine::Vec3 position, bool runToPos) override;
    void ChangeFaction(int factionChange);
    engine::Sequence RotateTowards(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking);
    // Stops a running turn and starts RotateTowards in its place.
    void startTurn(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking);
    void CommandNPC();
    void ChangeAnimationClip(std::string_view stateName, std::string_view newClip);
    void Shoot();
    void attackeffectf();

    // Movement and animation.
    void TravelToPoint(engine::Vec3 position);
    float GetSpeed(float baseVal) const;
    void SetSpeed(float speed);
    void stopMoving();
    void InitializeAnim();
    void play(std::string_view state);
    bool inAttackState() const;

    // Perception.
    void CanSeeTarget();
    float playerAimHeight() const;
    bool targetIsPlayer() const;
    bool targetIsLean() const;
    engine::SceneObject* leanObject() const;

    // Others treat a character as alive while its behaviour is enabled.
    bool isAlive() const { return enabled() && !isDead(); }

    // What the registry and the move triggers ask of a character.
    engine::Component& behaviour() override { return *this; }
    engine::Transform& npcTransform() override { return transform(); }
    const engine::Transform* npcPlayerTransform() const override { return playerTransform; }
    NpcTraits traits() const override;
    void setFlag(NpcFlag flag, bool value) override;
    void takeTarget(const NpcTarget& found) override;
    void turnTowards(engine::Vec3 position, float rotationSpeed, float turnTimer, bool attacking) override {
        startTurn(position, rotationSpeed, turnTimer, attacking);
    }
    engine::AudioSource* npcVoice() override { return vocalFx.get(); }
    engine::AudioClipRef moveReply1() const override { return moveToFx1; }
    engine::AudioClipRef moveReply2() const override { return moveToFx2; }

private:
    engine::Sequence StandWatch();
    engine::Sequence Patrol();
    engine::Sequence AttackTarget();
    engine::Sequence footstepLoop();
    engine::Sequence yawLoop();
    void SearchTarget();
    bool perceive();
    void dropTarget();
    void startLoop(engine::Sequence loop, std::string_view name);
    void stopBehaviourLoops();
    void findReferences();
    void buildAudioSources();
    void playVocal(const engine::AudioClipRef& clip, float volume);
    void vocalTauntAndAlert();
    void askRegistryForTarget();
    std::vector<engine::SceneObject*> waypoints() const;
    int waypointIndex(const engine::SceneObject* waypoint) const;
    void followStep(float distanceToPlayer);
    void standIdle();
    void playStopIdle();
    bool jokeIsPlaying(double now) const;
};

}  // namespace game
