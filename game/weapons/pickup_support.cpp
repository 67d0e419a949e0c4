/*
 * Finds the player's parts through the camera rig and handles a pick-up's collisions, sound and
 * removal. Nothing is cached: each finder looks the rig up again on every call and ends in null
 * when a link of the chain is absent. The sound goes out through a pooled emitter, so it does not
 * depend on the pick-up still being there.
 */
#include "game/weapons/pickup_support.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/player/camera_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"
#include "game/weapons/free_pooled_objects.h"
#include "game/weapons/play_audio_at_pos.h"
#include "game/weapons/player_weapons.h"

namespace game {
namespace {

constexpr float kVolume = 0.75f;
constexpr float kSpatialBlend = 1.0f;
constexpr float kPitch = 1.0f;
constexpr float kMinDistance = 1.0f;
constexpr float kMaxDistance = 500.0f;

// The control on the main camera wins. The world search runs only when there is no main camera or
// it carries no CameraControl.
const CameraControl* cameraRig(const engine::World& world) {
    const engine::Camera* camera = engine::Camera::main(world);
    const CameraControl* control = camera ? camera->object().getComponent<CameraControl>() : nullptr;
    return control ? control : world.findComponent<CameraControl>(true);
}

}  // namespace

krelplayer* findPickupPlayer(const engine::World& world) {
    const CameraControl* rig = cameraRig(world);
    const engine::SceneObject* player = rig ? rig->playerObj.get() : nullptr;
    return player ? player->getComponent<krelplayer>() : nullptr;
}

PlayerWeapons* findPickupInventory(const engine::World& world) {
    const CameraControl* rig = cameraRig(world);
    const engine::SceneObject* weapons = rig ? rig->weaponObj.get() : nullptr;
    return weapons ? weapons->getComponentInChildren<PlayerWeapons>(true) : nullptr;
}

// The pairs are ignored one by one for the colliders found now, so a collider added to the pick-up
// later is not covered. Without physics or a capsule nothing changes.
void letPlayerWalkThrough(engine::SceneObject& pickup) {
    engine::PhysicsWorld* physics = engine::PhysicsWorld::of(pickup.world());
    const krelRigidBodyWalker* walker = pickup.world().findComponent<krelRigidBodyWalker>(true);
    const engine::Collider* capsule = walker ? walker->capsule.get() : nullptr;
    if (!physics || !capsule) return;
    for (const engine::Collider* collider : pickup.getComponentsInChildren<engine::Collider>(true))
        physics->ignoreCollision(*collider, *capsule);
}

void playPickupSound(const engine::SceneObject& pickup, const engine::AudioClipRef& clip) {
    if (!PlayerPref::IsSoundOn) return;
    PlayAudioAtPos::PlayClipAt(pickup.world(), clip, pickup.transform().position(), kVolume, kSpatialBlend, kPitch,
                               kMinDistance, kMaxDistance);
}

void destroyPickup(engine::SceneObject& pickup) {
    // Must come before the destroy, which would otherwise take the pooled copies along with the
    // pick-up.
    FreePooledObjects(pickup);
    pickup.world().destroy(pickup);
}

}  // namespace game
