#include "game/weapons/gun_sway.h"

#include "game/player/camera_control.h"
#include "game/player/horizontal_bob.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/smooth_mouse_look.h"
#include "game/player/vertical_bob.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_pivot.h"

namespace game {

void GunSway::describe(engine::TypeBuilder<GunSway>& t) {
    t.field("dampSpeed", &GunSway::dampSpeed)
        .field("swingAmt", &GunSway::swingAmt)
        .field("swingSpeed", &GunSway::swingSpeed)
        .field("gunBobRoll", &GunSway::gunBobRoll)
        .field("gunBobYaw", &GunSway::gunBobYaw)
        .field("swayAmount", &GunSway::swayAmount)
        .field("rollSwayAmount", &GunSway::rollSwayAmount)
        .field("walkBobYawAmount", &GunSway::walkBobYawAmount)
        .field("walkBobRollAmount", &GunSway::walkBobRollAmount)
        .field("sprintBobYawAmount", &GunSway::sprintBobYawAmount)
        .field("sprintBobRollAmount", &GunSway::sprintBobRollAmount)
        .field("dzAiming", &GunSway::dzAiming)
        .field("localSide", &GunSway::localSide)
        .field("localRaise", &GunSway::localRaise)
        .field("zDamp", &GunSway::zDamp)
        .field("cameraObj", &GunSway::cameraObj)
        .field("PlayerWeaponsComponent", &GunSway::PlayerWeaponsComponent)
        .field("FPSPlayerComponent", &GunSway::FPSPlayerComponent)
        .field("FPSWalkerComponent", &GunSway::FPSWalkerComponent)
        .field("InputComponent", &GunSway::InputComponent)
        .field("MouseLookComponent", &GunSway::MouseLookComponent)
        .field("IronsightsComponent", &GunSway::IronsightsComponent);
}

void GunSway::onStart() {}
void GunSway::onUpdate() {}

}  // namespace game
