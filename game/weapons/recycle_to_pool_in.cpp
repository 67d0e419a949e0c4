#include "game/weapons/recycle_to_pool_in.h"

#include "engine/core/world.h"
#include "game/weapons/krel_object_pool.h"

namespace game {

void RecycleToPoolIn::describe(engine::TypeBuilder<RecycleToPoolIn>& type) {
    type.field("recycleIn", &RecycleToPoolIn::recycleIn)
        .field("poolIndex", &RecycleToPoolIn::poolIndex)
        .field("startTime", &RecycleToPoolIn::startTime);
}

void RecycleToPoolIn::onEnable() { startTime = world().clock().time() + recycleIn; }

// The copy stays under the parent it had in use. Only an object the pool did not make joins the
// entry: listing a copy again would hand it out ever more often, and an unset index would mix it
// into the sound emitters.
void RecycleToPoolIn::onUpdate() {
    if (world().clock().time() <= startTime) return;
    object().setActive(false);
    KrelObjectPool* pool = KrelObjectPool::instance(world());
    if (!pool || pool->holds(object())) return;
    if (poolIndex < 0 || poolIndex >= static_cast<int>(pool->objRegistry.size())) return;
    pool->objRegistry[static_cast<std::size_t>(poolIndex)].pooledObjs.emplace_back(&object());
}

}  // namespace game
