/*
 * Registers the player's walking, lean damage, look, camera, bob and pain fade components with the
 * engine's type registry.
 */
#include "engine/core/type_registry.h"
#include "game/player/camera_control.h"
#include "game/player/horizontal_bob.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/lean_collider_damage.h"
#include "game/player/pain_fade.h"
#include "game/player/register_player.h"
#include "game/player/smooth_mouse_look.h"
#include "game/player/vertical_bob.h"

namespace game {

void registerMotionTypes() {
    // The strings are the type names used by calls by name: player_calls repeats SmoothMouseLook
    // and LeanColliderDamage, so a rename has to be made in both places.
    engine::registerType<krelRigidBodyWalker>("krelRigidBodyWalker");
    engine::registerType<LeanColliderDamage>("LeanColliderDamage");
    engine::registerType<SmoothMouseLook>("SmoothMouseLook");
    engine::registerType<CameraControl>("CameraControl");
    engine::registerType<HorizontalBob>("HorizontalBob");
    engine::registerType<VerticalBob>("VerticalBob");
    engine::registerType<PainFade>("PainFade");
}

}  // namespace game
