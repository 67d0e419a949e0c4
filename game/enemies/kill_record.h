#pragma once
// How the spawners' creations and the characters' deaths enter the run's combat record on the registry.
#include <string>
#include <string_view>

namespace engine {
class World;
}  // namespace engine

namespace game {

// The hit area of a hit that came to the character without a body part.
inline constexpr std::string_view kBodyHitArea = "BodyHit";

// The weapon a death counts under: "Explosion" for a blast, the object name of the player's
// drawn weapon for the player's hit, "Other" for anything else.
std::string killingWeapon(const engine::World& world, bool isPlayer, bool isExplosion);

// Counts one death on the scene's registry; a scene without one keeps no record.
void recordKill(engine::World& world, bool isPlayer, bool isExplosion, std::string_view area);

// Counts one creation by a spawner.
void recordSpawn(engine::World& world);

}  // namespace game
