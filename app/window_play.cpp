/*
 * Plays the game in real time: each pass polls events into the input frame, steps the world by the
 * wall-clock time since the last pass, matches the mouse mode to the game's state and presents.
 */
#include "app/window_play.h"

#include <chrono>

#include "app/drawing.h"
#include "app/runtime.h"
#include "app/stop_signal.h"
#include "engine/core/log.h"
#include "game/state/player_pref.h"

namespace {

// Mouse look while a mission is being played; a free pointer in menus and on end or pause screens.
bool wantsMouseLook(Runtime& runtime) {
    const int scene = runtime.scenes().activeSceneIndex();
    return (scene == 2 || scene == 3) && !game::PlayerPref::IsGamePause && !game::PlayerPref::IsGameOver;
}

}  // namespace

bool playInWindow(Runtime& runtime, engine::GlPlatform& platform, std::string& error) {
    AppDrawing drawing(platform, runtime);
    if (!runtime.scenes().loadNow(0).empty()) {
        error = "the start scene could not be loaded (see the log)";
        return false;
    }
    using Clock = std::chrono::steady_clock;
    // Read after the start scene has loaded, so the loading time is not counted into the first
    // step.
    auto last = Clock::now();
    // The stop flag is tested first, so after a signal no further events are polled. Events must
    // come before the step, which uses the input and then clears it.
    while (!stopRequested() && platform.pollEvents(runtime.input(), runtime.world())) {
        const auto now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        runtime.step(seconds);
        const bool look = wantsMouseLook(runtime);
        // The mode is set only when it differs from the platform's, not on every frame.
        if (look != platform.relativeMouse()) platform.setRelativeMouse(look);
        platform.present();
    }
    // Reached both when the window closes and after a stop signal, but not when the start scene
    // failed to load.
    runtime.inputSystem().touchControls().saveLayout(runtime.store());
    return true;
}
