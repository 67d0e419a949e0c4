#pragma once
// A character's health and death: every hit on it ends here, whether through a body part or on
// its main collider. Below 65 % it turns on its attacker; at 0 it dies once, as a rag doll, by
// animation, or replaced by a separate rag doll, leaves the registry and its spawner, counts the
// kill for the gameplay manager and the run's record and starts the removal of its body. Later
// hits push the corpse.
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip_field.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"
#include "engine/ui/ui_event.h"
#include "game/enemies/kill_record.h"
#include "game/weapons/weapon_hit.h"

namespace engine {
class MinimapMarker;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class AI;
class GP_manager;
class RemoveBody;

class CharacterDamage : public engine::Component, public WeaponHitReceiver {
public:
    using Template = engine::Asset<engine::TemplateAsset>;
    using ObjectRef = engine::Ref<engine::SceneObject>;

    engine::UiEvent onDie;
    engine::Ref<AI> AIComponent;
    engine::Ref<RemoveBody> RemoveBodyComponent;
    float hitPoints = 100;
    float initialHitPoints = 0;
    Template gunItem;
    ObjectRef gunObj;
    ObjectRef gunInst;
    float gunStayTime = -1;
    std::vector<engine::Ref<engine::Rigidbody>> bodies;
    bool ragdollActive = false;
    bool ragdollState = false;
    Template deadReplacement;
    ObjectRef dead;
    engine::AudioClipRef dieSound;
    bool notParent = false;
    bool removeBody = false;
    float bodyStayTime = 15;
    float sloMoDeathChance = 0;
    bool sloMoBackstab = true;
    float sloMoDeathTime = 0.9f;
    float sloMoBackstabTime = 0.9f;
    engine::Vec3 attackerPos2;
    engine::Vec3 attackDir2;
    bool explosionCheck = false;
    engine::LayerMask raymask = engine::layerBit(13);
    engine::Ref<GP_manager> Ob_GPmanaer;
    bool DoNotUsetRegdoll = false;
    bool IsUseRandomAnimation = false;
    int DeathExplosionPoolId = 0;
    ObjectRef Hostage;
    int POST_DEATH_HITS = 0;
    engine::Ref<engine::MinimapMarker> MMIcon;

    // For input scripts and tests (the message "ApplyDamage" with an amount): the player's hit
    // from where he stands, without a body part.
    void ApplyDamageFromScript(float damage);
    // A hit on the character; `hitBody` and `shotArea` are the body part's when it came through one.
    void ApplyDamage(float damage, engine::Vec3 attackDir, engine::Vec3 attackerPos, engine::Transform* attacker,
                     bool isPlayer, bool isExplosion, engine::Rigidbody* hitBody, float bodyForce,
                     std::string_view shotArea = kBodyHitArea);
    void SetRagdollAnimation();
    void setpowerbar();
    engine::Sequence ApplyForce(engine::Rigidbody* body, float force);

    // A weapon's hit on the main collider.
    HitRow hitRow() const override { return HitRow::CharacterDamage; }
    void receiveWeaponHit(const WeaponHit& hit) override;

    bool isDead() const { return hitPoints <= 0; }

    void onEnable() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<CharacterDamage>& type);

private:
    void takePostDeathHit(engine::Rigidbody* hitBody, float bodyForce);
    void retaliate(engine::Transform* attacker, bool isPlayer, bool isExplosion);
    bool playerBehindWithMelee() const;
    void die(engine::Rigidbody* hitBody, float bodyForce, bool isPlayer, std::string_view shotArea);
    void Die();
    void RagDollDie(engine::Rigidbody* hitBody, float bodyForce);
    void replaceByDeadBody();
    void pushReplacement(engine::SceneObject& replacement);
    void leaveRegistryAndSpawner();
    void startRemoval(RemoveBody* removal, std::string_view line);
    void playDieSound();
    void countKill(bool isPlayer, std::string_view shotArea);
    void startBurst();
    engine::Sequence DestroyBody();
    void makeBodiesFollowAnimation();
    void makeBodiesFall();
    void dropGun();
    GP_manager* gameplayManager();
    engine::SceneObject* player() const;

    bool deathRan_ = false;   // the death runs once, whatever reaches 0 later
    bool bursting_ = false;   // a burst is on its way; one per body
};

}  // namespace game
