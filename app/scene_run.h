#pragma once
// `zedline run --scene N`: steps a scene headless and reports what ran.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class Runtime;

// Headless runs step fixed frames of 1/60 s, so a seed and a script give the same run.
inline constexpr double headlessFrameSeconds = 1.0 / 60.0;

// Steps `seconds` of frames (calling afterFrame after each), or fewer when a stop signal
// arrives. Returns the frames stepped.
long long stepHeadless(Runtime& runtime, double seconds, const std::function<void()>& afterFrame = {});

struct SceneRunReport {
    int startScene = 0;
    std::string finalScene;
    long long frames = 0;
    double gameSeconds = 0;
    std::size_t objects = 0;
    std::vector<std::string> rootNames;
    std::vector<std::string> log;
    std::string stoppedBy;  // the signal that cut the run short, if one did
    bool loaded = false;
};

SceneRunReport runScene(Runtime& runtime, int sceneIndex, double seconds);
void printReport(const SceneRunReport& report, bool json, std::ostream& out);
