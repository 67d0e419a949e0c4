#pragma once
// Draws a frame with OpenGL ES 3.0: cameras in depth order (a weapon camera over the main
// one), lit meshes, marks, blended meshes, particles and lines, fog, colour correction, then
// the 2D overlays. Needs a current GL context; GlPlatform makes one.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class FrameTimeCounter;
class Overlay2D;
class World;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
};

class Renderer {
public:
    Renderer(int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void resize(int width, int height);
    int width() const;
    int height() const;

    // Sets the world's screen size to the target's, then draws everything it holds.
    void drawFrame(World& world, std::span<Overlay2D* const> extraOverlays = {});
    // Waits until the GPU has finished everything asked of it (for timing).
    void finish() const;
    // The back buffer as RGBA8, top row first.
    std::vector<std::uint8_t> readPixels() const;
    const RenderStats& stats() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
