/*
 * Registers the component types of engine and game, then gives the content library the names of
 * assets that scenes may refer to. prepareContent first loads the animation files into the shared
 * animation library and only then lists its clips and state machines, because those names come
 * from what was loaded. Problems are gathered and returned instead of stopping the work, so one
 * bad file does not keep the others out.
 */
#include "app/game_types.h"

#include <algorithm>

#include "engine/anim/animation_json.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/register_anim.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/builtin_sounds.h"
#include "engine/audio/register_audio.h"
#include "engine/input/register_input.h"
#include "engine/kits/register_kits.h"
#include "engine/nav/nav_types.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "engine/tween/register_tween.h"
#include "engine/ui/ui_system.h"
#include "game/missions/register_missions.h"
#include "game/player/register_player.h"
#include "game/weapons/register_weapons.h"
#include "game/enemies/register_enemies.h"
#include "game/menus/register_menus.h"
#include "game/state/sound_table.h"

namespace fs = std::filesystem;

void registerAllTypes() {
    engine::registerAudioTypes();
    engine::registerAnimationTypes();
    engine::registerNavTypes();
    engine::registerPhysicsTypes();
    engine::registerRenderTypes();
    engine::registerUiTypes();
    engine::registerKitTypes();
    engine::registerInputTypes();
    engine::registerTweenTypes();
    game::registerMenuTypes();
    game::registerMissionTypes();
    game::registerPlayerTypes();
    game::registerWeaponTypes();
    game::registerEnemyTypes();
    // Built on the first call and kept for the life of the process.
    static const std::vector<engine::SoundRecipe> sounds = game::sounds::table();
    engine::addSoundRecipes(sounds);
}

namespace {

void loadAnimationFiles(engine::ContentLibrary& library, engine::ContentErrors& errors) {
    std::error_code ec;
    const fs::path folder = library.root() / "animation";
    // A content root with no animation folder is accepted: nothing is loaded and no error is
    // reported.
    if (!fs::is_directory(folder, ec)) return;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // Directory order is unspecified, so sorting keeps the load order, and with it the order of
    // the errors, the same on every machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = "animation/" + file.filename().string();
        const engine::ContentValue* value = library.file(name, errors);
        if (!value) continue;
        engine::AnimationErrors problems;
        if (!engine::loadAnimationContent(*value, name, engine::animationLibrary(), problems))
            for (auto& p : problems) errors.push_back({p.file, p.path, p.message});
    }
}

}  // namespace

engine::ContentErrors prepareContent(engine::ContentLibrary& library) {
    engine::ContentErrors errors;
    loadAnimationFiles(library, errors);
    for (const auto& name : engine::animationLibrary().clipNames()) library.addAsset("clip", name);
    for (const auto& name : engine::animationLibrary().stateMachineNames()) library.addAsset("stateMachine", name);
    // Has to come before the names are read, or the built-in sounds might be missing from the
    // list.
    engine::ensureBuiltinSounds();
    for (const auto& name : engine::audioClips().names()) library.addAsset("sound", name);
    return errors;
}
