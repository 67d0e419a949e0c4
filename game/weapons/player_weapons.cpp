#include "game/weapons/player_weapons.h"

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "game/missions/gp_manager.h"
#include "game/player/camera_control.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/weapon_behavior.h"

namespace game {

MissionLoadout missionLoadout(int, bool) { return {}; }

void PlayerWeapons::describe(engine::TypeBuilder<PlayerWeapons>& t) {
    t.field("weaponOrder", &PlayerWeapons::weaponOrder)
        .field("weaponBehaviors", &PlayerWeapons::weaponBehaviors)
        .field("grenadeOrder", &PlayerWeapons::grenadeOrder)
        .field("firstWeapon", &PlayerWeapons::firstWeapon)
        .field("maxWeapons", &PlayerWeapons::maxWeapons)
        .field("backupWeapon", &PlayerWeapons::backupWeapon)
        .field("grenadeWeapon", &PlayerWeapons::grenadeWeapon)
        .field("totalWeapons", &PlayerWeapons::totalWeapons)
        .field("currentWeapon", &PlayerWeapons::currentWeapon)
        .field("currentGrenade", &PlayerWeapons::currentGrenade)
        .field("meleeWeaponIdx", &PlayerWeapons::meleeWeaponIdx)
        .field("primaryWeaponIdx", &PlayerWeapons::primaryWeaponIdx)
        .field("secondaryWeaponIdx", &PlayerWeapons::secondaryWeaponIdx)
        .field("switchTime", &PlayerWeapons::switchTime)
        .field("sprintSwitchTime", &PlayerWeapons::sprintSwitchTime)
        .field("switching", &PlayerWeapons::switching)
        .field("sprintSwitching", &PlayerWeapons::sprintSwitching)
        .field("displayingGrenade", &PlayerWeapons::displayingGrenade)
        .field("grenDisplayTime", &PlayerWeapons::grenDisplayTime)
        .field("dropWeapon", &PlayerWeapons::dropWeapon)
        .field("deadDropped", &PlayerWeapons::deadDropped)
        .field("finishedDeadDrop", &PlayerWeapons::finishedDeadDrop)
        .field("pullGrenadeState", &PlayerWeapons::pullGrenadeState)
        .field("grenadeThrownState", &PlayerWeapons::grenadeThrownState)
        .field("offhandThrowActive", &PlayerWeapons::offhandThrowActive)
        .field("prevWepToGrenIndex", &PlayerWeapons::prevWepToGrenIndex)
        .field("changesnd", &PlayerWeapons::changesnd)
        .field("aSources", &PlayerWeapons::aSources)
        .field("aSource", &PlayerWeapons::aSource)
        .field("audioPaused", &PlayerWeapons::audioPaused)
        .field("ammoGuiObjInstance", &PlayerWeapons::ammoGuiObjInstance)
        .field("sunLightObj", &PlayerWeapons::sunLightObj)
        .field("shadeColor", &PlayerWeapons::shadeColor)
        .field("waterMuzzleFlashColor", &PlayerWeapons::waterMuzzleFlashColor)
        .field("shellParentTime", &PlayerWeapons::shellParentTime)
        .field("shellDzParentTime", &PlayerWeapons::shellDzParentTime)
        .field("shellBtParentTime", &PlayerWeapons::shellBtParentTime)
        .field("GrenadeWeaponBehaviorComponent", &PlayerWeapons::GrenadeWeaponBehaviorComponent)
        .field("CurrentWeaponBehaviorComponent", &PlayerWeapons::CurrentWeaponBehaviorComponent)
        .field("playerObj", &PlayerWeapons::playerObj)
        .field("cameraObj", &PlayerWeapons::cameraObj)
        .field("InputComponent", &PlayerWeapons::InputComponent)
        .field("FPSWalkerComponent", &PlayerWeapons::FPSWalkerComponent)
        .field("FPSPlayerComponent", &PlayerWeapons::FPSPlayerComponent)
        .field("IronsightsComponent", &PlayerWeapons::IronsightsComponent)
        .field("CameraControlComponent", &PlayerWeapons::CameraControlComponent)
        .field("WeaponMeshAnimationComponent", &PlayerWeapons::WeaponMeshAnimationComponent)
        .field("WeaponObjAnimationComponent", &PlayerWeapons::WeaponObjAnimationComponent)
        .field("CurWeaponObjAnimationComponent", &PlayerWeapons::CurWeaponObjAnimationComponent)
        .field("CameraAnimationComponent", &PlayerWeapons::CameraAnimationComponent)
        .field("mainCamTransform", &PlayerWeapons::mainCamTransform)
        .field("Ob_GPmanaer", &PlayerWeapons::Ob_GPmanaer)
        .operation("DropWeapon", &PlayerWeapons::DropWeapon)
        .operation("UpdateTotalWeapons", &PlayerWeapons::UpdateTotalWeapons)
        .operation("GiveAllWeaponsAndAmmo", &PlayerWeapons::GiveAllWeaponsAndAmmo);
}

engine::Sequence PlayerWeapons::SelectWeapon(int, bool, bool) { co_return; }
void PlayerWeapons::startSelectWeapon(int, bool, bool) {}
void PlayerWeapons::DropWeapon(int) {}
void PlayerWeapons::UpdateTotalWeapons() {}
engine::Sequence PlayerWeapons::DisplayGrenadeSwitch() { co_return; }
void PlayerWeapons::GiveAllWeaponsAndAmmo() {}
WeaponBehavior* PlayerWeapons::weaponAt(int) const { return nullptr; }
void PlayerWeapons::onCreate() {}
void PlayerWeapons::onUpdate() {}
void PlayerWeapons::onLateUpdate() {}

}  // namespace game
