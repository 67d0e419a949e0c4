#pragma once
// Playing in a window: events in, a frame of the world, drawing, present; until the window is
// closed or a stop signal arrives.
#include <string>

namespace engine {
class GlPlatform;
}
class Runtime;

// Returns false, with the reason, when the start scene cannot be loaded.
bool playInWindow(Runtime& runtime, engine::GlPlatform& platform, std::string& error);
