#pragma once
// The menu, interface animation and minimap kits, for content. Call after registerUiTypes().
namespace engine {

void registerKitTypes();

}  // namespace engine
