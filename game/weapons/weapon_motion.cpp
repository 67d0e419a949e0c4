// The weapon model's own motion: third-person hide, pose smoothing, the roll, shading.
#include "game/weapons/weapon_behavior.h"

namespace game {

void WeaponBehavior::updateThirdPersonScale() {}
void WeaponBehavior::updatePoseSmoothing() {}
void WeaponBehavior::updateRoll() {}
void WeaponBehavior::updateShading() {}

}  // namespace game
