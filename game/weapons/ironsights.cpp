#include "game/weapons/ironsights.h"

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

void Ironsights::describe(engine::TypeBuilder<Ironsights>& t) {
    t.field("zoomMode", &Ironsights::zoomMode)
        .field("defaultFov", &Ironsights::defaultFov)
        .field("sprintFov", &Ironsights::sprintFov)
        .field("weaponCamFovDiff", &Ironsights::weaponCamFovDiff)
        .field("FovSmoothSpeed", &Ironsights::FovSmoothSpeed)
        .field("zoomSensitivity", &Ironsights::zoomSensitivity)
        .field("zoomSfxState", &Ironsights::zoomSfxState)
        .field("sightsUpSnd", &Ironsights::sightsUpSnd)
        .field("sightsDownSnd", &Ironsights::sightsDownSnd)
        .field("reloading", &Ironsights::reloading)
        .field("gun", &Ironsights::gun)
        .field("gunObj", &Ironsights::gunObj)
        .field("WeaponBehaviorComponent", &Ironsights::WeaponBehaviorComponent)
        .field("switchMove", &Ironsights::switchMove)
        .field("climbMove", &Ironsights::climbMove)
        .field("side", &Ironsights::side)
        .field("raise", &Ironsights::raise)
        .field("jumpAmt", &Ironsights::jumpAmt)
        .field("usePerlinNoise", &Ironsights::usePerlinNoise)
        .field("CamBobAmts", &Ironsights::CamBobAmts)
        .field("perlinFactors", &Ironsights::perlinFactors)
        .field("perlinScales", &Ironsights::perlinScales)
        .field("perlinSpeeds", &Ironsights::perlinSpeeds)
        .field("perlinHeight", &Ironsights::perlinHeight)
        .field("perlinWidth", &Ironsights::perlinWidth)
        .field("camBobPerlinAmt", &Ironsights::camBobPerlinAmt)
        .field("horizontalGunPosAmt", &Ironsights::horizontalGunPosAmt)
        .field("gunup", &Ironsights::gunup)
        .field("gunRunSide", &Ironsights::gunRunSide)
        .field("gunRunUp", &Ironsights::gunRunUp)
        .field("bobDampSpeed", &Ironsights::bobDampSpeed)
        .field("nextPos", &Ironsights::nextPos)
        .field("newPos", &Ironsights::newPos)
        .field("bobPos", &Ironsights::bobPos)
        .field("zPosRec", &Ironsights::zPosRec)
        .field("zPosRecNext", &Ironsights::zPosRecNext)
        .field("nextFov", &Ironsights::nextFov)
        .field("newFov", &Ironsights::newFov)
        .field("idleBobAmt", &Ironsights::idleBobAmt)
        .field("swimBobAmt", &Ironsights::swimBobAmt)
        .field("rollReturnSpeed", &Ironsights::rollReturnSpeed)
        .field("rollReturnSpeedSwim", &Ironsights::rollReturnSpeedSwim)
        .field("sprintStrafeRoll", &Ironsights::sprintStrafeRoll)
        .field("walkStrafeRoll", &Ironsights::walkStrafeRoll)
        .field("btLookRoll", &Ironsights::btLookRoll)
        .field("swimLookRoll", &Ironsights::swimLookRoll)
        .field("lookRoll", &Ironsights::lookRoll)
        .field("WalkHorizontalBobAmount", &Ironsights::WalkHorizontalBobAmount)
        .field("WalkVerticalBobAmount", &Ironsights::WalkVerticalBobAmount)
        .field("WalkBobPitchAmount", &Ironsights::WalkBobPitchAmount)
        .field("WalkBobRollAmount", &Ironsights::WalkBobRollAmount)
        .field("WalkBobYawAmount", &Ironsights::WalkBobYawAmount)
        .field("WalkBobSpeed", &Ironsights::WalkBobSpeed)
        .field("CrouchHorizontalBobAmount", &Ironsights::CrouchHorizontalBobAmount)
        .field("CrouchVerticalBobAmount", &Ironsights::CrouchVerticalBobAmount)
        .field("CrouchBobPitchAmount", &Ironsights::CrouchBobPitchAmount)
        .field("CrouchBobRollAmount", &Ironsights::CrouchBobRollAmount)
        .field("CrouchBobYawAmount", &Ironsights::CrouchBobYawAmount)
        .field("CrouchBobSpeed", &Ironsights::CrouchBobSpeed)
        .field("ProneHorizontalBobAmount", &Ironsights::ProneHorizontalBobAmount)
        .field("ProneVerticalBobAmount", &Ironsights::ProneVerticalBobAmount)
        .field("ProneBobPitchAmount", &Ironsights::ProneBobPitchAmount)
        .field("ProneBobRollAmount", &Ironsights::ProneBobRollAmount)
        .field("ProneBobYawAmount", &Ironsights::ProneBobYawAmount)
        .field("ProneBobSpeed", &Ironsights::ProneBobSpeed)
        .field("ZoomHorizontalBobAmount", &Ironsights::ZoomHorizontalBobAmount)
        .field("ZoomVerticalBobAmount", &Ironsights::ZoomVerticalBobAmount)
        .field("ZoomBobPitchAmount", &Ironsights::ZoomBobPitchAmount)
        .field("ZoomBobRollAmount", &Ironsights::ZoomBobRollAmount)
        .field("ZoomBobYawAmount", &Ironsights::ZoomBobYawAmount)
        .field("ZoomBobSpeed", &Ironsights::ZoomBobSpeed)
        .field("SprintHorizontalBobAmount", &Ironsights::SprintHorizontalBobAmount)
        .field("SprintVerticalBobAmount", &Ironsights::SprintVerticalBobAmount)
        .field("SprintBobPitchAmount", &Ironsights::SprintBobPitchAmount)
        .field("SprintBobRollAmount", &Ironsights::SprintBobRollAmount)
        .field("SprintBobYawAmount", &Ironsights::SprintBobYawAmount)
        .field("SprintBobSpeed", &Ironsights::SprintBobSpeed)
        .field("weaponCameraObj", &Ironsights::weaponCameraObj)
        .field("FPSPlayerComponent", &Ironsights::FPSPlayerComponent)
        .field("FPSWalkerComponent", &Ironsights::FPSWalkerComponent)
        .field("InputComponent", &Ironsights::InputComponent)
        .field("MouseLookComponent", &Ironsights::MouseLookComponent)
        .field("CameraControlComponent", &Ironsights::CameraControlComponent)
        .field("PlayerWeaponsComponent", &Ironsights::PlayerWeaponsComponent)
        .field("WeaponPivotComponent", &Ironsights::WeaponPivotComponent)
        .field("VerticalBobComponent", &Ironsights::VerticalBobComponent)
        .field("HorizontalBobComponent", &Ironsights::HorizontalBobComponent);
}

void Ironsights::onStart() {}
void Ironsights::onUpdate() {}

}  // namespace game
