#include "game/weapons/weapon_pivot.h"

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
#include "game/weapons/weapon_calls.h"
#include "game/weapons/weapon_pivot.h"

namespace game {

void WeaponPivot::describe(engine::TypeBuilder<WeaponPivot>& t) {
    t.field("pivot", &WeaponPivot::pivot)
        .field("childTransform", &WeaponPivot::childTransform)
        .field("noDeadzoneAiming", &WeaponPivot::noDeadzoneAiming)
        .field("deadzoneLooking", &WeaponPivot::deadzoneLooking)
        .field("deadzoneZooming", &WeaponPivot::deadzoneZooming)
        .field("swayLeadingMode", &WeaponPivot::swayLeadingMode)
        .field("swayLeadingFollowCrosshair", &WeaponPivot::swayLeadingFollowCrosshair)
        .field("verticalSpeed", &WeaponPivot::verticalSpeed)
        .field("horizontalSpeed", &WeaponPivot::horizontalSpeed)
        .field("swayAmount", &WeaponPivot::swayAmount)
        .field("neutralSpeed", &WeaponPivot::neutralSpeed)
        .field("animSpeed", &WeaponPivot::animSpeed)
        .field("maxFreeAimFOV", &WeaponPivot::maxFreeAimFOV)
        .field("mouseOffsetTarg", &WeaponPivot::mouseOffsetTarg)
        .field("animOffsetTarg", &WeaponPivot::animOffsetTarg)
        .field("sumX", &WeaponPivot::sumX)
        .field("sumY", &WeaponPivot::sumY)
        .field("x", &WeaponPivot::x)
        .field("y", &WeaponPivot::y)
        .field("AnimationComponent", &WeaponPivot::AnimationComponent)
        .field("PlayerWeaponsComponent", &WeaponPivot::PlayerWeaponsComponent)
        .field("FPSPlayerComponent", &WeaponPivot::FPSPlayerComponent)
        .field("FPSWalkerComponent", &WeaponPivot::FPSWalkerComponent)
        .field("InputComponent", &WeaponPivot::InputComponent)
        .field("MouseLookComponent", &WeaponPivot::MouseLookComponent)
        .field("IronsightsComponent", &WeaponPivot::IronsightsComponent)
        .operation(weapon_calls::pivot::PlayAnim, &WeaponPivot::PlayAnim)
        .operation(weapon_calls::pivot::PlayJumpAnim, &WeaponPivot::PlayJumpAnim)
        .operation(weapon_calls::pivot::PlayLandAnim, &WeaponPivot::PlayLandAnim)
        .operation("ToggleDeadzoneZooming", &WeaponPivot::ToggleDeadzoneZooming)
        .operation("ToggleSwayLeadingMode", &WeaponPivot::ToggleSwayLeadingMode);
}

void WeaponPivot::onStart() {}
void WeaponPivot::onUpdate() {}
void WeaponPivot::PlayAnim() {}
void WeaponPivot::PlayJumpAnim() {}
void WeaponPivot::PlayLandAnim() {}

}  // namespace game
