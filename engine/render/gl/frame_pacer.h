#pragma once
// Keeps a window from drawing faster than its display where vsync does not hold the swap back:
// when the driver refused vsync, or accepted it but swaps still return at once (virtual
// displays, some compositors). Then frames start one display period apart, as vsync would
// have them; without vsync asked for, nothing waits. Times are in seconds of any steady clock.
namespace engine {

class FramePacer {
public:
    // displayHz: the display's refresh rate, 0 or less when unknown (60 is assumed).
    FramePacer(double displayHz, bool vsyncWanted, bool vsyncGranted);

    // Called right after each swap: how long to wait before starting the next frame.
    double waitAfterSwap(double now);

    bool capping() const { return capping_; }
    double period() const { return period_; }

    // Swaps this much shorter than a period, this many times in a row, mean vsync is not pacing.
    static constexpr double fastSwapShare = 0.5;
    static constexpr int fastSwapsToCap = 30;

private:
    void watchSwap(double now);

    double period_;
    bool vsyncWanted_;
    bool capping_;
    int fastSwaps_ = 0;
    bool swapped_ = false;
    double lastSwap_ = 0;
    bool started_ = false;
    double lastStart_ = 0;  // when the frame now ending started
};

}  // namespace engine
