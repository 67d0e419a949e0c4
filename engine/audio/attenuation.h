#pragma once
// How loud a positional sound is with distance, and decibels to gain.
#include <array>
#include <string_view>
#include <utility>

#include "engine/core/enum_names.h"

namespace engine {

enum class AudioRolloff {
    Logarithmic,  // inverse distance: full below minDistance, minDistance / d beyond, held from maxDistance on
    Linear,       // full below minDistance, falling in a straight line to silence at maxDistance
};

template <>
struct EnumNames<AudioRolloff> {
    static constexpr std::array<std::pair<std::string_view, AudioRolloff>, 2> values{{
        {"Logarithmic", AudioRolloff::Logarithmic},
        {"Linear", AudioRolloff::Linear},
    }};
};

// Gain 0..1 for a listener at distance; negative distances count as 0 and maxDistance below
// minDistance counts as minDistance.
float rolloffGain(AudioRolloff rolloff, float distance, float minDistance, float maxDistance);

// The mixer's floor: at or below it a group is silent.
constexpr float silentDecibels = -80.0f;
// 0 dB is 1, -6.02 dB about 0.5, and silentDecibels or lower exactly 0.
float decibelsToGain(float decibels);

}  // namespace engine
