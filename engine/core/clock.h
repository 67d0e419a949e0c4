#pragma once
// The time model: game time (scaled), unscaled and real time, frame times and the fixed step.
#include <cstdint>

namespace engine {

class Clock {
public:
    // Game time in seconds; stands still at scale 0.
    double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    // Seconds of the current frame, scaled; the fixed step inside fixed-step hooks.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double unscaledTime() const { return unscaledTime_; }
    double realTime() const { return realTime_; }
    double timeSinceSceneLoad() const { return time_ - sceneLoadTime_; }
    double fixedTime() const { return fixedTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Physics step length; values below a tenth of a millisecond are clamped to it.
    void setFixedDeltaTime(float step) { fixedDeltaTime_ = step < 0.0001f ? 0.0001f : step; }
    // The longest frame the game clock will take; longer real frames are cut to it.
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    void setMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds; }

    // Advances the clocks for a new frame that lasted realSeconds.
    void beginFrame(double realSeconds);
    // Enters the next fixed step due this frame, if any; leaveFixedStep ends it.
    bool nextFixedStep();
    void leaveFixedStep() { inFixedStep_ = false; }
    void markSceneLoaded() { sceneLoadTime_ = time_; }

private:
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double time_ = 0;
    double unscaledTime_ = 0;
    double realTime_ = 0;
    double sceneLoadTime_ = 0;
    double fixedTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float smoothDeltaTime_ = 0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace engine
