#include "engine/core/clock.h"

#include <algorithm>

namespace engine {

void Clock::beginFrame(double realSeconds) {
    realSeconds = std::max(0.0, realSeconds);
    realTime_ += realSeconds;
    unscaledDeltaTime_ = static_cast<float>(std::min<double>(realSeconds, maximumDeltaTime_));
    unscaledTime_ += unscaledDeltaTime_;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    // Exponential smoothing, seeded by the first frame so it does not start from zero.
    smoothDeltaTime_ = frameCount_ == 0 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
    ++frameCount_;
}

bool Clock::nextFixedStep() {
    // Steps run while fixed time lags game time; the small tolerance keeps float drift from
    // dropping a step on frames that are an exact multiple of the step.
    if (fixedTime_ + fixedDeltaTime_ > time_ + 1e-7) return false;
    fixedTime_ += fixedDeltaTime_;
    inFixedStep_ = true;
    return true;
}

}  // namespace engine
