// The magazine and shell-by-shell reload, its automatic start and its cancels.
#include "game/weapons/weapon_behavior.h"

namespace game {

engine::Sequence WeaponBehavior::Reload() { co_return; }
void WeaponBehavior::updateAutoReloadAndCancel() {}
void WeaponBehavior::updateReloadButton() {}
void WeaponBehavior::startReload() {}
void WeaponBehavior::cancelReload() {}
bool WeaponBehavior::CheckForReload() { return false; }
bool WeaponBehavior::fireInterruptsShellReload() const { return false; }

}  // namespace game
