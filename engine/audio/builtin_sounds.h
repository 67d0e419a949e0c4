#pragma once
// The sounds that need no sound file: a book of recipes, each a name and what to synthesise.
// The engine's own are "ui_click" and "typing_tick"; the game adds its table at start-up.
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sound_synth.h"

namespace engine {

struct SoundRecipe {
    std::string name;
    SoundShape shape;
};

// Adds recipes to the book; a recipe of a name already there replaces it.
void addSoundRecipes(std::span<const SoundRecipe> recipes);
// Every recipe in the book, the engine's own first.
std::span<const SoundRecipe> soundRecipes();

// Makes every recipe in the book into the library (replacing clips of the same names).
void addBuiltinSounds(AudioClipLibrary& library);
// Makes into audioClips() each recipe whose name it does not hold yet, so sound files loaded
// earlier keep their place and each sound is made once per process.
void ensureBuiltinSounds();

}  // namespace engine
