/*
 * Turns distances and decibels into linear gain factors.
 */
#include "engine/audio/attenuation.h"

#include <algorithm>
#include <cmath>

namespace engine {

float rolloffGain(AudioRolloff rolloff, float distance, float minDistance, float maxDistance) {
    const float d = std::max(0.0f, distance);
    const float lo = std::max(0.0f, minDistance);
    const float hi = std::max(lo, maxDistance);
    if (d <= lo) return 1.0f;
    // When hi equals lo, d >= hi holds here, so the division by zero is never reached.
    if (rolloff == AudioRolloff::Linear) return d >= hi ? 0.0f : (hi - d) / (hi - lo);
    return lo / std::min(d, hi);
}

float decibelsToGain(float decibels) {
    // The negated test sends NaN to 0 as well.
    if (!(decibels > silentDecibels)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace engine
