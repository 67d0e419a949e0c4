/*
 * Each frame measures the distance from the main camera to the character and shows the health bar
 * only when it is below the limit.
 */
#include "game/enemies/enemy_visible.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void EnemyVisible::describe(engine::TypeBuilder<EnemyVisible>& type) { type.field("HealthBar", &EnemyVisible::HealthBar); }

void EnemyVisible::onCreate() {
    mainCamera.reset(world().find("Main Camera"));
    Target.reset(&object());
}

void EnemyVisible::onUpdate() {
    const engine::SceneObject* camera = mainCamera.get();
    engine::SceneObject* bar = HealthBar.get();
    if (!camera || !bar) return;
    playerDistance = (camera->transform().position() - transform().position()).magnitude();
    // The limit itself is outside: 14.9 shows the bar, 15.0 hides it.
    const bool near = playerDistance < kShowWithin;
    // setActive is called only on a change.
    if (bar->activeSelf() != near) bar->setActive(near);
}

}  // namespace game
