#pragma once
// Opening and closing the menu kit's modal windows from game code.
namespace engine {
class SceneObject;
}

namespace game {

// Shows the window object and plays its "window in"; nothing happens for a missing object.
void openModalWindow(engine::SceneObject* window);
// Hides it ("window out"); nothing happens for a missing object.
void closeModalWindow(engine::SceneObject* window);

}  // namespace game
