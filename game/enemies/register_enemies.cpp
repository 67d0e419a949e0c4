#include "game/enemies/register_enemies.h"

#include "engine/core/type_registry.h"
#include "game/enemies/enemy_spawner.h"
#include "game/enemies/wave_manager.h"
#include "game/enemies/zombie_instantiate.h"
#include "game/enemies/zombie_spawner.h"
#include "game/enemies/zombie_wave_manager.h"
#include "game/weapons/register_weapons.h"

namespace game {

void registerEnemyTypes() {
    registerWeaponTypes();
    // Each component registers on its own line below.
    engine::registerType<ZombieSpawner>("ZombieSpawner");
    engine::registerType<EnemySpawner>("EnemySpawner");
    engine::registerType<ZombieWaveManager>("ZombieWaveManager");
    engine::registerType<WaveManager>("WaveManager");
    engine::registerType<ZombieInstantiate>("ZombieInstantiate");
}

}  // namespace game
