#include "engine/render/gl/frame_pacer.h"

#include <algorithm>

namespace engine {
namespace {

constexpr double assumedHz = 60;
// Rates outside this are taken for a display that reports nonsense.
constexpr double lowestHz = 24;
constexpr double highestHz = 360;

double displayPeriod(double hz) {
    if (!(hz >= lowestHz && hz <= highestHz)) hz = assumedHz;
    return 1.0 / hz;
}

}  // namespace

FramePacer::FramePacer(double displayHz, bool vsyncWanted, bool vsyncGranted)
    : period_(displayPeriod(displayHz)), vsyncWanted_(vsyncWanted), capping_(vsyncWanted && !vsyncGranted) {}

void FramePacer::watchSwap(double now) {
    if (swapped_) fastSwaps_ = now - lastSwap_ < fastSwapShare * period_ ? fastSwaps_ + 1 : 0;
    swapped_ = true;
    lastSwap_ = now;
    if (fastSwaps_ >= fastSwapsToCap) capping_ = true;
}

double FramePacer::waitAfterSwap(double now) {
    if (!vsyncWanted_) return 0;
    if (!capping_) watchSwap(now);
    // Frames start one period apart; one that ran late starts the next at once, and the time
    // lost is not made up in a burst.
    const double wait = capping_ && started_ ? std::max(0.0, lastStart_ + period_ - now) : 0.0;
    started_ = true;
    lastStart_ = now + wait;
    return wait;
}

}  // namespace engine
