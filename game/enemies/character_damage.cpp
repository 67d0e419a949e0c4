// A character's health, its reaction to hits and its death, in the order a hit is handled.
#include "game/enemies/character_damage.h"

#include <string>

#include "engine/anim/state_machine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/call_name.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/kits/minimap.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ragdoll.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "game/enemies/ai.h"
#include "game/enemies/damage_rules.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_calls.h"
#include "game/enemies/enemy_registry.h"
#include "game/enemies/facing_to_canera.h"
#include "game/enemies/remove_body.h"
#include "game/missions/gp_manager.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace game {

namespace {

constexpr float kGunDropOffset = 0.35f;
// Long enough for onUpdate to see ragdollActive and free the bodies before ApplyForce pushes them:
// at 60 frames a second a frame lasts about 0.017 s. A push on a body that is still kinematic
// would be lost.
constexpr float kForceDelay = 0.02f;
constexpr float kReplacementCastRadius = 0.2f;
constexpr float kReplacementCastReach = 750.0f;
constexpr float kChestImpulse = 10.0f;

// Callers test the result for null, since a body may be destroyed while its Ref is still in the
// list.
engine::Rigidbody* live(const engine::Ref<engine::Rigidbody>& body) { return body.get(); }

// The node takes the source's pose, then each child the pose of the source's child of its name.
void copyTransformsRecurse(const engine::Transform& source, engine::Transform& node) {
    // The parent is placed before its children: moving it afterwards would carry them away from
    // the poses they had just been given.
    node.setPositionAndRotation(source.position(), source.rotation());
    // A child without a namesake keeps its pose relative to its parent, and nothing below it is
    // visited.
    for (engine::SceneObject* child : node.object().children())
        if (const engine::SceneObject* match = source.object().findChild(child->name()))
            copyTransformsRecurse(match->transform(), child->transform());
}

}  // namespace

// The strings are the names by which data and calls reach these members, so they have to stay in
// step with whatever uses them, even if a member is renamed.
void CharacterDamage::describe(engine::TypeBuilder<CharacterDamage>& type) {
    type.field("onDie", &CharacterDamage::onDie)
        .field("AIComponent", &CharacterDamage::AIComponent)
        .field("hitPoints", &CharacterDamage::hitPoints)
        .field("gunItem", &CharacterDamage::gunItem)
        .field("gunObj", &CharacterDamage::gunObj)
        .field("gunStayTime", &CharacterDamage::gunStayTime)
        .field("deadReplacement", &CharacterDamage::deadReplacement)
        .field("dieSound", &CharacterDamage::dieSound)
        .field("notParent", &CharacterDamage::notParent)
        .field("removeBody", &CharacterDamage::removeBody)
        .field("bodyStayTime", &CharacterDamage::bodyStayTime)
        .field("sloMoDeathChance", &CharacterDamage::sloMoDeathChance)
        .field("sloMoBackstab", &CharacterDamage::sloMoBackstab)
        .field("sloMoDeathTime", &CharacterDamage::sloMoDeathTime)
        .field("sloMoBackstabTime", &CharacterDamage::sloMoBackstabTime)
        .field("raymask", &CharacterDamage::raymask)
        .field("DoNotUsetRegdoll", &CharacterDamage::DoNotUsetRegdoll)
        .field("IsUseRandomAnimation", &CharacterDamage::IsUseRandomAnimation)
        .field("DeathExplosionPoolId", &CharacterDamage::DeathExplosionPoolId)
        .field("Hostage", &CharacterDamage::Hostage)
        .field("MMIcon", &CharacterDamage::MMIcon)
        .field("POST_DEATH_HITS", &CharacterDamage::POST_DEATH_HITS)
        .field("ragdollActive", &CharacterDamage::ragdollActive)
        .operation(enemy_calls::SetRagdollAnimation, &CharacterDamage::SetRagdollAnimation)
        .operation(enemy_calls::setpowerbar, &CharacterDamage::setpowerbar)
        .operation(enemy_calls::ApplyDamageFromScript, &CharacterDamage::ApplyDamageFromScript);
}

