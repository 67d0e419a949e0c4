/*
 * Registers the start's fields by name; LevelZombieInfo reads the values once, when it moves the
 * player to the start.
 */
#include "game/missions/player_angle.h"

namespace game {

void PlayerAngle::describe(engine::TypeBuilder<PlayerAngle>& t) {
    t.field("minimumX", &PlayerAngle::minimumX)
        .field("maximumX", &PlayerAngle::maximumX)
        .field("PlayerLookRation", &PlayerAngle::PlayerLookRation)
        .field("isCanMove", &PlayerAngle::isCanMove);
}

}  // namespace game
