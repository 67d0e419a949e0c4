/*
 * Keeps a health bar's fill and text in step with the health passed to powerbarset, and each frame
 * scales the bar and turns it and its label to the camera.
 */
#include "game/enemies/facing_to_canera.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"

namespace game {

float healthBarFill(float hitpoint, float totalPoint) {
    // Written as a negation so that a NaN total also gives an empty bar.
    if (!(totalPoint > 0)) return 0;
    // 50 of 200 gives 0.25; 250 of 200 is held at 1.
    return std::clamp(hitpoint / totalPoint, 0.0f, 1.0f);
}

void FacingtoCanera::describe(engine::TypeBuilder<FacingtoCanera>& type) {
    type.field("TotalPoint", &FacingtoCanera::TotalPoint)
        .field("hitpoint", &FacingtoCanera::hitpoint)
        .field("TextPower", &FacingtoCanera::TextPower);
}

void FacingtoCanera::onCreate() { power = healthBarFill(hitpoint, TotalPoint); }

// The length follows every hit, not only the health at creation.
void FacingtoCanera::powerbarset(float value) {
    hitpoint = value;
    power = healthBarFill(hitpoint, TotalPoint);
    text = engine::formatPlain(value) + "/" + engine::formatPlain(TotalPoint);
}

void FacingtoCanera::onUpdate() {
    transform().setLocalScale({1, 1, power});
    const engine::SceneObject* camera = world().find("Main Camera");
    if (!camera) return;
    const engine::Transform& view = camera->transform();
    // The bar's length is its z axis, so z is turned to the camera's left and the bar shrinks
    // across the view.
    transform().setRotation(engine::Quat::lookRotation(-view.right(), -view.forward()));
    if (engine::SceneObject* label = TextPower.get())
        label->transform().setRotation(engine::Quat::lookRotation(view.forward(), view.up()));
}

}  // namespace game
