#include "app/screenshot.h"

#include "app/drawing.h"
#include "app/runtime.h"

bool takeScreenshot(Runtime& runtime, int sceneIndex, const ScreenshotRequest& request, std::string& error) {
    auto platform = engine::GlPlatform::openOffscreen(1280, 720, error);
    if (!platform) return false;
    if (!runtime.scenes().loadNow(sceneIndex).empty()) {
        error = "scene " + std::to_string(sceneIndex) + " could not be loaded (see the log)";
        return false;
    }
    constexpr double frame = 1.0 / 60.0;
    const auto frames = static_cast<long long>(request.atSeconds / frame + 0.5);
    for (long long i = 0; i < frames; ++i) runtime.step(frame);
    // The frame written is drawn after the last step, with the world as it stands.
    AppDrawing drawing(*platform, runtime);
    drawing.draw(runtime.world());
    return platform->writeScreenshot(request.file, error);
}
