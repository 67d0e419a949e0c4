/*
 * Fades a bullet mark and gives its holder back for reuse. InitializeDecal has to run at each
 * placement, as it sets the time the fade begins and restores full alpha. onUpdate idles until
 * that time, then lowers the alpha kept in tempColor and finally calls returnHolderToPool.
 */
#include "game/weapons/fade_out_decals.h"

#include <algorithm>

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/weapons/krel_object_pool.h"

namespace game {

namespace {
constexpr std::string_view kMainColor = "_Color";
}

void FadeOutDecals::describe(engine::TypeBuilder<FadeOutDecals>& type) {
    type.field("markDuration", &FadeOutDecals::markDuration)
        .field("startTime", &FadeOutDecals::startTime)
        .field("RendererComponent", &FadeOutDecals::RendererComponent)
        .operation("InitializeDecal", &FadeOutDecals::InitializeDecal);
}

void FadeOutDecals::onCreate() {
    if (!RendererComponent) RendererComponent.reset(object().getComponentInChildren<engine::MeshRenderer>(true));
    myTransform = &transform();
    parentObj.reset(object().parent());
    parentObjTransform = parentObj ? &parentObj->transform() : nullptr;
}

void FadeOutDecals::InitializeDecal() {
    // Placed at time 100 with a duration of 10, the mark starts to fade at 110. Set before the
    // renderer check, so a mark without a renderer is still returned on time.
    startTime = static_cast<float>(world().clock().time()) + static_cast<float>(markDuration);
    engine::MeshRenderer* renderer = RendererComponent.get();
    if (!renderer) return;
    tempColor = renderer->material.getColor(kMainColor);
    // The last use may have left the material at alpha 0.
    tempColor.a = 1;
    renderer->material.setColor(kMainColor, tempColor);
}

void FadeOutDecals::onUpdate() {
    const auto now = static_cast<float>(world().clock().time());
    // From here alpha loses the frame time each frame, so the fade lasts about one second.
    if (now <= startTime) return;
    // Alpha lives in [0, 1]; it is clamped before it is written, so it never shows below 0.
    tempColor.a = std::clamp(tempColor.a - world().clock().deltaTime(), 0.0f, 1.0f);
    if (engine::MeshRenderer* renderer = RendererComponent.get()) renderer->material.setColor(kMainColor, tempColor);
    // In the same example the holder goes back after 120, having been invisible since about 111.
    if (now > startTime + static_cast<float>(markDuration)) returnHolderToPool();
}

void FadeOutDecals::returnHolderToPool() {
    engine::SceneObject* holder = parentObj ? parentObj.get() : &object();
    // Moved under the pool so that the holder does not stay attached to the object it marked and
    // get destroyed with it.
    if (KrelObjectPool* pool = KrelObjectPool::instance(world())) holder->setParent(&pool->object());
    holder->setActive(false);
}

}  // namespace game
