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

// The names the spawners hand a new character over by, so the content check can say which
// nothing provides yet.
void declareSpawningCalls() {
    namespace e = enemy_calls;
    static constexpr std::array calls{e::SetNPCSpawnerComponent, e::SetWaypointGroup, e::SpawnNPC, e::GoToPosition,
                                      e::SetZombieTarget};
    static constexpr std::array fields{e::aiHuntPlayer, e::aiSpawned, e::aiFirstWaypoint, e::aiWalkOnPatrol,
                                       e::aiStandWatch};
    engine::declareCalls(calls);
    engine::declareFields(fields);
}

// The names a character's damage and death call out by, so the content check lists those
// nothing provides yet.
void declareDamageCalls() {
    namespace e = enemy_calls;
    static constexpr std::array calls{e::SetTarget, e::SetTargetAIComponent, e::LeaveSpawner, e::UnregisterNPC,
                                      e::Rescue_hostage, e::DestroyWeapon};
    static constexpr std::array fields{e::damaged,         e::huntPlayer, e::ignoreFriendlyFire, e::playerAttacked,
                                       e::targetEyeHeight, e::eyeHeight,  e::attackedTime,       e::spawned};
    engine::declareCalls(calls);
    engine::declareFields(fields);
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
    engine::registerType<EnemyAttack>(std::string(enemy_calls::EnemyAttack));
    engine::registerType<CharacterDamage>(std::string(enemy_calls::CharacterDamage));
    engine::registerType<LocationDamage>(std::string(enemy_calls::LocationDamage));
    engine::registerType<RemoveBody>("RemoveBody");
    engine::registerType<EnemyDeath>("EnemyDeath");
    engine::registerType<EnemyVisible>("EnemyVisible");
    engine::registerType<FacingtoCanera>("FacingtoCanera");
    declareDamageCalls();
    engine::registerType<ZombieSpawner>("ZombieSpawner");
    engine::registerType<EnemySpawner>("EnemySpawner");
    engine::registerType<ZombieWaveManager>("ZombieWaveManager");
    engine::registerType<WaveManager>("WaveManager");
    engine::registerType<ZombieInstantiate>("ZombieInstantiate");
    engine::registerType<ScriptAim>("ScriptAim");
    declareSpawningCalls();
}

}  // namespace game
