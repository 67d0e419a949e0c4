#pragma once
// Reads what the player would see from the world into a Perception: the view from the main
// camera, the body of "FPS Player", each live enemy with a ray from the eye to tell whether a
// wall or another body stands in the way, the pick-ups tagged "Usable", and the weapon in hand
// with its rounds as the heads-up display shows them.
#include "app/autopilot/perception.h"

namespace engine {
class World;
}

namespace autopilot {

Perception lookAround(const engine::World& world);

// Whether a ray from `eye` to the enemy's aim point meets the enemy before any wall: what the
// player would see from a spot he is not at yet.
bool clearSight(const engine::World& world, engine::Vec3 eye, const SeenEnemy& enemy);

// The pick-ups in the level: objects tagged "Usable" that carry a health or an ammunition pick-up.
// Walks the whole scene, so the driver asks now and then, not every frame.
std::vector<SeenPickup> findPickups(const engine::World& world);

// The button that shows the weapon in holder slot `slot` on the heads-up display, by name:
// "MeleeWeapon", "PrimaryWeapon" or "SecondaryWeapon"; empty when no slot button holds it.
std::string slotButtonFor(const engine::World& world, int slot);

}  // namespace autopilot
