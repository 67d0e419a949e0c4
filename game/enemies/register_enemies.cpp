#include "game/enemies/register_enemies.h"

#include "engine/core/type_registry.h"
#include "game/enemies/enemy_registry.h"
#include "game/enemies/npc_trigger.h"
#include "game/enemies/waypoint_group.h"
#include "game/weapons/register_weapons.h"

namespace game {

void registerEnemyTypes() {
    registerWeaponTypes();
    // Each component registers on its own line below.
    engine::registerType<EnemyRegistry>("EnemyRegistry");
    engine::registerType<EnemyMoveTrigger>("EnemyMoveTrigger");
    engine::registerType<MonsterItemTrap>("MonsterItemTrap");
    engine::registerType<MoveTrigger>("MoveTrigger");
    engine::registerType<WaypointGroup>("WaypointGroup");
}

}  // namespace game
