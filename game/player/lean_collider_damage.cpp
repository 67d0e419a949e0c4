/*
 * Finds the player through the main camera's control component at the start, then hands it any
 * damage this object receives.
 */
#include "game/player/lean_collider_damage.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "game/player/camera_control.h"
#include "game/player/krelplayer.h"
#include "game/player/player_calls.h"

namespace game {

void LeanColliderDamage::describe(engine::TypeBuilder<LeanColliderDamage>& t) {
    t.operation(player_calls::LeanApplyDamage, &LeanColliderDamage::ApplyDamage);
}

// If any link is missing, the reference keeps its earlier value.
void LeanColliderDamage::onStart() {
    const engine::Camera* cam = engine::Camera::main(world());
    const CameraControl* control = cam ? cam->object().getComponent<CameraControl>() : nullptr;
    if (control && control->playerObj) FPSPlayerComponent = control->playerObj->getComponent<krelplayer>();
}

// The attacker defaults to null and the melee flag to false. Without a player the damage is
// dropped.
void LeanColliderDamage::ApplyDamage(float damage) {
    if (krelplayer* player = FPSPlayerComponent.get()) player->ApplyDamage(damage);
}

}  // namespace game
