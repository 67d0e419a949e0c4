#pragma once
// SIGTERM and SIGINT ask the game to stop: every mode's loop ends at its next frame and closes
// what it holds. A second signal ends the process at once.
#include <string>

void installStopSignals();
bool stopRequested();
// "SIGTERM" or "SIGINT"; empty while no stop was asked for.
std::string stopSignalName();
// The exit code a program stopped by that signal gives (128 + its number).
int stopExitCode();
