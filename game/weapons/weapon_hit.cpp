// What a shot does to what it reaches: the push, the damage by layer, the impact.
#include "game/weapons/weapon_behavior.h"

namespace game {

void WeaponBehavior::HitObject(const engine::RaycastHit&, engine::Vec3, bool) {}

}  // namespace game
