/*
 * Loads a scene, steps it with the same fixed frames as a headless run, then draws it once into an
 * offscreen 1280 x 720 picture and writes that to the requested file.
 */
#include "app/screenshot.h"

#include "app/drawing.h"
#include "app/runtime.h"
#include "app/scene_run.h"
#include "app/stop_signal.h"
#include "game/missions/intro_skip.h"

bool takeScreenshot(Runtime& runtime, int sceneIndex, const ScreenshotRequest& request, std::string& error) {
    auto platform = engine::GlPlatform::openOffscreen(1280, 720, error);
    if (!platform) return false;
    if (!runtime.scenes().loadNow(sceneIndex).empty()) {
        error = "scene " + std::to_string(sceneIndex) + " could not be loaded (see the log)";
        return false;
    }
    if (request.skipIntro) game::skipIntro(runtime.world());
    stepHeadless(runtime, request.atSeconds, request.afterFrame);
    // A signal cuts the stepping short and leaves the world at an earlier moment than asked for,
    // so no picture is written in that case.
    if (stopRequested()) {
        error = "stopped by " + stopSignalName() + " before the frame was reached";
        return false;
    }
    // The frame written is drawn after the last step, with the world as it stands.
    AppDrawing drawing(*platform, runtime);
    drawing.draw(runtime.world());
    return platform->writeScreenshot(request.file, error);
}
