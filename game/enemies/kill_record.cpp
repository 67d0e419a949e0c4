/*
 * Names the weapon behind a death and passes deaths and spawns to the scene's registry, doing
 * nothing where there is none.
 */
#include "game/enemies/kill_record.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/enemies/enemy_registry.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"

namespace game {

std::string killingWeapon(const engine::World& world, bool isPlayer, bool isExplosion) {
    // Tested first, so a blast set off by the player counts as an explosion, not under his drawn
    // weapon.
    if (isExplosion) return "Explosion";
    const PlayerWeapons* weapons = isPlayer ? world.findComponent<PlayerWeapons>() : nullptr;
    const WeaponBehavior* current = weapons ? weapons->CurrentWeaponBehaviorComponent.get() : nullptr;
    // Also reached with no weapon component or none drawn, so a player's kill can count as
    // "Other".
    return current ? current->object().name() : "Other";
}

void recordKill(engine::World& world, bool isPlayer, bool isExplosion, std::string_view area) {
    if (EnemyRegistry* registry = EnemyRegistry::of(world))
        registry->recordKill(killingWeapon(world, isPlayer, isExplosion), std::string(area));
}

void recordSpawn(engine::World& world) {
    if (EnemyRegistry* registry = EnemyRegistry::of(world)) registry->recordSpawn();
}

}  // namespace game
