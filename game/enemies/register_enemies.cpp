#include "game/enemies/register_enemies.h"

#include <array>

#include "engine/core/call_name.h"
#include "engine/core/type_registry.h"
#include "game/enemies/enemy_calls.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/wave_manager.h"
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

}  // namespace

void registerEnemyTypes() {
    registerWeaponTypes();
    // Each component registers on its own line below.
    engine::registerType<ZombieSpawner>("ZombieSpawner");
    engine::registerType<EnemySpawner>("EnemySpawner");
    engine::registerType<ZombieWaveManager>("ZombieWaveManager");
    engine::registerType<WaveManager>("WaveManager");
    engine::registerType<ZombieInstantiate>("ZombieInstantiate");
    declareSpawningCalls();
}

}  // namespace game
