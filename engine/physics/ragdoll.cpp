/*
 * Sets the isKinematic flag on each body found; the change takes hold when a step next reads it.
 */
#include "engine/physics/ragdoll.h"

#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void setRagdollKinematic(SceneObject& root, bool kinematic) {
    for (Rigidbody* rb : root.getComponentsInChildren<Rigidbody>(true)) {
        rb->isKinematic = kinematic;
        if (!kinematic) rb->wakeUp();
    }
}

}  // namespace engine
