// The fire input, the fire-mode button, the gates of a shot and the shot itself.
#include "game/weapons/weapon_behavior.h"

namespace game {

void WeaponBehavior::updateFireInput() {}
void WeaponBehavior::updateFireModeButton() {}
void WeaponBehavior::Fire() {}
engine::Sequence WeaponBehavior::FireOneShot() { co_return; }
void WeaponBehavior::fireRay(int) {}
void WeaponBehavior::meleeCast() {}
void WeaponBehavior::launchProjectile() {}
engine::Vec3 WeaponBehavior::SprayDirection() { return {}; }
void WeaponBehavior::WeaponKick() {}
void WeaponBehavior::PlayerAltAutoFireSources(double) {}

}  // namespace game
