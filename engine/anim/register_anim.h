#pragma once

namespace engine {

// Registers the clip player ("ClipPlayer") and state machine ("StateMachine") component types.
void registerAnimationTypes();

}  // namespace engine
