#pragma once
// Names of the enemies subsystem that the player calls before it is built (and after: its type
// tables will take these same declarations).
#include <string_view>

#include "engine/core/call_name.h"

namespace game::enemy_calls {

inline constexpr std::string_view AI = "AI";
inline constexpr std::string_view LocationDamage = "LocationDamage";
inline constexpr std::string_view CharacterDamage = "CharacterDamage";
inline constexpr std::string_view EnemyRegistry = "EnemyRegistry";

inline constexpr engine::FieldName playerIsBehind{"AI", "playerIsBehind"};
inline constexpr engine::FieldName followOnUse{"AI", "followOnUse"};
inline constexpr engine::FieldName factionNum{"AI", "factionNum"};
inline constexpr engine::CallName CommandNPC{"AI", "CommandNPC"};
inline constexpr engine::FieldName characterHitPoints{"CharacterDamage", "hitPoints"};
inline constexpr engine::CallName MoveFolowingNpcs{"EnemyRegistry", "MoveFolowingNpcs"};

// Spawning and waves (Spawner, ZombieSpawner, EnemySpawner, ZombieInstantiate): how a spawner hands
// its new character over. The two references go by setter operations taking the component or
// object, since a field by name carries only numbers and flags.
inline constexpr std::string_view AI_For_Zombie = "AI_For_Zombie";
inline constexpr engine::FieldName aiHuntPlayer{"AI", "huntPlayer"};
inline constexpr engine::FieldName aiSpawned{"AI", "spawned"};
inline constexpr engine::FieldName aiFirstWaypoint{"AI", "firstWaypoint"};
inline constexpr engine::FieldName aiWalkOnPatrol{"AI", "walkOnPatrol"};
inline constexpr engine::FieldName aiStandWatch{"AI", "standWatch"};
inline constexpr engine::CallName SetNPCSpawnerComponent{"AI", "SetNPCSpawnerComponent"};  // the Spawner
inline constexpr engine::CallName SetWaypointGroup{"AI", "SetWaypointGroup"};  // the waypoint group's object, or null
inline constexpr engine::CallName SpawnNPC{"AI", "SpawnNPC"};
// The position to run to: spawners always send their characters running.
inline constexpr engine::CallName GoToPosition{"AI", "GoToPosition"};
inline constexpr engine::CallName SetZombieTarget{"AI_For_Zombie", "SetTarget"};  // the object to walk to

}  // namespace game::enemy_calls
