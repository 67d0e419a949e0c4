/*
 * Waits briefly as the scene starts, then loads the menu scene in the background and shows the
 * load's progress as an image's fill.
 */
#include "game/menus/kloading.h"

#include <algorithm>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace game {

void kloading::describe(engine::TypeBuilder<kloading>& type) { type.field("loading", &kloading::loading); }

void kloading::onStart() { startSequence(loadMenu(), "loadMenu"); }

engine::Sequence kloading::loadMenu() {
    co_await engine::wait::RealSeconds{0.05};
    if (engine::SceneDirector* scenes = world().sceneDirector()) async_ = scenes->loadInBackground("ZombieMenu");
}

void kloading::onUpdate() {
    // A progress of 0.45 fills half the picture; from 0.9 up the fill is held at 1.
    if (async_ && !async_->done)
        if (engine::UiImage* bar = loading.get()) bar->fillAmount = std::min(1.0f, async_->progress / 0.9f);
}

}  // namespace game