// 1. Enable.
void CharacterDamage::onEnable() {
    // With this flag the rag doll wins: whatever DoNotUsetRegdoll held, die() goes to RagDollDie
    // when there is more than one body.
    if (IsUseRandomAnimation) DoNotUsetRegdoll = false;
    engine::log("do not use rage dol   = " + std::string(DoNotUsetRegdoll ? "True" : "False"));
    // The gameplay manager is looked up at the kill itself: characters placed with the level are
    // enabled before the manager has set this mission's switch.
    RemoveBodyComponent.reset(object().getComponent<RemoveBody>());
    // Kept off while the character lives; startRemoval hands over the stay time and starts it at
    // death.
    if (removeBody && RemoveBodyComponent) RemoveBodyComponent->setEnabled(false);
    if (!AIComponent) AIComponent.reset(object().getComponent<AI>());
    // The base for the retaliation fraction, taken anew at each enable from the health held at
    // that moment.
    initialHitPoints = hitPoints;
    // Emptied first, so that a second enable does not list each body twice and push it twice in an
    // explosion.
    bodies.clear();
    for (engine::Rigidbody* body : object().getComponentsInChildren<engine::Rigidbody>(true)) bodies.emplace_back(body);
    if (const engine::SceneObject* bar = object().findChild("powerbar"))
        if (const engine::SceneObject* red = bar->findChild("redbar"))
            if (FacingtoCanera* facing = red->getComponent<FacingtoCanera>()) {
                // The total is set before the value, so the bar starts out full.
                facing->TotalPoint = hitPoints;
                facing->powerbarset(hitPoints);
            }
}

// 2. Rag-doll synchronisation.
void CharacterDamage::onUpdate() {
    // With one body or none there is no rag doll to switch; die() uses the same limit to choose
    // between Die and the other deaths.
    if (bodies.size() <= 1) return;
    // ragdollState is true while the bodies follow the animation, so each switch runs once. Both
    // flags start false: the first update makes the bodies kinematic and sets it. When
    // ragdollActive turns true, the next update lets them fall and clears it.
    if (!ragdollActive && !ragdollState) {
        makeBodiesFollowAnimation();
        ragdollState = true;
    } else if (ragdollActive && ragdollState) {
        makeBodiesFall();
        ragdollState = false;
    }
}

// Also the way back from a rag doll: the held gun is shown again and the copy that dropGun left in
// the world is destroyed, so there are never two.
void CharacterDamage::makeBodiesFollowAnimation() {
    for (const auto& body : bodies)
        if (engine::Rigidbody* b = live(body)) b->isKinematic = true;
    if (engine::SceneObject* gun = gunObj.get()) {
        gun->setActive(true);
        if (engine::SceneObject* inst = gunInst.get()) world().destroy(*inst);
    }
}

// The animator goes off first, as it would otherwise keep writing poses over the falling bodies.
void CharacterDamage::makeBodiesFall() {
    if (auto* animator = object().getComponentInChildren<engine::StateMachine>(true)) animator->setEnabled(false);
    auto* physics = engine::PhysicsWorld::of(world());
    const auto colliders = object().getComponentsInChildren<engine::Collider>(true);
    const krelRigidBodyWalker* walker = world().findComponent<krelRigidBodyWalker>();
    const engine::CapsuleCollider* capsule = walker ? walker->capsule.get() : nullptr;
    if (physics)
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            // Each pair of the character's own colliders is visited once (4 colliders give 6
            // pairs) and set to collide again, so the limbs do not sink into one another.
            for (std::size_t j = i + 1; j < colliders.size(); ++j) physics->ignoreCollision(*colliders[i], *colliders[j], false);
            // The limbs pass through the player's capsule, so a falling body can neither block nor
            // shove him.
            if (capsule && walker->object().activeInHierarchy()) physics->ignoreCollision(*colliders[i], *capsule, true);
        }
    // Done once the collision pairs are settled, so the bodies start to move under the new rules.
    engine::setRagdollKinematic(object(), false);
    dropGun();
}

// The held gun is only hidden, not destroyed, because makeBodiesFollowAnimation may show it again.
// Without a gunItem it vanishes and nothing is dropped.
void CharacterDamage::dropGun() {
    engine::SceneObject* gun = gunObj.get();
    if (!gun) return;
    gun->setActive(false);
    if (gunItem.empty()) return;
    engine::SceneObject* inst = world().instantiate(gunItem.name);
    if (!inst) return;
    gunInst.reset(inst);
    engine::Transform& t = inst->transform();
    t.setPositionAndRotation(gun->transform().position(), gun->transform().rotation());
    // The two half turns together equal a single half turn about the X axis. The copy is then
    // shifted along the character's forward, not the gun's.
    t.rotate({0, 180, 0});
    t.rotate({0, 0, 180});
    t.translate(transform().forward() * kGunDropOffset, true);
    // The default of -1 schedules nothing, so the dropped gun stays.
    if (gunStayTime > 0) engine::callOn(inst, enemy_calls::DestroyWeapon, gunStayTime);
}

