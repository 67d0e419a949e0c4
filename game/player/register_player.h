#pragma once

namespace game {

void registerPlayerTypes();

// Each half of the subsystem registers its own types.
void registerVitalsTypes();
void registerMotionTypes();

}  // namespace game
