/*
 * Counts down to the next copy on each update: the timer is held at spawnTime while gunInstance is
 * set and runs once it reads null.
 */
#include "game/weapons/weapon_spawn.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void WeaponSpawn::describe(engine::TypeBuilder<WeaponSpawn>& type) {
    type.field("gunPrefab", &WeaponSpawn::gunPrefab)
        .field("spawnTime", &WeaponSpawn::spawnTime)
        .field("gunInstance", &WeaponSpawn::gunInstance)
        .field("timeLeft", &WeaponSpawn::timeLeft);
}

// Zero lets the first update spawn without a wait.
void WeaponSpawn::onStart() { timeLeft = 0; }

void WeaponSpawn::onUpdate() {
    if (gunInstance) {
        timeLeft = spawnTime;
        return;
    }
    timeLeft -= world().clock().deltaTime();
    if (timeLeft > 0) return;
    if (engine::SceneObject* copy = world().instantiate(gunPrefab.name)) {
        copy->transform().setPositionAndRotation(transform().position(), transform().rotation());
        gunInstance = copy;
    }
    // Also reached when no copy could be made, so the next try waits the full time.
    timeLeft = spawnTime;
}

}  // namespace game
