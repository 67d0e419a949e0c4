/*
 * Registers the menu components under their type names.
 */
#include "game/menus/register_menus.h"

#include "engine/core/type_registry.h"
#include "game/menus/kloading.h"
#include "game/menus/level_load_fade.h"
#include "game/menus/loading.h"
#include "game/menus/title_screen.h"

namespace game {

void registerMenuTypes() {
    engine::registerType<kloading>("kloading");
    // This name has to equal the receiver in menu_calls::LoadFromGame, by which the missions find
    // the loader.
    engine::registerType<Loading>("Loading");
    engine::registerType<LevelLoadFade>("LevelLoadFade");
    engine::registerType<TitleScreen>("TitleScreen");
}

}  // namespace game
