#pragma once
// What the autopilot sees, as plain values: the player's view and body, the enemies with
// whether each is on screen and in the clear, the pick-ups, the weapon in hand and the buttons
// on screen. world_view.h reads it from the world; the choices below are plain maths on it.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/autopilot/aiming.h"
#include "app/autopilot/weapon_hand.h"
#include "engine/math/vec.h"

namespace autopilot {

struct SeenEnemy {
    const void* id = nullptr;  // which one, to tell a new target from the last
    engine::Vec3 position;  // its feet
    engine::Vec3 aimPoint;  // its head, or its chest from afar
    float aimRadius = 0.12f;  // metres around the aim point that still hit
    float distance = 0;     // from the eye to the aim point
    bool inView = false;    // inside the camera's field of view
    bool inClear = false;   // the first thing a ray from the eye meets is this enemy
};

enum class PickupKind { Health, Ammunition };

struct SeenPickup {
    const void* id = nullptr;
    engine::Vec3 position;
    PickupKind kind = PickupKind::Health;
};

struct Perception {
    bool inPlay = false;  // the player is there, alive, and takes input
    engine::Vec3 eye;
    engine::Vec3 feet;
    ViewAngles view;
    float fieldOfViewDegrees = 65;  // vertical
    float aspect = 16.0f / 9.0f;
    float health = 0;
    float maxHealth = 1;
    std::vector<SeenEnemy> enemies;
    std::vector<SeenPickup> pickups;
    HandState hand;
    std::vector<CarriedWeapon> carried;
};

// Whether a point lies inside the view's field of view.
bool insideView(ViewAngles view, ViewAngles toPoint, float fieldOfViewDegrees, float aspect);

// The nearest enemy the player can see (on screen and not behind a wall), if any.
std::optional<std::size_t> chooseTarget(std::span<const SeenEnemy> enemies);
// The nearest enemy in the clear within `hearing` metres that is not on screen: one to turn to.
std::optional<std::size_t> nearestHeard(std::span<const SeenEnemy> enemies, float hearing);

}  // namespace autopilot
