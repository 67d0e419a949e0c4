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

// EnemyRegistry: a character joins at its start and leaves at its death (both take the
// character's behaviour component). The target search and the move orders reach a character
// through its `RegisteredNpc` interface (registered_npc.h), which its behaviour implements.
inline constexpr engine::CallName RegisterNPC{"EnemyRegistry", "RegisterNPC"};
inline constexpr engine::CallName UnregisterNPC{"EnemyRegistry", "UnregisterNPC"};
// AI: its own operations called by name (spawners, triggers, its delayed attack), and the calls it
// makes into the attack component, the damage component and the registry.
inline constexpr std::string_view EnemyAttack = "EnemyAttack";
inline constexpr engine::CallName SpawnNPC{"AI", "SpawnNPC"};
inline constexpr engine::CallName DoActivateTrigger{"AI", "DoActivateTrigger"};
inline constexpr engine::CallName ChangeFaction{"AI", "ChangeFaction"};
inline constexpr engine::CallName Shoot{"AI", "Shoot"};
inline constexpr engine::CallName attackeffectf{"AI", "attackeffectf"};
inline constexpr engine::CallName EnemyAttackFire{"EnemyAttack", "Fire"};
// AI_For_Zombie: the damage entry of the simple zombie.
inline constexpr engine::CallName ApplyDemange{"AI_For_Zombie", "ApplyDemange"};
// CharacterDamage and LocationDamage: what a hit and a death read and write on the character's
// behaviour, and the registry and spawner it leaves.
inline constexpr engine::FieldName damaged{"AI", "damaged"};
inline constexpr engine::FieldName huntPlayer{"AI", "huntPlayer"};
inline constexpr engine::FieldName ignoreFriendlyFire{"AI", "ignoreFriendlyFire"};
inline constexpr engine::FieldName playerAttacked{"AI", "playerAttacked"};
inline constexpr engine::FieldName targetEyeHeight{"AI", "targetEyeHeight"};
inline constexpr engine::FieldName eyeHeight{"AI", "eyeHeight"};
inline constexpr engine::FieldName attackedTime{"AI", "attackedTime"};
inline constexpr engine::FieldName spawned{"AI", "spawned"};
// The behaviour's reference fields `target` and `TargetAIComponent`, written by a hit that makes
// the character retaliate (the argument is the target's object, and the attacker's AI or none).
inline constexpr engine::CallName SetTarget{"AI", "SetTarget"};
inline constexpr engine::CallName SetTargetAIComponent{"AI", "SetTargetAIComponent"};
// Leaves the spawner that made it (`UnregisterSpawnedNPC` on its `NPCSpawnerComponent`).
inline constexpr engine::CallName LeaveSpawner{"AI", "LeaveSpawner"};
inline constexpr engine::CallName Rescue_hostage{"Hostage", "Rescue_hostage"};
// The dropped gun's pick-up removes itself after the given seconds.
inline constexpr engine::CallName DestroyWeapon{"WeaponPickup", "DestroyWeapon"};
// Called by explosive objects before their damage, and by content.
inline constexpr engine::CallName SetRagdollAnimation{"CharacterDamage", "SetRagdollAnimation"};
inline constexpr engine::CallName setpowerbar{"CharacterDamage", "setpowerbar"};
// Input scripts deal damage to a named character with this message.
inline constexpr engine::CallName ApplyDamageFromScript{"CharacterDamage", "ApplyDamage"};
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
// The position to run to: spawners always send their characters running.
inline constexpr engine::CallName GoToPosition{"AI", "GoToPosition"};
inline constexpr engine::CallName SetZombieTarget{"AI_For_Zombie", "SetTarget"};  // the object to walk to

}  // namespace game::enemy_calls
