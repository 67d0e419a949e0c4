#include "game/menus/register_menus.h"

#include "engine/core/type_registry.h"
#include "game/menus/kloading.h"

namespace game {

void registerMenuTypes() { engine::registerType<kloading>("kloading"); }

}  // namespace game
