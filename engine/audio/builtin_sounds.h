#pragma once
// The sounds the game ships without any sound file, synthesised at start-up from fixed seeds.
// Names: "gunshot_<class>", "dry_fire", "reload_mag_out", "reload_mag_in", "reload_bolt",
// "shell_drop_<n>", "footstep_<Surface>_<n>", "zombie_groan_<n>", "zombie_attack_<n>",
// "zombie_death_<n>", "player_pain_<n>", "player_death", "explosion", "ui_click", "coin_count",
// "typing_tick", "music_menu", "music_mission".
#include <array>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace engine {

inline constexpr std::array<std::string_view, 5> builtinWeaponClasses{"pistol", "rifle", "shotgun", "sniper", "smg"};
inline constexpr std::array<std::string_view, 10> builtinFootstepSurfaces{
    "Dirt", "Wood", "Metal", "Stone", "Grass", "Gravel", "Sand", "Glass", "Flesh", "Water"};
inline constexpr int builtinFootstepVariants = 4;
inline constexpr double builtinMusicLoopSeconds = 8.0;

// Makes every built-in clip into the library (replacing clips of the same names).
void addBuiltinSounds(AudioClipLibrary& library);
// Makes them into audioClips() once per process; later calls do nothing, so sound files loaded
// afterwards keep their place.
void ensureBuiltinSounds();

}  // namespace engine
