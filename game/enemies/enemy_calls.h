#pragma once
// The enemies subsystem's names that are called by name: by the player (a lower subsystem), by
// delayed calls and content, and the calls it makes into types not built yet. Within the
// subsystem its components call each other by type.
#include <string_view>

#include "engine/core/call_name.h"

namespace game::enemy_calls {

// Types the player finds on what its sights and use ray hit.
inline constexpr std::string_view AI = "AI";
inline constexpr std::string_view LocationDamage = "LocationDamage";
inline constexpr std::string_view CharacterDamage = "CharacterDamage";
inline constexpr std::string_view EnemyRegistry = "EnemyRegistry";

// What the player reads of a character and orders it to do.
inline constexpr engine::FieldName playerIsBehind{"AI", "playerIsBehind"};
inline constexpr engine::FieldName followOnUse{"AI", "followOnUse"};
inline constexpr engine::FieldName factionNum{"AI", "factionNum"};
inline constexpr engine::CallName CommandNPC{"AI", "CommandNPC"};
inline constexpr engine::FieldName characterHitPoints{"CharacterDamage", "hitPoints"};
inline constexpr engine::CallName MoveFolowingNpcs{"EnemyRegistry", "MoveFolowingNpcs"};

// EnemyRegistry: a character joins at its start and leaves at its death (both take the
// character's behaviour component).
inline constexpr engine::CallName RegisterNPC{"EnemyRegistry", "RegisterNPC"};
inline constexpr engine::CallName UnregisterNPC{"EnemyRegistry", "UnregisterNPC"};
// AI: its operations for content and triggers, and its delayed attack (`invoke`).
inline constexpr engine::CallName SpawnNPC{"AI", "SpawnNPC"};
inline constexpr engine::CallName DoActivateTrigger{"AI", "DoActivateTrigger"};
inline constexpr engine::CallName ChangeFaction{"AI", "ChangeFaction"};
inline constexpr engine::CallName Shoot{"AI", "Shoot"};
inline constexpr engine::CallName attackeffectf{"AI", "attackeffectf"};
inline constexpr engine::CallName EnemyAttackFire{"EnemyAttack", "Fire"};
// AI_For_Zombie: the damage entry of the simple zombie.
inline constexpr engine::CallName ApplyDemange{"AI_For_Zombie", "ApplyDemange"};
// Called by explosive objects before their damage, and by content.
inline constexpr engine::CallName SetRagdollAnimation{"CharacterDamage", "SetRagdollAnimation"};
inline constexpr engine::CallName setpowerbar{"CharacterDamage", "setpowerbar"};
// Input scripts deal damage to a named character with this message.
inline constexpr engine::CallName ApplyDamageFromScript{"CharacterDamage", "ApplyDamage"};

// Into types not built yet: a killed captor frees its hostage; the dropped gun's pick-up removes
// itself after the given seconds.
inline constexpr engine::CallName Rescue_hostage{"Hostage", "Rescue_hostage"};
inline constexpr engine::CallName DestroyWeapon{"WeaponPickup", "DestroyWeapon"};

}  // namespace game::enemy_calls
