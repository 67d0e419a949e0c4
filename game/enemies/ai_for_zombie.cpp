/*
 * Runs a zombie that ends in one of two ways: it reaches its target and bites once, or hits wear
 * its power down to nothing. Start sets the destination and looks up the player, and each update
 * measures the distance and triggers the bite. Both damage entries go through takeDemange, whose
 * result tells them whether to record a kill. The behavior string guards the bite and
 * Is_zombie_kill guards the death, so neither happens twice.
 */
#include "game/enemies/ai_for_zombie.h"

#include "engine/anim/state_machine.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/physics/shape_colliders.h"
#include "game/enemies/enemy_calls.h"
#include "game/enemies/kill_record.h"
#include "game/missions/gp_manager.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"

namespace game {

// Binds the fields and the damage call to string names, so renaming one here breaks whatever
// refers to it by name.
void AI_For_Zombie::describe(engine::TypeBuilder<AI_For_Zombie>& t) {
    t.field("Target", &AI_For_Zombie::Target)
        .field("Zombie_power", &AI_For_Zombie::Zombie_power)
        .field("Is_zombie_kill", &AI_For_Zombie::Is_zombie_kill)
        .field("acHurt", &AI_For_Zombie::acHurt)
        .field("acDeath", &AI_For_Zombie::acDeath)
        .field("behavior", &AI_For_Zombie::behavior)
        .field("TargetDistance", &AI_For_Zombie::TargetDistance)
        .field("is_play_hurtsound", &AI_For_Zombie::is_play_hurtsound)
        .operation(enemy_calls::ApplyDemange, &AI_For_Zombie::ApplyDemange);
}

void AI_For_Zombie::onStart() {
    nav = object().getComponent<engine::NavAgent>();
    // Set once, so the route is not updated if Target moves later, though the distance check in
    // onUpdate does follow it.
    if (nav && Target) nav->setDestination(Target->transform().position());
    anim = object().getComponent<engine::StateMachine>();
    if (anim) engine::log("anim   ==   play  ");
    if (engine::SceneObject* player = world().find("FPS Player")) fpsplayer = player->getComponent<krelplayer>();
}

void AI_For_Zombie::onUpdate() {
    // Without a target there is nothing to reach: it neither bites nor goes.
    if (!Target) return;
    TargetDistance = engine::distance(transform().position(), Target->transform().position());
    if (behavior == "SeeTarget" && TargetDistance <= kReach) {
        engine::log("behavior   = rrrrrr  ");
        // Changed before the bite, so the second it has left before removal brings no further
        // bites.
        behavior = "default";
        Hit();
        world().destroy(object(), 1.0f);
    }
}

void AI_For_Zombie::Hit() {
    if (fpsplayer) fpsplayer->ApplyDamage(kBite, nullptr, true);
}

void AI_For_Zombie::play(const char* state) {
    if (anim) anim->play(state);
}

void AI_For_Zombie::playSound(const engine::AudioClipRef& clip) {
    if (!PlayerPref::IsSoundOn || !clip) return;
    if (auto* source = object().getComponent<engine::AudioSource>()) {
        source->clip = clip;
        source->play();
    }
}

// Damage by name carries no source: its kill counts under "Other".
void AI_For_Zombie::ApplyDemange(float demage) {
    if (takeDemange(demage)) recordKill(world(), false, false, kBodyHitArea);
}

// Unlike damage by name, a weapon hit carries its source, so the kill is recorded with the player
// and explosion flags.
void AI_For_Zombie::receiveWeaponHit(const WeaponHit& hit) {
    if (takeDemange(hit.damage)) recordKill(world(), hit.isPlayer, hit.isExplosion, kBodyHitArea);
}

// Power of exactly zero counts as dead. From 100, three hits of 40 leave 60, 20 and -20: two hurt
// reactions, then a death.
bool AI_For_Zombie::takeDemange(float demage) {
    // The body stays for three seconds after death; this keeps further hits from counting the kill
    // again.
    if (Is_zombie_kill) return false;
    Zombie_power -= demage;
    if (Zombie_power > 0) {
        play("hit");
        // The hurt sound plays once per zombie. The flag is raised only when the sound can play,
        // so a hit taken with sound off does not use it up.
        if (!is_play_hurtsound && PlayerPref::IsSoundOn && acHurt && object().getComponent<engine::AudioSource>()) {
            playSound(acHurt);
            is_play_hurtsound = true;
        }
        return false;
    }
    ++PlayerPref::KillEnemy;
    if (engine::SceneObject* manager = world().find("GP_Manager"))
        if (auto* gp = manager->getComponent<GP_manager>()) gp->KillEnemy();
    play(world().random().range(0, 100) % 2 == 0 ? "death1" : "death2");
    playSound(acDeath);
    Is_zombie_kill = true;
    // Taking the collider away at once keeps the body from being hit or bumped into while the
    // death animation plays out.
    if (auto* capsule = object().getComponent<engine::CapsuleCollider>()) capsule->setEnabled(false);
    world().destroy(object(), 3.0f);
    if (nav) nav->stop();
    return true;
}

}  // namespace game
