#pragma once
// Reads what the player would see from the world into a Perception: the view from the main
// camera, the body of "FPS Player", each live enemy with a ray from the eye to tell whether a
// wall or another body stands in the way, the pick-ups tagged "Usable", and the weapon in hand
// with its rounds as the heads-up display shows them.
#include <vector>

#include "app/autopilot/perception.h"
#include "engine/core/handle.h"

namespace engine {
class Camera;
class SceneObject;
class World;
}  // namespace engine

namespace game {
class AI;
class AI_For_Zombie;
class PlayerWeapons;
}  // namespace game

namespace autopilot {

// What it looks at (the main camera, the player, his weapons, the characters) it keeps, and walks
// the scene for again a few times a second: a new arrival is taken in a moment after it comes, as
// a person takes it in, and the walk does not cost every frame.
class WorldView {
public:
    static constexpr double kSearchSeconds = 0.25;

    explicit WorldView(const engine::World& world) : world_(world) {}

    // The world as the player would see it now (`now` of unscaled time).
    Perception lookAround(double now);

private:
    void search();

    const engine::World& world_;
    double lastSearch_ = -1e9;
    engine::Ref<const engine::Camera> camera_;
    engine::Ref<const engine::SceneObject> player_;
    engine::Ref<const game::PlayerWeapons> holder_;
    std::vector<engine::Ref<const game::AI>> ais_;
    std::vector<engine::Ref<const game::AI_For_Zombie>> zombies_;
};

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
