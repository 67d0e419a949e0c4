#include "app/scene_run.h"

#include <ostream>

#include <nlohmann/json.hpp>

#include "app/runtime.h"
#include "engine/core/log.h"

SceneRunReport runScene(Runtime& runtime, int sceneIndex, double seconds) {
    SceneRunReport report;
    report.startScene = sceneIndex;
    engine::LogCapture capture;
    report.loaded = runtime.scenes().loadNow(sceneIndex).empty();
    if (report.loaded) {
        constexpr double frame = 1.0 / 60.0;
        const auto frames = static_cast<long long>(seconds / frame + 0.5);
        for (long long i = 0; i < frames; ++i) runtime.step(frame);
        report.frames = frames;
    }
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
        out << j.dump() << '\n';
        return;
    }
    out << "scene " << report.startScene << (report.loaded ? "" : " failed to load") << "; now in \""
        << report.finalScene << "\" after " << report.frames << " frames (" << report.gameSeconds
        << " s of game time)\n";
    out << report.objects << " objects; roots:";
    for (const auto& name : report.rootNames) out << " \"" << name << "\"";
    out << '\n';
    for (const auto& line : report.log) out << "log: " << line << '\n';
}
