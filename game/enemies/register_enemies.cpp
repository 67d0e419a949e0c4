/*
 * Makes the enemy components known to the engine's type registry, each under a string name, after
 * the weapon types have been registered. Two calls that a character's death makes into other types
 * are declared along the way. A new enemy component needs its include and its own registration
 * line here.
 */
#include "game/enemies/register_enemies.h"

#include <array>
#include <string>

#include "engine/core/call_name.h"
#include "engine/core/type_registry.h"
#include "game/enemies/enemy_registry.h"
#include "game/enemies/npc_trigger.h"
#include "game/enemies/waypoint_group.h"
#include "game/enemies/ai.h"
#include "game/enemies/ai_for_zombie.h"
#include "game/enemies/enemy_calls.h"
#include "game/enemies/character_damage.h"
#include "game/enemies/enemy_attack.h"
#include "game/enemies/enemy_death.h"
#include "game/enemies/enemy_visible.h"
#include "game/enemies/facing_to_canera.h"
#include "game/enemies/location_damage.h"
#include "game/enemies/remove_body.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/wave_manager.h"
#include "game/enemies/script_aim.h"
#include "game/enemies/zombie_instantiate.h"
#include "game/enemies/zombie_spawner.h"
#include "game/enemies/zombie_wave_manager.h"
#include "game/weapons/register_weapons.h"

namespace game {
namespace {

// The names a character's death calls out by into types not built yet, so the content check
// lists them while nothing provides them.
void declareDamageCalls() {
    // Static storage keeps the array alive after the function returns, so it stays valid for
    // whatever holds on to it.
    static constexpr std::array calls{enemy_calls::Rescue_hostage, enemy_calls::DestroyWeapon};
    engine::declareCalls(calls);
}

}  // namespace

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
    engine::registerType<EnemyAttack>("EnemyAttack");
    // The name comes from the enemy_calls constant rather than a literal, so code that uses the
    // constant and the registered name cannot drift apart. The same holds for LocationDamage
    // below.
    engine::registerType<CharacterDamage>(std::string(enemy_calls::CharacterDamage));
    engine::registerType<LocationDamage>(std::string(enemy_calls::LocationDamage));
    engine::registerType<RemoveBody>("RemoveBody");
    engine::registerType<EnemyDeath>("EnemyDeath");
    engine::registerType<EnemyVisible>("EnemyVisible");
    // The string matches the class's spelling exactly; altering it changes the name the type is
    // registered under, even though the code still compiles.
    engine::registerType<FacingtoCanera>("FacingtoCanera");
    declareDamageCalls();
    engine::registerType<ZombieSpawner>("ZombieSpawner");
    engine::registerType<EnemySpawner>("EnemySpawner");
    engine::registerType<ZombieWaveManager>("ZombieWaveManager");
    engine::registerType<WaveManager>("WaveManager");
    engine::registerType<ZombieInstantiate>("ZombieInstantiate");
    engine::registerType<ScriptAim>("ScriptAim");
}

}  // namespace game
