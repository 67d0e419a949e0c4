/*
 * Registers three player components by name; the strings for krelplayer and InputControl must
 * match the type names in player_calls.
 */
#include "engine/core/type_registry.h"
#include "game/player/ammo_text.h"
#include "game/player/input_control.h"
#include "game/player/krelplayer.h"
#include "game/player/register_player.h"

namespace game {

void registerVitalsTypes() {
    engine::registerType<krelplayer>("krelplayer");
    engine::registerType<InputControl>("InputControl");
    engine::registerType<AmmoText>("AmmoText");
}

}  // namespace game
