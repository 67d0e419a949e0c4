#include "app/window_play.h"

#include <chrono>

#include "app/drawing.h"
#include "app/runtime.h"
#include "engine/core/log.h"

bool playInWindow(Runtime& runtime, std::string& error) {
    auto platform = engine::GlPlatform::open({}, error);
    if (!platform) return false;
    AppDrawing drawing(*platform, runtime);
    if (!runtime.scenes().loadNow(0).empty()) {
        error = "the start scene could not be loaded (see the log)";
        return false;
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (platform->pollEvents(runtime.input(), runtime.world())) {
        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        runtime.step(seconds);
        platform->present();
    }
    runtime.inputSystem().touchControls().saveLayout(runtime.store());
    return true;
}
