#pragma once
// An arrow or bolt from the pool: it flies under physics, looks a short way ahead each frame,
// damages and sticks in what it meets (riding it when that moves), becomes an ammunition pick-up,
// comes loose when what it stuck in breaks, and goes back to the pool after a while.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"

namespace engine {
class BoxCollider;
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace engine

namespace game {

class krelplayer;

class ArrowObject : public engine::Component {
public:
    float damage = 50;
    float damageAdd = 20;
    float damageAddAmt = 0;  // this shot's extra damage, set by the weapon
    float force = 3;
    float velFactor = 0;     // this shot's draw strength, set by the weapon
    float visibleDelay = 0;  // hidden this long after launch, set by the weapon
    int objectPoolIndex = 0;  // set by the weapon
    float waitDuration = 30;
    float hitCheckDist = 0.4f;
    engine::LayerMask rayMask = engine::kAllLayers;
    engine::Vec3 scale{1, 1, 1};
    engine::Vec3 initialColSize{0.05f, 0.05f, 0.6f};
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::MeshRenderer> myMeshRenderer;
    engine::Ref<engine::BoxCollider> myBoxCol;
    engine::Ref<engine::Component> AmmoPickupComponent;
    engine::Ref<krelplayer> FPSPlayerComponent;
    bool hit = false;
    bool falling = false;
    engine::Ref<engine::Collider> hitCol;
    engine::RaycastHit arrowRayHit;
    float hitTime = 0;
    float startTime = 0;
    engine::Ref<engine::SceneObject> emptyObject;

    // Ready for a new flight; the weapon calls it after taking the arrow from the pool.
    void InitializeProjectile();
    void HitTarget(const engine::RaycastHit& rayHit);
    // Off what it stuck in: a loose, solid body that can be picked up. `detach` also unparents it.
    void comeLoose(bool detach);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<ArrowObject>& type);

private:
    void findParts();
    void fly();
    void whileStuck();
    void backToPool();
    void rideOn(const engine::RaycastHit& rayHit);
    void damageTarget(const engine::RaycastHit& rayHit);
    void dropAnchor();
    float now() const;
    const engine::Collider* playerCapsule();
    engine::Ref<engine::Collider> playerCapsule_;
};

}  // namespace game
