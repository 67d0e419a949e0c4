#include "game/enemies/register_enemies.h"

#include "engine/core/type_registry.h"
#include "game/weapons/register_weapons.h"

namespace game {

void registerEnemyTypes() {
    registerWeaponTypes();
    // Each component registers on its own line below.
}

}  // namespace game
