#pragma once
// Playing in a window: events in, a frame of the world, drawing, present; until quit.
#include <string>

class Runtime;

// Returns false, with the reason, when no window can be opened.
bool playInWindow(Runtime& runtime, std::string& error);
