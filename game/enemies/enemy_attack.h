#pragma once
// A character's attack: a zombie's blow and an armed character's gunfire alike. Each shot is an
// instant ray from the eye to the aim point that damages the first thing it meets outside the
// character; the behaviour fires the first shot of an attack, this component the rest of a burst.
#include <vector>

#include "engine/audio/audio_clip_field.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class AI;
class krelRigidBodyWalker;

class EnemyAttack : public engine::Component {
public:
    // Configuration (templates).
    float range = 100;
    float inaccuracy = 0.5f;
    float fireRate = 0.097f;
    int burstShots = 0;
    int randomShots = 0;
    float force = 20;
    float damage = 10;
    bool isMeleeAttack = false;
    bool reloading = false;
    engine::Ref<engine::MeshRenderer> muzzleFlash;
    engine::AudioClipRef firesnd;
    float fireFxRandPitch = 0.86f;

    // References found at enable.
    engine::Ref<AI> AIComponent;
    engine::Ref<engine::Component> WeaponEffectsComponent;
    engine::Ref<krelRigidBodyWalker> FPSWalker;
    engine::Ref<engine::SceneObject> playerObj;
    engine::Transform* myTransform = nullptr;
    engine::Transform* muzzleFlashTransform = nullptr;
    engine::Ref<engine::AudioSource> aSource;

    // Run-time state.
    engine::Vec3 targetPos;
    engine::Vec3 rayOrigin;
    engine::Vec3 targetDir;
    std::vector<engine::RaycastHit> hits;
    bool hitObject = false;
    float damageAmt = 0;
    bool shooting = false;
    double shootStartTime = 0;
    bool doneShooting = true;
    int shotsFired = 0;
    int randShotsAmt = 0;
    bool randBurstState = false;
    bool mFlashState = false;

    void Fire();

    void onEnable() override;
    void onUpdate() override;
    void onLateUpdate() override;

    static void describe(engine::TypeBuilder<EnemyAttack>& type);

private:
    void FireOneShot();
    bool targetStillValid() const;
    const engine::RaycastHit* firstHitOutsideSelf() const;
    void damageByLayer(const engine::RaycastHit& hit);
    void playFireSound();
    double now() const;
};

}  // namespace game
