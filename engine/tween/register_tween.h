#pragma once

namespace engine {

// Registers "TweenRunner" (also done the first time a tween starts).
void registerTweenTypes();

}  // namespace engine
