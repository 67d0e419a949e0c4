#pragma once

namespace game {

// Registers every component type of the weapons subsystem.
void registerWeaponTypes();

}  // namespace game
