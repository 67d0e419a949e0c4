/*
 * Steps a scene in fixed frames without a window, gathers what happened into a report and prints
 * that as text or as one line of JSON. The frame loop stands apart from the report so that
 * screenshots can use it too, and it looks at the stop flag before each frame.
 */
#include "app/scene_run.h"

#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/runtime.h"
#include "app/stop_signal.h"
#include "engine/core/log.h"

long long stepHeadless(Runtime& runtime, double seconds, const std::function<void()>& afterFrame) {
    // Rounded rather than cut off, so a quotient a hair under a whole number loses no frame. 0.99
    // s is 59.4 frames and steps 59; zero or negative seconds step none.
    const auto frames = std::llround(seconds / headlessFrameSeconds);
    long long stepped = 0;
    for (; stepped < frames && !stopRequested(); ++stepped) {
        runtime.step(headlessFrameSeconds);
        if (afterFrame) afterFrame();
    }
    return stepped;
}

SceneRunReport runScene(Runtime& runtime, int sceneIndex, double seconds) {
    SceneRunReport report;
    report.startScene = sceneIndex;
    // Stands before the load so that what loading logs can reach the report as well.
    engine::LogCapture capture;
    // An empty result means the scene loaded. After a failed load no frame is stepped, yet the
    // rest of the report is still filled from the world as it is.
    report.loaded = runtime.scenes().loadNow(sceneIndex).empty();
    if (report.loaded) report.frames = stepHeadless(runtime, seconds);
    report.stoppedBy = stopSignalName();
    report.finalScene = runtime.scenes().activeSceneName();
    report.gameSeconds = runtime.world().clock().time();
    report.objects = runtime.world().objectCount();
    for (engine::SceneObject* r : runtime.world().roots()) report.rootNames.push_back(r->name());
    report.log = capture.lines();
    return report;
}

void printReport(const SceneRunReport& report, bool json, std::ostream& out) {
    if (json) {
        nlohmann::json j = {{"startScene", report.startScene}, {"scene", report.finalScene},
                            {"loaded", report.loaded},         {"frames", report.frames},
                            {"time", report.gameSeconds},      {"objects", report.objects},
                            {"roots", report.rootNames},       {"log", report.log}};
        // Added only when a signal came, so readers of the JSON must treat this key as optional.
        if (!report.stoppedBy.empty()) j["stoppedBy"] = report.stoppedBy;
        out << j.dump() << '\n';
        return;
    }
    out << "scene " << report.startScene << (report.loaded ? "" : " failed to load") << "; now in \""
        << report.finalScene << "\" after " << report.frames << " frames (" << report.gameSeconds
        << " s of game time)" << (report.stoppedBy.empty() ? "" : ", stopped by " + report.stoppedBy) << '\n';
    out << report.objects << " objects; roots:";
    for (const auto& name : report.rootNames) out << " \"" << name << "\"";
    out << '\n';
    for (const auto& line : report.log) out << "log: " << line << '\n';
}