void CharacterDamage::ApplyDamageFromScript(float damage) {
    krelplayer* shooter = world().findComponent<krelplayer>();
    // Without a player the hit comes from the character's own position and has no attacker, so it
    // cannot make the character retaliate, but it still counts as the player's.
    const engine::Vec3 from = shooter ? shooter->transform().position() : transform().position();
    ApplyDamage(damage, (transform().position() - from).normalized(), from, shooter ? &shooter->transform() : nullptr,
                true, false, nullptr, 0);
}

void CharacterDamage::receiveWeaponHit(const WeaponHit& hit) {
    // No body part is passed on, so a plain hit by this route pushes nothing in ApplyForce; an
    // explosion still pushes all the bodies.
    ApplyDamage(hit.damage, hit.attackDir, hit.attackerPos, hit.attacker, hit.isPlayer, hit.isExplosion, nullptr,
                hit.bodyForce);
}

// 3. A hit.
void CharacterDamage::ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos,
                                  engine::Transform* attacker, bool isPlayer, bool isExplosion,
                                  engine::Rigidbody* hitBody, float bodyForce, std::string_view shotArea) {
    engine::log("Attack Being registered");
    setpowerbar();
    // Stored before the check for death, because hits on a corpse need them too: ApplyForce,
    // pushReplacement and the burst distances read these members, not the arguments.
    attackDir2 = attackDir;
    attackerPos2 = attackerPos;
    explosionCheck = isExplosion;
    if (hitPoints <= 0 || deathRan_) {
        takePostDeathHit(hitBody, bodyForce);
        return;
    }

    // Comes before the health changes, since the rule looks at the health before this hit. With
    // 100 points, a first hit of 50 is judged at 100/100 and provokes nothing; the next is judged
    // at 50/100 and does.
    retaliate(attacker, isPlayer, isExplosion);

    AI* ai = AIComponent.get();
    const damage_rules::HealthOutcome health = damage_rules::healthAfterHit(
        {hitPoints, damage, isPlayer, ai && ai->playerIsBehind, playerBehindWithMelee()});
    hitPoints = health.hitPoints;
    // A back-stab flag comes only with a blow whose plain damage was not lethal, so this slow
    // motion is separate from the one die() may start.
    if (health.backstab && sloMoBackstab)
        if (krelplayer* p = player() ? player()->getComponent<krelplayer>() : nullptr) p->ActivateBulletTime(sloMoBackstabTime);

    if (ai) ai->attackedTime = world().clock().time();
    if (hitPoints > 0) return;
    die(hitBody, bodyForce, isPlayer, shotArea);
}

void CharacterDamage::takePostDeathHit(engine::Rigidbody* hitBody, float bodyForce) {
    ++POST_DEATH_HITS;
    startSequence(ApplyForce(hitBody, bodyForce));
    engine::log("Post Death Hits");
    // Hits from any distance are counted, but only the current attacker's distance decides: eight
    // shots from 20 units leave the corpse whole, and a ninth from 2 units bursts it.
    if (damage_rules::corpseBursts(POST_DEATH_HITS, (attackerPos2 - transform().position()).magnitude())) startBurst();
}

