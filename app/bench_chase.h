#pragma once
// `zedline bench chase`: a crowd of capsule agents chasing a circling target across a floor with
// four pillars, stepped headless through the engine's own world, navigation and physics, timed.
#include <iosfwd>
#include <string>

struct ChaseBenchOptions {
    int agents = 100;
    int frames = 500;  // measured steps, after the warm-up
};

// Milliseconds of one step, or a mean of them, by part.
struct ChaseStepSplit {
    double navigation = 0;  // the crowd's update and the agents' re-path requests
    double physics = 0;     // the physics step
    double queries = 0;     // the sight rays
    double rest = 0;        // the rest of the frame: hooks, the target, bookkeeping
};

struct ChaseBenchReport {
    int agents = 0;
    int frames = 0;
    double medianMs = 0;
    double meanMs = 0;
    ChaseStepSplit meanSplit;
    double firstHundredMs = 0;  // mean of the first hundred measured steps (all of them if fewer)
    double lastHundredMs = 0;   // and of the last hundred
    // What happened, the same from run to run with the same options.
    long long raysCast = 0;
    long long raysBlocked = 0;
    long long repaths = 0;
    double meanDistance = 0;   // metres from the agents to the target at the end, across the floor
    int overlappingPairs = 0;  // agents closer at the end than their radii allow, by more than 5 cm
};

// Empty when the run went through; otherwise why it could not be set up.
std::string runChaseBench(const ChaseBenchOptions& options, ChaseBenchReport& report);
void printChaseBenchReport(const ChaseBenchReport& report, bool json, std::ostream& out);
