/*
 * Loads the start scene, then steps the runtime by a fixed frame time and sleeps to a steady-clock
 * schedule until a stop is requested.
 */
#include "app/headless_play.h"

#include <chrono>
#include <thread>

#include "app/runtime.h"
#include "app/scene_run.h"
#include "app/stop_signal.h"

bool playHeadless(Runtime& runtime, HeadlessPlayReport& report, std::string& error) {
    if (!runtime.scenes().loadNow(0).empty()) {
        error = "the start scene could not be loaded (see the log)";
        return false;
    }
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(headlessFrameSeconds));
    // A frame that ran late is not made up in a burst of frames after it.
    constexpr auto mostBehind = std::chrono::milliseconds(250);
    const auto start = Clock::now();
    auto due = start;
    while (!stopRequested()) {
        runtime.step(headlessFrameSeconds);
        due += frame;
        // due is when the next frame should start. A frame 100 ms late keeps the schedule and the
        // next sleeps return at once; one 300 ms late restarts it from now.
        if (const auto now = Clock::now(); now > due + mostBehind) due = now;
        std::this_thread::sleep_until(due);
    }
    report.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    report.scene = runtime.scenes().activeSceneName();
    return true;
}
