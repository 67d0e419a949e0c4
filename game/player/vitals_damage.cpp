// The player's vitals: damage, healing, the hunger and thirst clocks, death, restart, and the two
// slow-motion effects.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/render/particle_system.h"
#include "engine/render/screen_effects.h"
#include "engine/ui/text.h"
#include "game/missions/gp_manager.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/pain_fade.h"
#include "game/player/player_calls.h"
#include "game/menus/menu_calls.h"
#include "game/weapons/weapon_calls.h"
#include "game/player/krelplayer.h"
#include "game/player/vitals_templates.h"
#include "game/state/player_pref.h"

namespace game {
namespace {

// Both slowMotion and its ending test use this same constant, so the exact == comparisons there
// are dependable.
constexpr float kSlowMotionScale = 0.2f;
constexpr float kFixedHealCap = 300.0f;
const engine::Color kLowHealthRed{1.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kLowHealthYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

// View-kick draws: small values are pushed out to ±50 so every kick is felt.
float kickAmount(int drawn) {
    // A draw of 12 becomes 50 and -7 becomes -50, while 80 passes unchanged. Zero also passes
    // unchanged, which leaves that axis unturned.
    if (drawn >= 1 && drawn <= 49) return 50.0f;
    if (drawn <= -1 && drawn >= -49) return -50.0f;
    return static_cast<float>(drawn);
}

}  // namespace

void krelplayer::ApplyDamagePacked(const DamagePacket& packet) {
    ApplyDamage(packet.damage, packet.attacker, packet.isMeleeAttack);
}

// Runs one hit from start to finish. The order matters: tryBlock lowers the damage first, health
// falls next, and the flash, sound and kick then work from the reduced damage and the new health.
void krelplayer::ApplyDamage(float damage, engine::Transform* attacker, bool isMeleeAttack) {
    // While this flag is set the hit is dropped whole: no health, sound or flash. The first such
    // hit also starts the armour, and IsStartArmor keeps later hits from starting it again.
    if (PlayerPref::IsPickArmor) {
        if (!PlayerPref::IsStartArmor) {
            if (GP_manager* gp = manager()) gp->StartArmor();
            PlayerPref::IsStartArmor = true;
        }
        return;
    }
    if (hitPoints < 1.0f) {
        if (!showHpUnderZero) hitPoints = 0.0f;
        return;
    }
    engine::Component* gun = weapon();
    const bool blockingWeapon = flagOf(gun, weapon_calls::weapon::zoomIsBlock);
    if (attacker && blockingWeapon) tryBlock(damage, *attacker, isMeleeAttack);

    // Restarts the wait in updateRegeneration, even when the hit is blocked or the player is
    // invulnerable.
    timeLastDamaged = now();
    if (damage > 0.0f && PlayerPref::CurrentGunIndex == 1) damage *= 0.5f;
    if (!invulnerable) {
        // Counts only health that was there to lose, so a hit of 50 on 30 remaining health adds
        // 30. It has to run before the subtraction.
        if (damage > 0.0f) damageTaken += std::min(damage, hitPoints);
        hitPoints -= damage;
    }
    showHealthValue();

    if (!blockState) painFlash(PainColor.withAlpha(damage * 0.5f));
    playPainSound(damage);
    kickView(damage);

    // blockState has done its work for this hit. Either the weapon drops its sights and blockState
    // stays set, which keeps updateSightZoom from raising them until the zoom button is released,
    // or it is cleared so that the next hit is judged afresh.
    if (blockingWeapon) {
        if (flagOf(gun, weapon_calls::weapon::hitCancelsBlock))
            zoomed = false;
        else
            blockState = false;
    }
    if (hitPoints < 1.0f)
        object().sendMessage(player_calls::Die.operation, {}, engine::MessageOptions::DontRequireReceiver);
}

// Changes damage only when the block succeeds; on a false return the caller's value is untouched.
// Success also sets blockState, which mutes the flash and the pain sound above water and softens
// the kick.
bool krelplayer::tryBlock(float& damage, const engine::Transform& attacker, bool isMeleeAttack) {
    const engine::Component* gun = weapon();
    namespace w = weapon_calls::weapon;
    const float defense = numberOf(gun, w::blockDefenseAmt);
    const bool qualifies = !flagOf(gun, w::onlyBlockMelee) || isMeleeAttack;
    // A weapon still inside its firing interval cannot block: with a shot at 10.0 and a rate of
    // 0.5, blocking works again after 10.5.
    const bool ready = now() > numberOf(gun, w::shootStartTime) + numberOf(gun, w::fireRate);
    if (defense <= 0.0f || !zoomed || !qualifies || !ready) return false;

    const engine::Vec3 toAttacker = (attacker.position() - transform().position()).normalized();
    // Despite its name this is a cosine, not an angle: 1 is straight ahead, 0 is directly to the
    // side and negative is behind. A higher blockCoverage therefore means a narrower guard; 0.5
    // covers attackers within 60 degrees of forward.
    blockAngle = engine::dot(toAttacker, transform().forward());
    if (blockAngle <= numberOf(gun, w::blockCoverage)) return false;

    // The weapon's block sound is its own field, played by the weapon; the effects source is left alone.
    if (engine::SceneObject* particles = blockParticles.get(); particles && camera()) {
        const engine::Transform& cam = camera()->transform();
        const float reach = blockParticlesPos + cameraDistance();
        particles->transform().setPosition(cam.position() + cam.forward() * reach);
        for (engine::SceneObject* child : particles->children())
            if (engine::ParticleSystem* system = child->getComponent<engine::ParticleSystem>()) {
                system->emit(engine::roundToIntHalfToEven(system->emissionRate));
                blockParticleSys = system;
            }
    }
    blockState = true;
    // A defense of 0.8 turns 50 damage into 10.
    damage *= 1.0f - defense;
    return true;
}

void krelplayer::showHealthValue() {
    // Only the two texts get the rounded number. The manager and the colour limits use the exact
    // health, so 25.4 reads as 25 but is still yellow, because it is above the red limit.
    const float shown = static_cast<float>(engine::roundToIntHalfToEven(hitPoints));
    setOn(HealthText.get(), player_calls::healthGui, shown);
    // A health template with a single text shows it once; the missing second is skipped.
    if (HealthText2.size() > 1) setOn(HealthText2[1].get(), player_calls::healthGui, shown);
    if (GP_manager* gp = manager()) gp->Health(hitPoints);
    if (engine::Text* text = healthGuiText.get()) {
        if (hitPoints <= 25.0f)
            text->color = kLowHealthRed;
        else if (hitPoints <= 40.0f)
            text->color = kLowHealthYellow;
        else
            text->color = healthTextColor_;
    }
}

void krelplayer::painFlash(engine::Color color) {
    painFadeColor = color;
    engine::SceneObject* flash = createFromTemplate(world(), painFadeObj, _canvas.get());
    if (!flash) return;
    if (PainFade* fade = flash->getComponent<PainFade>()) fade->FadeInAlpha(color.a);
}

void krelplayer::playClip(engine::AudioSource* source, const engine::AudioClipRef& clip) {
    if (!source) return;
    // The clip and volume are set even with sound turned off; the setting only holds back the
    // playing.
    source->clip = clip;
    source->volume = 1.0f;
    if (PlayerPref::IsSoundOn) source->play();
}

void krelplayer::playPainSound(float damage) {
    const float time = now();
    // Holding breath selects the drowning clip alone and ignores blockState. Above water a blocked
    // hit is silent.
    const bool underWater = walker() && walker()->holdingBreath;
    const engine::AudioClipRef* clip = nullptr;
    if (underWater) {
        if (time > gotHitTimer && painDrown) clip = &painDrown;
    } else if (!blockState && time > gotHitTimer && painBig && painLittle) {
        // Health has already been lowered by ApplyDamage, so 15 damage at 50 health leaves 35 and
        // plays painBig although the hit itself is small.
        clip = damage > 30.0f || hitPoints < 40.0f ? &painBig : &painLittle;
    }
    if (!clip) return;
    playClip(otherfx.get(), *clip);
    // Hits landing in the next half to three quarters of a second make no pain sound. The timer
    // moves only when a clip was chosen.
    gotHitTimer = time + engine::globalRandom().range(0.5f, 0.75f);
}

// Turns the first-person camera part of the way towards a randomly tilted view. The draws choose
// the direction, and the damage chooses how far to go.
void krelplayer::kickView(float damage) {
    engine::SceneObject* cam = camera();
    if (!cam || thirdPerson()) return;
    engine::Random& random = engine::globalRandom();
    const float up = kickAmount(random.range(-100, 101));
    const float side = kickAmount(random.range(-100, 101));
    engine::Transform& view = cam->transform();
    const engine::Vec3 angles = view.localEulerAngles();
    const engine::Quat target = engine::Quat::euler({angles.x - up, angles.y - side, angles.z});

    // This is the fraction of the turn to make. With a painScreenKickAmt of 20, 10 damage gives
    // 0.05, and raised sights that are not a block cut it to about 0.017. A block replaces it with
    // 0.025, and the clamp stops heavy hits at 0.15.
    float t = damage / (painScreenKickAmt * 10.0f);
    if (zoomed && !flagOf(weapon(), weapon_calls::weapon::zoomIsBlock)) t /= 3.0f;
    if (blockState) t = 0.025f;
    t = engine::clamp(t, 0.0f, 0.15f);
    view.setLocalRotation(engine::slerp(view.localRotation(), target, t));
}

// Adds health, or takes it when the amount is negative. Ordinary negative amounts go through
// ApplyDamage with all its effects; hunger and thirst pass true, so their loss skips armour,
// blocking, the pain sound and the kick.
void krelplayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    if (hitPoints < 1.0f) return;
    const float before = hitPoints;
    if (hitPoints + healAmt > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (healAmt < 0.0f && !isHungryThirsty) {
        ApplyDamage(-healAmt);
    } else {
        hitPoints += healAmt;
    }
    // Healing stops at 300, but never takes away health the player already had above it.
    hitPoints = engine::clamp(hitPoints, 0.0f, std::max(kFixedHealCap, before));
    showHealthValue();
}

void krelplayer::UpdateHunger(float hungerAmt) {
    if (hitPoints < 1.0f) return;
    // Hunger counts upwards, so food is a negative amount. Restarting lastHungerTime here means
    // that eating also puts off the next hunger step.
    hungerPoints = engine::clamp(hungerPoints + hungerAmt, 0.0f, maxHungerPoints);
    lastHungerTime = now();
}

void krelplayer::UpdateThirst(float thirstAmt) {
    if (hitPoints < 1.0f) return;
    thirstPoints = engine::clamp(thirstPoints + thirstAmt, 0.0f, maxThirstPoints);
    lastThirstTime = now();
}

void krelplayer::updateRegeneration() {
    // The rate is per second of clock time: 10 at a 0.02 step adds 0.2. HealPlayer refuses health
    // under 1, so regeneration cannot revive a dead player.
    if (regenerateHealth && hitPoints < maxRegenHealth && now() > timeLastDamaged + healthRegenDelay)
        HealPlayer(healthRegenRate * world().clock().deltaTime(), false);
}

void krelplayer::updateHunger() {
    if (!usePlayerHunger) return;
    const float time = now();
    if (time > lastHungerTime + hungerInterval) UpdateHunger(1.0f);
    // The clamp in UpdateHunger lands exactly on maxHungerPoints, which is why an equality test
    // works here.
    if (hungerPoints == maxHungerPoints && time > lastStarveTime + starveInterval && hitPoints > 0.0f) {
        // The amount is handed over as healing, so starveDmgAmt must be negative to hurt.
        HealPlayer(starveDmgAmt, true);
        painFlash(PainColor);
        if (hitPoints < 1.0f)
            object().sendMessage(player_calls::Die.operation, {}, engine::MessageOptions::DontRequireReceiver);
        // One stamp spaces out the starvation damage and holds regeneration back as well.
        timeLastDamaged = lastStarveTime = time;
    }
}

void krelplayer::updateThirst() {
    if (!usePlayerThirst) return;
    const float time = now();
    if (time > lastThirstTime + thirstInterval) UpdateThirst(1.0f);
    // Works as in updateHunger: the clamp makes the equality hold, and thirstDmgAmt must be
    // negative to take health.
    if (thirstPoints == maxThirstPoints && time > lastThirstDmgTime + thirstDmgInterval && hitPoints > 0.0f) {
        HealPlayer(thirstDmgAmt, true);
        painFlash(PainColor);
        if (hitPoints < 1.0f) Die();
        timeLastDamaged = lastThirstDmgTime = time;
    }
}

// Death runs once: a player lingering between 0 and 1 health is not killed again by every tick.
void krelplayer::Die() {
    if (dead_) return;
    // Set before anything else, so repeated Die messages cannot create a second death screen or
    // schedule gameover again.
    dead_ = true;
    engine::log("Die function from krel script is called");
    if (engine::SceneObject* cam = camera())
        if (engine::SceneObject* screen = createFromTemplate(world(), DeathScreen, cam)) {
            screen->transform().setPosition(cam->transform().position());
            screen->transform().setRotation(engine::Quat::identity);
        }
    // Also ends a running bulletTime sequence, which checks this flag after each wait.
    bulletTimeActive = false;
    playClip(otherfx.get(), walker() && walker()->drowning ? dieDrown : die);
    stopWalker();
    PlayerPref::IsGameOver = true;
    createFromTemplate(world(), levelLoadFadeObj);
    if (GP_manager* gp = manager())
        if (engine::SceneObject* dropcam = gp->GPGameOver.Dropcam.get()) dropcam->setActive(true);
    invoke(player_calls::gameover.operation, 7.0f);
}

void krelplayer::gameover() {
    if (engine::SceneObject* cam = camera())
        if (auto* curves = cam->getComponent<engine::ColorCorrectionCurves>()) curves->setEnabled(true);
    if (GP_manager* gp = manager()) gp->GameOver();
}

void krelplayer::RestartMap() {
    // The scale may still be 0 from a pause or 0.2 from slow motion, and would otherwise carry on
    // into the restart.
    world().clock().setTimeScale(1.0f);
    if (engine::SceneObject* fade = createFromTemplate(world(), levelLoadFadeObj))
        engine::callOn(fade, menu_calls::FadeAndLoadLevel, false);
    restarting = true;
    stopWalker();
    setOn(weapon(), weapon_calls::weapon::shooting, 0.0f);
}

void krelplayer::UpdateHitTime() {
    // Opens the 0.3 second window that UpdateHitmarker tests. Clearing hitMarkerState lets a
    // second hit inside that window show and sound the marker again.
    hitTime = now();
    hitMarkerState = false;
}

void krelplayer::updateBulletTime() {
    if (!allowBulletTime) return;
    if (InputComponent && InputComponent->bulletTimePress) {
        bulletTimeActive = !bulletTimeActive;
        // The multiplier never falls below 1, so a small sloMoMoveSpeed cannot make the player
        // slower.
        if (krelRigidBodyWalker* walk = walker()) walk->moveSpeedMult = bulletTimeActive ? std::max(1.0f, sloMoMoveSpeed) : 1.0f;
    }
    const float scale = world().clock().timeScale();
    // Sounds follow the clock: at a time scale of 0.2 their pitch is 0.2 too.
    if (engine::AudioSource* fx = otherfx.get()) fx->pitch = scale;
    if (engine::AudioSource* marker = hitmarkfx.get()) marker->pitch = scale;
}

void krelplayer::ActivateBulletTime(float duration) { startSequence(bulletTime(duration), "ActivateBulletTime"); }

engine::Sequence krelplayer::bulletTime(float duration) {
    // A call during active bullet time does nothing; it does not lengthen the current one.
    if (bulletTimeActive) co_return;
    bulletTimeActive = true;
    const float start = now();
    while (bulletTimeActive) {
        // Checking every 0.1 game seconds lets the toggle key or Die end the effect early, and
        // means it can overrun its duration by about one step.
        co_await engine::wait::GameSeconds{0.1};
        if (now() > start + duration) bulletTimeActive = false;
    }
}

void krelplayer::OnHeadshotregistry(bool probablistic) {
    engine::log("Headshot has been registered for the krel script to do more now");
    if (!PlayerPref::IsSlowMOEffect) return;
    engine::log("SlowMOEffect is true");
    const int r = engine::globalRandom().range(0, 100);
    // With probablistic false each headshot slows time; with true, about one in five does.
    if (!probablistic || r < 20) SlowMo(3);
}

void krelplayer::SlowMo(int dur) { startSequence(slowMotion(dur), "SlowMo"); }

engine::Sequence krelplayer::slowMotion(int dur) {
    engine::log("Starting slowmo effect");
    world().clock().setTimeScale(kSlowMotionScale);
    // Real seconds are needed because the clock is running slowly: 3 game seconds at 0.2 would
    // last 15 real ones.
    co_await engine::wait::RealSeconds{static_cast<double>(dur)};
    // A pause, menu or end window that stopped time meanwhile keeps it stopped; what it will
    // restore later is normal speed, not the slow motion that has ended.
    engine::Clock& clock = world().clock();
    if (clock.timeScale() == kSlowMotionScale) {
        clock.setTimeScale(1.0f);
    } else {
        // If the player paused during slow motion, updateMenuAndPause saved 0.2 as the scale to
        // return to. Changing the saved value to 1 keeps the resume from bringing slow motion
        // back.
        if (menuTime == kSlowMotionScale) menuTime = 1.0f;
        if (pauseTime == kSlowMotionScale) pauseTime = 1.0f;
    }
    engine::log("Ending slowmo effect");
}

bool krelplayer::headshotslowmovalidator() const { return engine::globalRandom().range(0, 100) < 20; }

bool krelplayer::probgen(float prob) const {
    // The comparison is strict, so a prob of 0 or less can never succeed, since the draw starts at
    // 0.
    return engine::clamp(prob, 0.0f, 100.0f) > static_cast<float>(engine::globalRandom().range(0, 100));
}

}  // namespace game
