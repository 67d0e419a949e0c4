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

// AI: its own operations called by name (spawners, triggers, its delayed attack), and the calls it
// makes into the attack component, the damage component and the registry.
inline constexpr std::string_view EnemyAttack = "EnemyAttack";
inline constexpr engine::CallName SpawnNPC{"AI", "SpawnNPC"};
inline constexpr engine::CallName DoActivateTrigger{"AI", "DoActivateTrigger"};
inline constexpr engine::CallName ChangeFaction{"AI", "ChangeFaction"};
inline constexpr engine::CallName Shoot{"AI", "Shoot"};
inline constexpr engine::CallName attackeffectf{"AI", "attackeffectf"};
inline constexpr engine::CallName EnemyAttackFire{"EnemyAttack", "Fire"};
// The registry's list takes each character at its start (the argument: the character's AI).
inline constexpr engine::CallName RegistryAddNpc{"EnemyRegistry", "AddNpc"};
// The argument: the asking character's AI, which holds its position, range and faction.
inline constexpr engine::CallName FindClosestTarget{"EnemyRegistry", "FindClosestTarget"};
// AI_For_Zombie: the damage entry of the simple zombie.
inline constexpr engine::CallName ApplyDemange{"AI_For_Zombie", "ApplyDemange"};

}  // namespace game::enemy_calls
