#pragma once
// Before a prop, mine or pick-up goes, what rides on it goes back: arrows stuck in it come loose
// and fall where they are (still to be picked up), and its bullet marks and other pooled copies
// return to the pool, so destroying the holder cannot destroy them.
namespace engine {
class SceneObject;
}

namespace game {

void freeAttachedMarksAndArrows(engine::SceneObject& holder);

}  // namespace game
