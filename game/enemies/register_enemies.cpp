#include "game/enemies/register_enemies.h"

#include <array>

#include "engine/core/call_name.h"
#include "engine/core/type_registry.h"
#include "game/enemies/enemy_registry.h"
#include "game/enemies/npc_trigger.h"
#include "game/enemies/waypoint_group.h"
#include "game/enemies/ai.h"
#include "game/enemies/ai_for_zombie.h"
#include "game/enemies/enemy_calls.h"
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
    engine::registerType<AI>("AI");
    engine::registerType<AI_For_Zombie>("AI_For_Zombie");
    // What AI calls into components still being built, so content checks can list what is missing.
    static constexpr std::array aiCalls{enemy_calls::EnemyAttackFire};
    engine::declareCalls(aiCalls);
}

}  // namespace game
