#include "game/missions/modal_windows.h"

#include "engine/core/scene_object.h"

namespace game {

void openModalWindow(engine::SceneObject* window) {
    if (!window) return;
    window->setActive(true);
    window->sendMessage("WindowIn", {}, engine::MessageOptions::DontRequireReceiver);
}

}  // namespace game
