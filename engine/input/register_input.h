#pragma once

namespace engine {

// Registers "TouchControlsCanvas".
void registerInputTypes();

}  // namespace engine
