#pragma once
// Writes to the manager's heads-up references that skip a reference the scene left unset, so
// each step of an operation acts on what the scene wires.
#include <string>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/missions/gp_holders.h"

namespace game::hud {

inline void setText(const Ref<engine::Text>& text, std::string value) {
    if (text) text->setText(std::move(value));
}

inline void show(const ObjectRef& object, bool visible) {
    if (object) object->setActive(visible);
}

// The image an object of the display carries.
inline engine::UiImage* imageOf(const ObjectRef& object) {
    return object ? object->getComponent<engine::UiImage>() : nullptr;
}

}  // namespace game::hud