void CharacterDamage::retaliate(engine::Transform* attacker, bool isPlayer, bool isExplosion) {
    AI* ai = AIComponent.get();
    if (!ai) return;
    if (!damage_rules::retaliates({hitPoints, initialHitPoints, ai->damaged, ai->huntPlayer, attacker != nullptr, isExplosion}))
        return;
    if (isPlayer) {
        // Leaves before anything is changed, so `damaged` stays false and another attacker can
        // still provoke the character.
        if (ai->ignoreFriendlyFire) return;
        const krelRigidBodyWalker* walker = world().findComponent<krelRigidBodyWalker>();
        ai->target = player();
        // A quarter of the capsule's height, so a height of 2 gives 0.5; without a capsule it is
        // 0.
        ai->targetEyeHeight = walker && walker->capsule ? walker->capsule->height / 4 : 0.0f;
        ai->TargetAIComponent = nullptr;
        ai->playerAttacked = true;
        // Once set, retaliates() answers false, so later hits do not switch the target again from
        // here.
        ai->damaged = true;
        return;
    }
    // The attacker is not null here: retaliates() has already refused a hit without one.
    AI* theirs = attacker->object().getComponent<AI>();
    if (!theirs || theirs->factionNum == ai->factionNum) return;
    ai->target = &attacker->object();
    ai->TargetAIComponent = theirs;
    ai->targetEyeHeight = theirs->eyeHeight;
    ai->damaged = true;
}

// Checks only the player's weapon, one with a swing delay or with melee active now. Whether he
// stands behind comes from the AI's playerIsBehind, and healthAfterHit wants both.
bool CharacterDamage::playerBehindWithMelee() const {
    const PlayerWeapons* weapons = world().findComponent<PlayerWeapons>();
    const WeaponBehavior* current = weapons ? weapons->CurrentWeaponBehaviorComponent.get() : nullptr;
    return current && (current->meleeSwingDelay > 0 || current->meleeActive);
}

// 3.6. Death, once.
void CharacterDamage::die(engine::Rigidbody* hitBody, float bodyForce, bool isPlayer, std::string_view shotArea) {
    // Set before the listeners run, so that even if one of them raises the health again a later
    // hit is treated as a hit on a corpse.
    deathRan_ = true;
    onDie.invoke();

    if (explosionCheck) {
        const float distance = (attackerPos2 - transform().position()).magnitude();
        engine::log(engine::formatComposite("Zombie distance from explosion is : {0} ", distance));
        // The burst waits for the end of the frame, so the rest of this method still runs and the
        // kill is counted.
        if (damage_rules::explosionBursts(world().random().value(), distance)) startBurst();
    }
    if (isPlayer && world().random().value() <= sloMoDeathChance)
        if (krelplayer* p = player() ? player()->getComponent<krelplayer>() : nullptr) p->ActivateBulletTime(sloMoDeathTime);

    if (bodies.size() > 1) {
        // Die stops the character and the clip is played after it; the rag doll needs no clip. A
        // body that is already a rag doll takes neither branch.
        if (DoNotUsetRegdoll) {
            Die();
            engine::log("This zombie died of niormal animation");
            if (auto* animator = object().getComponentInChildren<engine::StateMachine>(true))
                animator->play(damage_rules::deathClip(world().random().range(0, 100)));
            if (RemoveBody* removal = object().getComponent<RemoveBody>()) startRemoval(removal, {});
        } else if (!ragdollActive) {
            engine::log("This zombie died of ragdoll animation");
            RagDollDie(hitBody, bodyForce);
        }
    } else {
        Die();
    }

    if (PlayerPref::is_apply_chang)
        if (engine::MinimapMarker* marker = MMIcon.get()) {
            // The icon is hidden and its item destroyed at once, while the marker's object follows
            // a second later.
            marker->hideItem();
            marker->destroyItem(true);
            world().destroy(marker->object(), 1.0f);
        }
    // Renamed only after the death has been handled, so the log line in RagDollDie still shows the
    // character's own name.
    object().setName("Deadbody");
    countKill(isPlayer, shotArea);
    setpowerbar();
    if (engine::SceneObject* hostage = Hostage.get()) engine::callOn(hostage, enemy_calls::Rescue_hostage);
}

void CharacterDamage::countKill(bool isPlayer, std::string_view shotArea) {
    // Counts each death, whoever caused it; only recordKill is told whether it was the player. The
    // manager is optional.
    ++PlayerPref::KillEnemy;
    recordKill(world(), isPlayer, explosionCheck, shotArea);
    if (GP_manager* manager = gameplayManager()) manager->KillEnemy();
}

// 4. Animated or replacement death.
void CharacterDamage::Die() {
    if (auto* agent = object().getComponent<engine::NavAgent>()) agent->setEnabled(false);
    // A back-stab can leave less than 0, for example -28, so the health is set to 0 before the bar
    // is drawn.
    hitPoints = 0;
    setpowerbar();
    playDieSound();
    leaveRegistryAndSpawner();
    // Stops the AI's running sequences, so none goes on steering a dead character.
    if (AI* ai = AIComponent.get()) ai->stopAllSequences();
    if (deadReplacement.empty()) return;
    replaceByDeadBody();
}

