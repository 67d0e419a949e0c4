/*
 * Pairs a window object's active state with its modal component's in and out calls, in opposite
 * order for opening and closing.
 */
#include "game/missions/modal_windows.h"

#include "engine/core/scene_object.h"
#include "engine/kits/modal_window.h"

namespace game {

void openModalWindow(engine::SceneObject* window) {
    if (!window) return;
    // The object is made active before windowIn is called on it.
    window->setActive(true);
    if (auto* modal = window->getComponent<engine::ModalWindow>()) modal->windowIn();
}

void closeModalWindow(engine::SceneObject* window) {
    if (!window) return;
    if (auto* modal = window->getComponent<engine::ModalWindow>()) modal->windowOut();
    window->setActive(false);
}

}  // namespace game
