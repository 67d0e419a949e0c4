// Readiness and handling: the sprint gate and pose, the empty click, throw-by-release, the
// off-hand bash, the flashlight and the ammunition display.
#include "game/weapons/weapon_behavior.h"

namespace game {

void WeaponBehavior::updateSprintGate() {}
void WeaponBehavior::updateSprintPose() {}
void WeaponBehavior::updateEmptyClick() {}
void WeaponBehavior::updateThrowByRelease() {}
void WeaponBehavior::updateOffhandBash() {}
void WeaponBehavior::updateFlashlight() {}
void WeaponBehavior::updateAmmoDisplay() {}
void WeaponBehavior::setLight(bool) {}
void WeaponBehavior::CancelWeaponPull() {}

}  // namespace game
