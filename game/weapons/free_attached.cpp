#include "game/weapons/free_attached.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/weapons/arrow_object.h"
#include "game/weapons/krel_object_pool.h"

namespace game {

void freeAttachedMarksAndArrows(engine::SceneObject& holder) {
    // Arrows first: the pool would park them, and a loose arrow stays where it fell.
    for (ArrowObject* arrow : holder.getComponentsInChildren<ArrowObject>(true))
        if (&arrow->object() != &holder) arrow->comeLoose(true);
    if (KrelObjectPool* pool = KrelObjectPool::instance(holder.world())) pool->freePooledChildren(holder);
}

}  // namespace game