void CharacterDamage::replaceByDeadBody() {
    engine::SceneObject* replacement = world().instantiate(deadReplacement.name);
    if (!replacement) return;
    dead.reset(replacement);
    // From here on the reference means the replacement's component, as the character's own goes
    // with it.
    RemoveBodyComponent.reset(replacement->getComponent<RemoveBody>());
    // The pose is copied before the push, so the sweep in pushReplacement meets the limbs where
    // the character's were.
    copyTransformsRecurse(transform(), replacement->transform());
    if (auto* physics = engine::PhysicsWorld::of(world())) {
        const krelRigidBodyWalker* walker = world().findComponent<krelRigidBodyWalker>();
        if (const engine::CapsuleCollider* capsule = walker ? walker->capsule.get() : nullptr)
            for (engine::Collider* c : replacement->getComponentsInChildren<engine::Collider>(true))
                physics->ignoreCollision(*c, *capsule, true);
    }
    pushReplacement(*replacement);
    if (RemoveBody* removal = RemoveBodyComponent.get())
        startRemoval(removal, "Remove Body 2 Component is present here after Ragdoll Dies");
    // With notParent set, the parent is destroyed and takes the character along with anything else
    // below it. Without a parent only the character goes.
    engine::SceneObject* gone = notParent && object().parent() ? object().parent() : &object();
    world().destroy(*gone);
}

// Sweeps a sphere along the shot and pushes the body it meets. If that yields nothing, an
// explosion pushes all the parts, and any other hit only the one named "Chest".
void CharacterDamage::pushReplacement(engine::SceneObject& replacement) {
    const auto parts = replacement.getComponentsInChildren<engine::Rigidbody>(true);
    if (auto* physics = engine::PhysicsWorld::of(world())) {
        const auto hit = physics->sphereCast(attackerPos2, kReplacementCastRadius, attackDir2, kReplacementCastReach, raymask);
        if (hit && hit->rigidbody && attackDir2.x != 0) {
            hit->rigidbody->addForce(attackDir2 * 10.0f, engine::ForceMode::Impulse);
            return;
        }
    }
    const engine::Vec3 here = transform().position();
    for (engine::Rigidbody* body : parts) {
        if (explosionCheck) {
            engine::log("Explosion force is also being applied here");
            // Placing the source 2.5 units lower gives the push some lift: from 3 units away at
            // the same height, the direction is about 0.77 sideways and 0.64 up.
            const engine::Vec3 from = attackerPos2 - engine::Vec3::up * 2.5f;
            body->addForce((here - from).normalized() * world().random().range(4.5f, 7.5f), engine::ForceMode::Impulse);
        } else if (body->object().name() == "Chest") {
            body->addForce((here - attackerPos2).normalized() * kChestImpulse, engine::ForceMode::Impulse);
        }
    }
}

// 5. Rag-doll death.
void CharacterDamage::RagDollDie(engine::Rigidbody* hitBody, float bodyForce) {
    engine::log("This obj died with ragdoll activation name is : " + object().name());
    if (auto* agent = object().getComponent<engine::NavAgent>()) agent->setEnabled(false);
    playDieSound();
    leaveRegistryAndSpawner();
    if (auto* animator = object().getComponentInChildren<engine::StateMachine>(true)) animator->setEnabled(false);
    // Only raises the flag; the bodies are released by makeBodiesFall in onUpdate, which is why
    // the push below is a delayed sequence.
    ragdollActive = true;
    if (EnemyAttack* attack = object().getComponent<EnemyAttack>()) attack->setEnabled(false);
    if (AI* ai = AIComponent.get()) {
        // The sequences are stopped explicitly as well as the component being disabled, so that
        // none carries on after death.
        ai->stopAllSequences();
        ai->setEnabled(false);
    }
    engine::log("Killl shot!");
    startSequence(ApplyForce(hitBody, bodyForce));
    if (RemoveBody* removal = object().getComponent<RemoveBody>())
        startRemoval(removal, "Remove Body Component is present here after Ragdoll Dies");
}

