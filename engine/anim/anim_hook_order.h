#pragma once

namespace engine {

// Clip players and state machines write their pose after every other after-frame hook, so the
// frame reads: frame hooks, due calls and sequences, after-frame hooks, then animation.
inline constexpr int kAnimationHookOrder = 100000;

}  // namespace engine
