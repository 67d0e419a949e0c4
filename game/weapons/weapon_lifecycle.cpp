// The weapon's creation, its drawing (InitializeWeapon) and the order of its frame.
#include "game/weapons/weapon_behavior.h"

namespace game {

void WeaponBehavior::onCreate() {}
void WeaponBehavior::InitializeWeapon() {}
void WeaponBehavior::onUpdate() {}
void WeaponBehavior::onLateUpdate() {}
void WeaponBehavior::findReferences() {}
void WeaponBehavior::setUpAmmoWidgets() {}
float WeaponBehavior::now() const { return 0; }
bool WeaponBehavior::reloading() const { return false; }

}  // namespace game
