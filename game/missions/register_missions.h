#pragma once

namespace game {

void registerMissionTypes();

}  // namespace game
