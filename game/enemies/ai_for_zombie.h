#pragma once
// The simple zombie: it walks to a fixed target, hurts the player once when it gets there and is
// gone a second later; shots wear its power down until it dies.
#include <string>

#include "engine/audio/audio_clip_field.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "game/weapons/weapon_hit.h"

namespace engine {
class NavAgent;
class StateMachine;
}  // namespace engine

namespace game {

class krelplayer;

class AI_For_Zombie : public engine::Component, public WeaponHitReceiver {
public:
    engine::Ref<engine::SceneObject> Target;
    engine::Ref<engine::NavAgent> nav;
    engine::Ref<engine::StateMachine> anim;
    float Zombie_power = 100;
    bool Is_zombie_kill = false;
    engine::Ref<krelplayer> fpsplayer;
    engine::AudioClipRef acHurt, acDeath;
    std::string behavior = "SeeTarget";
    float TargetDistance = 0;
    bool is_play_hurtsound = false;

    static constexpr float kReach = 2;
    static constexpr float kBite = 10;

    static void describe(engine::TypeBuilder<AI_For_Zombie>& type);

    // Deferred to start, so a spawner that sets Target after creating the zombie is heard.
    void onStart() override;
    void onUpdate() override;

    void Hit();
    void ApplyDemange(float demage);

    HitRow hitRow() const override { return HitRow::AI_For_Zombie; }
    void receiveWeaponHit(const WeaponHit& hit) override;

private:
    // The damage itself; true when this hit killed it.
    bool takeDemange(float demage);
    void playSound(const engine::AudioClipRef& clip);
    void play(const char* state);
};

}  // namespace game
