#include "game/enemies/register_enemies.h"

#include <array>

#include "engine/core/call_name.h"
#include "engine/core/type_registry.h"
#include "game/enemies/ai.h"
#include "game/enemies/ai_for_zombie.h"
#include "game/enemies/enemy_calls.h"
#include "game/weapons/register_weapons.h"

namespace game {

void registerEnemyTypes() {
    registerWeaponTypes();
    // Each component registers on its own line below.
    engine::registerType<AI>("AI");
    engine::registerType<AI_For_Zombie>("AI_For_Zombie");
    // What AI calls into components still being built, so content checks can list what is missing.
    static constexpr std::array aiCalls{enemy_calls::EnemyAttackFire, enemy_calls::RegistryAddNpc,
                                        enemy_calls::FindClosestTarget};
    engine::declareCalls(aiCalls);
}

}  // namespace game
