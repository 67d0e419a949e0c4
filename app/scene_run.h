#pragma once
// `zedline run --scene N`: steps a scene headless and reports what ran.
#include <iosfwd>
#include <string>
#include <vector>

class Runtime;

struct SceneRunReport {
    int startScene = 0;
    std::string finalScene;
    long long frames = 0;
    double gameSeconds = 0;
    std::size_t objects = 0;
    std::vector<std::string> rootNames;
    std::vector<std::string> log;
    bool loaded = false;
};

SceneRunReport runScene(Runtime& runtime, int sceneIndex, double seconds);
void printReport(const SceneRunReport& report, bool json, std::ostream& out);
