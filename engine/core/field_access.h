#pragma once
// Reading and writing number and flag fields of a component by name, through its type table:
// for calls into parts of the game that may be absent. A missing component or field reads as
// the fallback and takes no write.
#include <string_view>

namespace engine {

class Component;

namespace fields {

float number(const Component* component, std::string_view field, float fallback = 0.0f);
bool flag(const Component* component, std::string_view field, bool fallback = false);
// False when there is no such number or flag field to write.
bool set(Component* component, std::string_view field, float value);
bool setFlag(Component* component, std::string_view field, bool value);

}  // namespace fields
}  // namespace engine
