#pragma once

namespace game {

// Registers every component type of the enemies subsystem (and the weapons' and the player's).
void registerEnemyTypes();

}  // namespace game
