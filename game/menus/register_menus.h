#pragma once

namespace game {

void registerMenuTypes();

}  // namespace game
