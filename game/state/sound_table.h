#pragma once
// The game's built-in sounds: every name the weapons, characters, player, menus and missions play
// without a sound file, and what the engine synthesises for it. Handed to the engine at start-up.
// Names: "gunshot_<class>", "dry_fire", "reload_mag_out", "reload_mag_in", "reload_bolt",
// "shell_load", "pump_close", "melee_swing", "melee_swing_heavy", "grenade_pin", "weapon_draw",
// "weapon_switch", "sights_up", "sights_down", "shell_drop_<n>", "shell_hull_<n>", "footstep_<Surface>_<n>", "zombie_groan_<n>", "zombie_attack_<n>",
// "zombie_death_<n>", "zombie_alert_<n>", "zombie_hurt_<n>", "zombie_heavy_groan_<n>", "zombie_heavy_death",
// "friend_follow_<n>", "friend_stay_<n>", "friend_death", "player_pain_<n>", "player_death", "explosion", "mine_beep",
// "crate_break", "wave_start", "wave_end", "coin_count", "impact_<surface>[_melee]_<n>", "pickup_ammo", "pickup_health",
// "pickup_food", "pickup_drink", "pickup_weapon", "pickup_refused", "apple_fall", "music_menu", "music_mission".
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/builtin_sounds.h"

namespace game::sounds {

inline constexpr std::array<std::pair<std::string_view, engine::GunshotShape>, 6> gunshots{{
    {"pistol", {0.40f, 0.006f, 4500.0f, 0.045f, 140.0f, 0.6f, 101}},
    {"rifle", {0.60f, 0.008f, 6000.0f, 0.07f, 120.0f, 0.8f, 102}},
    {"shotgun", {0.80f, 0.010f, 2500.0f, 0.11f, 90.0f, 1.0f, 103}},
    {"sniper", {1.10f, 0.012f, 7000.0f, 0.09f, 80.0f, 1.0f, 104}},
    {"smg", {0.28f, 0.004f, 5000.0f, 0.03f, 160.0f, 0.5f, 105}},
    {"carbine", {0.50f, 0.007f, 7500.0f, 0.055f, 135.0f, 0.7f, 106}},  // brighter and shorter than the rifle
}};

// Handling sounds made as filtered noise bursts: swishes, rustles, and struck metal or plastic.
inline constexpr std::array<std::pair<std::string_view, engine::StepShape>, 9> handlingSounds{{
    {"melee_swing", {0.35f, 350.0f, 2200.0f, 0.07f, 0.09f, 0.0f, 0.0f, 0.0f, 0, false, 401}},
    {"melee_swing_heavy", {0.45f, 500.0f, 4500.0f, 0.05f, 0.14f, 0.0f, 0.0f, 0.0f, 0, false, 402}},
    {"grenade_pin", {0.35f, 1500.0f, 9000.0f, 0.001f, 0.012f, 2600.0f, 0.12f, 4.0f, 3, false, 403}},
    {"shell_load", {0.25f, 150.0f, 2500.0f, 0.002f, 0.03f, 420.0f, 0.04f, 3.0f, 2, false, 404}},
    {"pump_close", {0.40f, 400.0f, 5000.0f, 0.002f, 0.045f, 950.0f, 0.05f, 2.5f, 6, false, 405}},
    {"weapon_draw", {0.35f, 800.0f, 6000.0f, 0.02f, 0.06f, 1700.0f, 0.05f, 1.5f, 4, false, 406}},
    {"weapon_switch", {0.40f, 200.0f, 2500.0f, 0.03f, 0.08f, 0.0f, 0.0f, 0.0f, 3, false, 407}},
    {"sights_up", {0.20f, 600.0f, 4000.0f, 0.01f, 0.04f, 1300.0f, 0.02f, 1.0f, 0, false, 408}},
    {"sights_down", {0.20f, 400.0f, 3000.0f, 0.01f, 0.04f, 900.0f, 0.02f, 1.0f, 0, false, 409}},
}};

// One step shape per surface tag; the seed is set per variant.
inline constexpr std::array<std::pair<std::string_view, engine::StepShape>, 10> footstepSurfaces{{
    {"Dirt", {0.22f, 60.0f, 900.0f, 0.004f, 0.045f, 0.0f, 0.0f, 0.0f, 0, false, 0}},
    {"Wood", {0.25f, 80.0f, 1600.0f, 0.002f, 0.035f, 190.0f, 0.06f, 4.0f, 0, false, 0}},
    {"Metal", {0.40f, 300.0f, 6000.0f, 0.001f, 0.02f, 820.0f, 0.18f, 5.0f, 0, false, 0}},
    {"Stone", {0.18f, 150.0f, 3000.0f, 0.001f, 0.022f, 0.0f, 0.0f, 0.0f, 2, false, 0}},
    {"Grass", {0.28f, 1800.0f, 7000.0f, 0.02f, 0.07f, 0.0f, 0.0f, 0.0f, 0, false, 0}},
    {"Gravel", {0.30f, 400.0f, 5000.0f, 0.004f, 0.05f, 0.0f, 0.0f, 0.0f, 14, false, 0}},
    {"Sand", {0.30f, 200.0f, 1400.0f, 0.015f, 0.08f, 0.0f, 0.0f, 0.0f, 6, false, 0}},
    {"Glass", {0.35f, 1500.0f, 9000.0f, 0.001f, 0.03f, 3400.0f, 0.08f, 3.0f, 8, false, 0}},
    {"Flesh", {0.25f, 40.0f, 450.0f, 0.006f, 0.06f, 110.0f, 0.05f, 3.0f, 0, false, 0}},
    {"Water", {0.45f, 300.0f, 3500.0f, 0.01f, 0.12f, 0.0f, 0.0f, 0.0f, 5, true, 0}},  // a splash with bubbles
}};
// A bullet or blade striking a surface: a sharp strike, the surface's own ring, and debris.
inline constexpr std::array<std::pair<std::string_view, engine::StepShape>, 15> impactSounds{{
    {"dirt", {0.30f, 80.0f, 1800.0f, 0.001f, 0.05f, 0.0f, 0.0f, 0.0f, 6, false, 0}},
    {"dirt_melee", {0.30f, 60.0f, 1000.0f, 0.003f, 0.07f, 0.0f, 0.0f, 0.0f, 3, false, 0}},
    {"metal", {0.60f, 400.0f, 8000.0f, 0.0005f, 0.015f, 1900.0f, 0.35f, 6.0f, 0, false, 0}},
    {"metal_melee", {0.80f, 300.0f, 6000.0f, 0.001f, 0.02f, 700.0f, 0.5f, 6.0f, 0, false, 0}},
    {"wood", {0.35f, 120.0f, 3500.0f, 0.0005f, 0.03f, 320.0f, 0.07f, 4.0f, 4, false, 0}},
    {"wood_melee", {0.40f, 80.0f, 2000.0f, 0.001f, 0.05f, 210.0f, 0.1f, 4.0f, 2, false, 0}},
    {"stone", {0.35f, 500.0f, 7000.0f, 0.0005f, 0.018f, 0.0f, 0.0f, 0.0f, 10, false, 0}},
    {"stone_melee", {0.35f, 250.0f, 4000.0f, 0.001f, 0.03f, 0.0f, 0.0f, 0.0f, 5, false, 0}},
    {"glass", {0.60f, 2000.0f, 11000.0f, 0.0005f, 0.04f, 4200.0f, 0.15f, 3.0f, 16, false, 0}},
    {"water", {0.50f, 300.0f, 4500.0f, 0.005f, 0.1f, 0.0f, 0.0f, 0.0f, 4, true, 0}},
    {"flesh", {0.30f, 60.0f, 1200.0f, 0.002f, 0.05f, 130.0f, 0.04f, 3.0f, 2, false, 0}},
    {"flesh_melee", {0.35f, 50.0f, 900.0f, 0.003f, 0.07f, 100.0f, 0.05f, 3.0f, 0, false, 0}},
    {"grass", {0.35f, 1200.0f, 7000.0f, 0.005f, 0.06f, 0.0f, 0.0f, 0.0f, 2, false, 0}},
    {"gravel", {0.40f, 400.0f, 6000.0f, 0.001f, 0.04f, 0.0f, 0.0f, 0.0f, 18, false, 0}},
    {"sand", {0.40f, 300.0f, 2500.0f, 0.004f, 0.09f, 0.0f, 0.0f, 0.0f, 8, false, 0}},
}};
inline constexpr int impactVariants = 3;
// Pick-ups, each heard apart: rounds clacking into a box, the snap of a kit's latch, a crunch, a
// slosh, a weapon taken up, a dull knock for what cannot be taken, and leaves as an apple lets go.
inline constexpr std::array<std::pair<std::string_view, engine::StepShape>, 7> pickupSounds{{
    {"pickup_ammo", {0.30f, 400.0f, 6000.0f, 0.002f, 0.035f, 1150.0f, 0.10f, 3.0f, 5, false, 501}},
    {"pickup_health", {0.35f, 900.0f, 8000.0f, 0.002f, 0.05f, 1560.0f, 0.22f, 2.5f, 1, false, 502}},
    {"pickup_food", {0.30f, 300.0f, 5000.0f, 0.003f, 0.05f, 0.0f, 0.0f, 0.0f, 18, false, 503}},
    {"pickup_drink", {0.45f, 200.0f, 2500.0f, 0.02f, 0.15f, 0.0f, 0.0f, 0.0f, 3, true, 504}},
    {"pickup_weapon", {0.40f, 250.0f, 5500.0f, 0.003f, 0.06f, 700.0f, 0.10f, 3.0f, 5, false, 505}},
    {"pickup_refused", {0.20f, 60.0f, 700.0f, 0.003f, 0.05f, 140.0f, 0.05f, 2.0f, 0, false, 506}},
    {"apple_fall", {0.40f, 1500.0f, 7000.0f, 0.03f, 0.12f, 0.0f, 0.0f, 0.0f, 6, false, 507}},
}};
inline constexpr int footstepVariants = 4;
inline constexpr int shellDropVariants = 3;
// A shotgun hull lands with a dull plastic knock and a short roll, not the brass cases' ring.
inline constexpr std::array<engine::StepShape, 2> shellHulls{{
    {0.16f, 180.0f, 2600.0f, 0.001f, 0.025f, 330.0f, 0.03f, 1.5f, 2, false, 421},
    {0.18f, 160.0f, 2300.0f, 0.001f, 0.03f, 290.0f, 0.035f, 1.5f, 3, false, 422},
}};

inline std::vector<engine::SoundRecipe> table() {
    using engine::PresetShape;
    using engine::SynthPreset;
    using engine::VoiceShape;
    std::vector<engine::SoundRecipe> out;
    const auto add = [&out](std::string name, engine::SoundShape shape) { out.push_back({std::move(name), shape}); };
    const auto numbered = [](std::string_view stem, int n) { return std::string(stem) + "_" + std::to_string(n); };

    for (const auto& [weaponClass, shape] : gunshots) add("gunshot_" + std::string(weaponClass), shape);
    add("dry_fire", PresetShape{SynthPreset::DryClick});
    add("reload_mag_out", PresetShape{SynthPreset::MagazineOut});
    add("reload_mag_in", PresetShape{SynthPreset::MagazineIn});
    add("reload_bolt", PresetShape{SynthPreset::BoltSlide});
    for (const auto& [name, shape] : handlingSounds) add(std::string(name), shape);
    for (int n = 1; n <= shellDropVariants; ++n) add(numbered("shell_drop", n), PresetShape{SynthPreset::ShellBounce, n});
    for (std::size_t n = 0; n < shellHulls.size(); ++n) add(numbered("shell_hull", static_cast<int>(n) + 1), shellHulls[n]);

    std::uint32_t seed = 1000;
    for (const auto& [surface, shape] : footstepSurfaces)
        for (int n = 1; n <= footstepVariants; ++n) {
            engine::StepShape step = shape;
            step.seed = ++seed;
            add(numbered("footstep_" + std::string(surface), n), step);
        }

    seed = 2000;
    for (const auto& [surface, shape] : impactSounds)
        for (int n = 1; n <= impactVariants; ++n) {
            engine::StepShape impact = shape;
            impact.seed = ++seed;
            add(numbered("impact_" + std::string(surface), n), impact);
        }

    for (int n = 1; n <= 3; ++n) {
        const float f = static_cast<float>(n);
        add(numbered("zombie_groan", n), VoiceShape{1.4f + 0.25f * f, 95.0f + 12.0f * f, 75.0f + 8.0f * f, 5.0f + f, 0.06f,
                                                    700.0f, 0.35f, 0.25f, 0.5f, 300 + static_cast<std::uint32_t>(n)});
    }
    for (int n = 1; n <= 2; ++n) {
        const float f = static_cast<float>(n);
        add(numbered("zombie_attack", n), VoiceShape{0.65f + 0.1f * f, 190.0f + 20.0f * f, 150.0f, 23.0f, 0.12f, 1400.0f,
                                                     0.5f, 0.03f, 0.2f, 310 + static_cast<std::uint32_t>(n)});
        add(numbered("zombie_death", n), VoiceShape{1.3f + 0.2f * f, 150.0f + 15.0f * f, 55.0f, 7.0f, 0.08f, 800.0f, 0.4f,
                                                    0.05f, 0.6f, 320 + static_cast<std::uint32_t>(n)});
        add(numbered("player_pain", n), VoiceShape{0.30f + 0.08f * f, 240.0f + 25.0f * f, 170.0f, 9.0f, 0.03f, 1300.0f,
                                                   0.2f, 0.015f, 0.12f, 330 + static_cast<std::uint32_t>(n)});
    }
    // A rising screech when a zombie first notices the player, and a short grunt when one is hit.
    for (int n = 1; n <= 2; ++n) {
        const float f = static_cast<float>(n);
        add(numbered("zombie_alert", n), VoiceShape{0.9f + 0.1f * f, 160.0f + 20.0f * f, 320.0f + 30.0f * f, 11.0f, 0.1f,
                                                    1800.0f, 0.45f, 0.04f, 0.3f, 350 + static_cast<std::uint32_t>(n)});
        add(numbered("zombie_hurt", n), VoiceShape{0.35f + 0.05f * f, 210.0f + 15.0f * f, 120.0f, 14.0f, 0.1f, 1000.0f,
                                                   0.4f, 0.01f, 0.15f, 360 + static_cast<std::uint32_t>(n)});
    }
    // The heavy one's voice sits an octave under the others, so it is known before it is seen.
    for (int n = 1; n <= 2; ++n) {
        const float f = static_cast<float>(n);
        add(numbered("zombie_heavy_groan", n), VoiceShape{1.9f + 0.25f * f, 52.0f + 6.0f * f, 40.0f + 4.0f * f, 3.5f, 0.07f,
                                                          450.0f, 0.3f, 0.3f, 0.6f, 370 + static_cast<std::uint32_t>(n)});
    }
    add("zombie_heavy_death", VoiceShape{1.9f, 85.0f, 30.0f, 4.0f, 0.08f, 420.0f, 0.35f, 0.05f, 0.8f, 380});
    // The friendly character's spoken replies: a short clear voice, rising to follow, falling to stay.
    for (int n = 1; n <= 2; ++n) {
        const float f = static_cast<float>(n);
        add(numbered("friend_follow", n), VoiceShape{0.45f + 0.05f * f, 150.0f + 10.0f * f, 190.0f + 10.0f * f, 5.0f,
                                                     0.02f, 1200.0f, 0.1f, 0.02f, 0.1f, 390 + static_cast<std::uint32_t>(n)});
        add(numbered("friend_stay", n), VoiceShape{0.45f + 0.05f * f, 175.0f + 10.0f * f, 125.0f, 5.0f, 0.02f, 1100.0f,
                                                   0.1f, 0.02f, 0.12f, 395 + static_cast<std::uint32_t>(n)});
    }
    add("friend_death", VoiceShape{1.0f, 200.0f, 80.0f, 6.0f, 0.04f, 1000.0f, 0.25f, 0.02f, 0.6f, 399});
    add("player_death", VoiceShape{1.2f, 230.0f, 90.0f, 6.0f, 0.05f, 1100.0f, 0.3f, 0.02f, 0.7f, 340});
    add("explosion", PresetShape{SynthPreset::Blast});
    // A mine's warning: a short bright ring a player knows at once. A crate: splintering wood.
    add("mine_beep", engine::StepShape{0.18f, 1800.0f, 9000.0f, 0.002f, 0.14f, 2900.0f, 0.35f, 8.0f, 0, false, 410});
    add("crate_break", engine::StepShape{0.55f, 90.0f, 3200.0f, 0.002f, 0.22f, 170.0f, 0.07f, 3.0f, 22, false, 411});

    // A wave's call to arms, a low rising horn; its end, a falling one.
    add("wave_start", VoiceShape{1.6f, 90.0f, 135.0f, 2.0f, 0.02f, 900.0f, 0.15f, 0.25f, 0.5f, 420});
    add("wave_end", VoiceShape{1.4f, 135.0f, 85.0f, 2.0f, 0.02f, 900.0f, 0.15f, 0.2f, 0.6f, 421});
    for (const auto& [name, shape] : pickupSounds) add(std::string(name), shape);

    add("coin_count", PresetShape{SynthPreset::Chime});
    add("music_menu", PresetShape{SynthPreset::CalmLoop});
    add("music_mission", PresetShape{SynthPreset::PulseLoop});
    return out;
}

}  // namespace game::sounds
