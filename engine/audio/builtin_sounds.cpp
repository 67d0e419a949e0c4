/*
 * Keeps one process-wide list of sound recipes and synthesises clips from it into a clip library.
 * Recipes have to be in the list before clips are made, since adding one later creates no clip by
 * itself.
 */
#include "engine/audio/builtin_sounds.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Built on the first call, so it does not depend on the order in which static objects are set up.
std::vector<SoundRecipe>& book() {
    static std::vector<SoundRecipe> recipes{
        {"ui_click", PresetShape{SynthPreset::Click}},
        {"typing_tick", PresetShape{SynthPreset::Tick}},
    };
    return recipes;
}

}  // namespace

void addSoundRecipes(std::span<const SoundRecipe> recipes) {
    auto& all = book();
    for (const SoundRecipe& recipe : recipes) {
        const auto same = std::find_if(all.begin(), all.end(), [&](const SoundRecipe& r) { return r.name == recipe.name; });
        if (same != all.end())
            *same = recipe;
        else
            all.push_back(recipe);
    }
}

// The span views the list itself; adding a new recipe can move the storage and leave an old span
// dangling.
std::span<const SoundRecipe> soundRecipes() { return book(); }

void addBuiltinSounds(AudioClipLibrary& library) {
    for (const SoundRecipe& recipe : book()) library.add(synthesiseClip(recipe.name, recipe.shape));
}

void ensureBuiltinSounds() {
    AudioClipLibrary& clips = audioClips();
    for (const SoundRecipe& recipe : book())
        if (!clips.contains(recipe.name)) clips.add(synthesiseClip(recipe.name, recipe.shape));
}

}  // namespace engine
