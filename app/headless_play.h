#pragma once
// Playing with no display: the game runs from the start scene in real time, at 60 frames a
// second, until a stop signal arrives.
#include <string>

class Runtime;

struct HeadlessPlayReport {
    double seconds = 0;  // of real time played
    std::string scene;   // where play stood when it stopped
};

// Returns false, with the reason, when the start scene cannot be loaded.
bool playHeadless(Runtime& runtime, HeadlessPlayReport& report, std::string& error);
