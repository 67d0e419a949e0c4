#pragma once
// `zedline bench horde`: the real zombie templates hunting the real player on the test level,
// stepped headless through the game's own runtime, timed by part of the frame.
#include <iosfwd>
#include <string>

#include "app/runtime.h"

struct HordeBenchOptions {
    int zombies = 100;
    int frames = 500;  // measured frames, after the warm-up
};

// Milliseconds of one frame, or a mean of them, by part.
struct HordeFrameSplit {
    double navigation = 0;  // the crowd's update and its path requests
    double physics = 0;     // the physics steps
    double characters = 0;  // every component's fixed, frame and after-frame hooks, due calls and timed loops
    double animation = 0;   // the state machines and clip players
    double rest = 0;        // input, sound, layout, removals
};

struct HordeBenchReport {
    int zombies = 0;
    int frames = 0;
    double medianMs = 0;
    double meanMs = 0;
    HordeFrameSplit meanSplit;
    // What happened, the same from run to run with the same options.
    int chasing = 0;        // zombies whose target is the player at the end
    int inAttackRange = 0;  // standing within their reach of him at the end
    long long bitesLanded = 0;  // blows that reached the player in the measured frames
    double meanDistance = 0;    // metres from the zombies to the player at the end, across the floor
};

// Empty when the run went through; otherwise why it could not be set up.
std::string runHordeBench(const RuntimeOptions& runtimeOptions, const HordeBenchOptions& options,
                          HordeBenchReport& report);
void printHordeBenchReport(const HordeBenchReport& report, bool json, std::ostream& out);