void CharacterDamage::startRemoval(RemoveBody* removal, std::string_view line) {
    // Without removeBody the corpse stays: the component is switched off and no stay time is set.
    if (!removeBody) {
        removal->setEnabled(false);
        return;
    }
    if (!line.empty()) engine::log(line);
    // Handed over before the start, so the removal begins with this character's time.
    removal->bodyStayTime = bodyStayTime;
    removal->startAtDeath();
}

void CharacterDamage::leaveRegistryAndSpawner() {
    AI* ai = AIComponent.get();
    if (!ai) return;
    if (EnemyRegistry* registry = ai->NPCRegistryComponent.get()) registry->UnregisterNPC(ai);
    // Only a spawned character has a spawner to leave; one placed with the level is just taken off
    // the registry.
    if (ai->spawned) ai->LeaveSpawner();
}

// The die sound once, on the character's own positional source: playing it there and through a
// second emitter at the same point would only double its volume.
void CharacterDamage::playDieSound() {
    if (!dieSound || !PlayerPref::IsSoundOn) return;
    if (auto* source = object().getComponent<engine::AudioSource>()) source->playOneShot(dieSound);
}

// 6. The push of a hit.
engine::Sequence CharacterDamage::ApplyForce(engine::Rigidbody* body, float force) {
    // Held as a Ref across the wait, because the body may be destroyed before the sequence
    // resumes. The direction and explosion flag are read after the wait, so they are those of the
    // latest hit.
    engine::Ref<engine::Rigidbody> target(body);
    co_await engine::wait::GameSeconds{kForceDelay};
    if (explosionCheck) {
        engine::log("Applying explosionforce");
        // A source 18.5 units lower makes the push almost vertical: from 3 units away at the same
        // height, the direction is about 0.99 up and 0.16 sideways. Each body draws its own
        // strength.
        const engine::Vec3 from = attackerPos2 - engine::Vec3::up * 18.5f;
        const engine::Vec3 here = transform().position();
        for (const auto& b : bodies)
            if (engine::Rigidbody* part = live(b))
                part->addForce((here - from).normalized() * world().random().range(10.5f, 20.5f), engine::ForceMode::Impulse);
        co_return;
    }
    if (engine::Rigidbody* part = target.get()) part->addForce(attackDir2 * force, engine::ForceMode::Impulse);
}

// 7. Body burst.
void CharacterDamage::startBurst() {
    if (bursting_) return;
    // Never cleared, as the object is destroyed at the end of the burst. Both the killing
    // explosion and later hits may ask for one.
    bursting_ = true;
    startSequence(DestroyBody());
}

engine::Sequence CharacterDamage::DestroyBody() {
    // Lets the callers finish this frame's work on the object before it is destroyed.
    co_await engine::wait::EndOfFrame{};
    // The pool's copies riding on the body go back before it goes, so the pool never holds a dead one.
    if (KrelObjectPool* pool = KrelObjectPool::instance(world())) {
        pool->freePooledChildren(object());
        // Entry 0 is the sound emitters': an unset id means no gore.
        if (DeathExplosionPoolId > 0)
            pool->SpawnPooledObj(DeathExplosionPoolId, transform().position(), transform().rotation());
    }
    world().destroy(object());
}

// 8. The health bar.
void CharacterDamage::setpowerbar() {
    // A character without the bar, its "redbar" child or the component on it simply shows no
    // health.
    if (const engine::SceneObject* bar = object().findChild("powerbar"))
        if (const engine::SceneObject* red = bar->findChild("redbar"))
            if (FacingtoCanera* facing = red->getComponent<FacingtoCanera>()) facing->powerbarset(hitPoints);
}

void CharacterDamage::SetRagdollAnimation() {
    if (IsUseRandomAnimation) DoNotUsetRegdoll = false;
}

GP_manager* CharacterDamage::gameplayManager() {
    // Looked up by name until it is found, then kept. While is_apply_chang is off no search is
    // made, and countKill copes with the null.
    if (!Ob_GPmanaer && PlayerPref::is_apply_chang)
        if (const engine::SceneObject* manager = world().find("GP_Manager")) Ob_GPmanaer.reset(manager->getComponent<GP_manager>());
    return Ob_GPmanaer.get();
}

engine::SceneObject* CharacterDamage::player() const {
    const krelplayer* p = world().findComponent<krelplayer>();
    return p ? &p->object() : nullptr;
}

}  // namespace game
