#include "engine/anim/event_crossings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

struct Crossing {
    double time;
    long long cycle;
    std::size_t index;
};

}  // namespace

void collectEventCrossings(const AnimationClip& clip, WrapMode mode, double from, double to, bool includeFrom,
                           std::vector<const AnimationEvent*>& out) {
    if (clip.events.empty()) return;
    const bool forward = to >= from;
    const double length = clip.length;
    const bool repeats = length > 0.0 && (mode == WrapMode::Loop || mode == WrapMode::PingPong);
    const double period = mode == WrapMode::PingPong ? 2.0 * length : length;

    double lo = forward ? from : to;
    double hi = forward ? to : from;
    // A huge step over a tiny looping clip would repeat its events without end: keep the last cycles.
    if (repeats && (hi - lo) / period > kMaxEventCyclesPerStep) {
        if (forward)
            lo = hi - kMaxEventCyclesPerStep * period;
        else
            hi = lo + kMaxEventCyclesPerStep * period;
        includeFrom = true;
    }
    // The end the play head starts from is open unless the head was just placed there.
    const bool loOpen = forward ? !includeFrom : false;
    const bool hiOpen = forward ? false : !includeFrom;
    const auto inside = [&](double t) {
        if (t < lo || t > hi) return false;
        if (loOpen && t == lo) return false;
        if (hiOpen && t == hi) return false;
        return true;
    };

    // Where a loop's cycles meet, the play head starting there begins a cycle: the end of the
    // cycle before it was never played.
    const double startEdge = forward ? lo : hi;
    const auto endsUnplayedCycle = [&](double t, double eventTime) {
        if (!includeFrom || mode != WrapMode::Loop || t != startEdge) return false;
        return forward ? eventTime >= length : eventTime <= 0.0;
    };

    std::vector<Crossing> found;
    const auto addInstances = [&](double base, std::size_t index) {
        if (!repeats) {
            if (inside(base)) found.push_back({base, 0, index});
            return;
        }
        const double eventTime = clip.events[index].time;
        const auto first = static_cast<long long>(std::ceil((lo - base) / period));
        const auto last = static_cast<long long>(std::floor((hi - base) / period));
        for (long long k = first; k <= last; ++k) {
            const double t = base + static_cast<double>(k) * period;
            if (inside(t) && !endsUnplayedCycle(t, eventTime)) found.push_back({t, k, index});
        }
    };

    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        const double e = clip.events[i].time;
        addInstances(e, i);
        // On the way back of a ping-pong; the turning points are met only once.
        if (repeats && mode == WrapMode::PingPong && e > 0.0 && e < length) addInstances(period - e, i);
    }

    std::sort(found.begin(), found.end(), [forward](const Crossing& a, const Crossing& b) {
        if (a.time != b.time) return forward ? a.time < b.time : a.time > b.time;
        if (a.cycle != b.cycle) return forward ? a.cycle < b.cycle : a.cycle > b.cycle;
        return forward ? a.index < b.index : a.index > b.index;
    });
    for (const Crossing& c : found) out.push_back(&clip.events[c.index]);
}

}  // namespace engine
