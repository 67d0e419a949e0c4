#include "game/enemies/register_enemies.h"

#include "engine/core/type_registry.h"
#include "game/enemies/ai.h"
#include "game/enemies/ai_for_zombie.h"
#include "game/weapons/register_weapons.h"

namespace game {

void registerEnemyTypes() {
    registerWeaponTypes();
    // Each component registers on its own line below.
    engine::registerType<AI>("AI");
    engine::registerType<AI_For_Zombie>("AI_For_Zombie");
}

}  // namespace game
