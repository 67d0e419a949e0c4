/*
 * Looks up the pool of the holder's own world and leaves the parking to it.
 */
#include "game/weapons/free_pooled_objects.h"

#include "engine/core/scene_object.h"
#include "game/weapons/krel_object_pool.h"

namespace game {

void FreePooledObjects(engine::SceneObject& holder) {
    if (KrelObjectPool* pool = KrelObjectPool::instance(holder.world())) pool->freePooledChildren(holder);
}

}  // namespace game
