/*
 * Folds or clamps an unbounded play time into the clip's length, and tells when a play-once clip
 * is done; hasFinished needs the unwrapped time.
 */
#include "engine/anim/wrap_mode.h"

#include <cmath>

namespace engine {

namespace {

double repeatTime(double time, double length) {
    const double wrapped = time - std::floor(time / length) * length;
    // Rounding can land a tiny negative time exactly on length, which becomes 0.
    return wrapped >= length || wrapped < 0.0 ? 0.0 : wrapped;
}

}  // namespace

double wrapTime(WrapMode mode, double time, double length) {
    // Negated so that a NaN length also stops here, before the division.
    if (!(length > 0.0)) return 0.0;
    switch (mode) {
        case WrapMode::Loop: {
            // The exact end of a forward cycle shows the end pose, not the start of the next one.
            const double wrapped = repeatTime(time, length);
            return wrapped == 0.0 && time > 0.0 ? length : wrapped;
        }
        case WrapMode::PingPong: {
            const double wrapped = repeatTime(time, length * 2.0);
            // With length 2, time 3 gives 2 - |3 - 2| = 1, heading back.
            return length - std::fabs(wrapped - length);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return time < 0.0 ? 0.0 : (time > length ? length : time);
}

bool hasFinished(WrapMode mode, double time, double length, float speed) {
    if (mode != WrapMode::Once) return false;
    if (speed > 0.0f) return time >= length;
    if (speed < 0.0f) return time <= 0.0;
    return false;
}

}  // namespace engine
