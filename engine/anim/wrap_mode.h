#pragma once
// What a clip does when its play head runs past either end.
#include <string_view>
#include <utility>

#include "engine/core/enum_names.h"

namespace engine {

enum class WrapMode {
    Once,          // plays to the end, then stops and rewinds
    Loop,          // starts again from the other end
    PingPong,      // turns round at each end
    ClampForever,  // holds the end pose and keeps playing
};

template <>
struct EnumNames<WrapMode> {
    static constexpr std::pair<std::string_view, WrapMode> values[] = {
        {"Once", WrapMode::Once},
        {"Loop", WrapMode::Loop},
        {"PingPong", WrapMode::PingPong},
        {"ClampForever", WrapMode::ClampForever},
    };
};

// Where in a clip of `length` seconds the play head at `time` (seconds since the start,
// unwrapped; negative when playing backwards past the start) samples.
double wrapTime(WrapMode mode, double time, double length);

// Whether a play head moving at `speed` has reached the end it runs towards, in the one mode
// that stops there.
bool hasFinished(WrapMode mode, double time, double length, float speed);

}  // namespace engine
