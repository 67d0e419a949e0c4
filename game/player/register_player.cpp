#include "game/player/register_player.h"

namespace game {

void registerPlayerTypes() {
    registerVitalsTypes();
    registerMotionTypes();
}

}  // namespace game
