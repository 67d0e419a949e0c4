#pragma once
// Reading and writing number and flag fields of components by name, through their type tables.
// For the parts of the game that may be absent: a missing component or field reads as the fallback.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/component_type.h"

namespace game::peer {

inline float number(const engine::Component* c, std::string_view field, float fallback = 0.0f) {
    if (!c || c->isDead() || !c->type()) return fallback;
    const engine::FieldInfo* info = c->type()->field(field);
    return info && info->readFloat ? info->readFloat(*c) : fallback;
}

inline bool flag(const engine::Component* c, std::string_view field, bool fallback = false) {
    return number(c, field, fallback ? 1.0f : 0.0f) != 0.0f;
}

inline void set(engine::Component* c, std::string_view field, float value) {
    if (!c || c->isDead() || !c->type()) return;
    const engine::FieldInfo* info = c->type()->field(field);
    if (info && info->writeFloat) info->writeFloat(*c, value);
}

}  // namespace game::peer
