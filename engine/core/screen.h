#pragma once
// The size of the screen (window or offscreen target) the game draws to, in pixels.
namespace engine {

struct Screen {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    bool focused = true;
};

}  // namespace engine
