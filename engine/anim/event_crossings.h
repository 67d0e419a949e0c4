#pragma once
// Which events a play head crosses in one step, each once per crossing.
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

// Appends, in the order the play head meets them, the events of `clip` crossed when the play
// head moves from `from` to `to` (unwrapped seconds since the clip's start). An event exactly
// at `to` counts; one exactly at `from` counts only when `includeFrom` (a play head just placed
// there). Loops and ping-pongs repeat events once per cycle crossed, up to a bound of cycles per step.
void collectEventCrossings(const AnimationClip& clip, WrapMode mode, double from, double to, bool includeFrom,
                           std::vector<const AnimationEvent*>& out);

inline constexpr int kMaxEventCyclesPerStep = 64;

}  // namespace engine
