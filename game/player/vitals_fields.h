#pragma once
// Reading and writing the fields of components that other parts of the game own, through their
// type tables, so a missing component or field falls back quietly.
#include <string_view>

namespace engine {
class Component;
}

namespace game::vitals {

float readFloat(const engine::Component* component, std::string_view field, float fallback = 0.0f);
bool readFlag(const engine::Component* component, std::string_view field, bool fallback = false);
// False when there is no such component or field.
bool writeFloat(engine::Component* component, std::string_view field, float value);
bool writeFlag(engine::Component* component, std::string_view field, bool value);

}  // namespace game::vitals
