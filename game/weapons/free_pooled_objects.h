#pragma once
// Before an object that holds pooled copies goes (a collected pick-up, a removed prop), the
// marks and arrows stuck in it go back to the scene's pool, parked and inactive, so destroying
// the holder never destroys them and the pool keeps every copy it made.
namespace engine {
class SceneObject;
}

namespace game {

// Parks every pooled copy among `holder`'s descendants; nothing without a pool in the scene.
void FreePooledObjects(engine::SceneObject& holder);

}  // namespace game
