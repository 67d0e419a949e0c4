#pragma once
// The window (or offscreen target) the game draws to, and the events it receives.
//
// A frame in the app: platform.pollEvents(frame, world); world.step(dt) (with world.addSystem(
// platform.drawing()) the world draws in its own drawing phase; else call platform.drawFrame(world)
// after the step); optionally platform.writeScreenshot(path); platform.present(); frame.clear().
// The platform's own keys act here and still reach the game: F11 or Alt+Enter toggles
// fullscreen, F3 the frame-time counter.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/world_system.h"
#include "engine/platform/input_frame.h"

namespace engine {

class FrameTimeCounter;
class Renderer;
class World;

struct WindowOptions {
    std::string title = "Zedline";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool resizable = true;
};

class GlPlatform {
public:
    // A desktop window with an OpenGL ES 3.0 context, or null with the reason in `error`; null
    // too when no display answers, rather than a window that shows nowhere.
    static std::unique_ptr<GlPlatform> open(const WindowOptions& options, std::string& error);
    // A width x height target with no display, through SDL's offscreen driver (EGL and Mesa).
    static std::unique_ptr<GlPlatform> openOffscreen(int width, int height, std::string& error);
    ~GlPlatform();
    GlPlatform(const GlPlatform&) = delete;
    GlPlatform& operator=(const GlPlatform&) = delete;

    // Appends this frame's events to `frame`, keeps the world's screen size and focus up to
    // date, and handles the platform keys. False once quitting was asked for.
    bool pollEvents(InputFrame& frame, World& world);
    bool quitRequested() const;

    // Mouse look: the cursor hides and motion keeps arriving at the edges.
    void setRelativeMouse(bool relative);
    bool relativeMouse() const;
    void toggleFullscreen();
    // Asks for a new window size in screen units; the resize arrives with the next events.
    void setWindowSize(int width, int height);
    bool fullscreen() const;

    // Draws the world's cameras and overlays into the back buffer.
    void drawFrame(World& world);
    // A world system that calls drawFrame in the world's drawing phase; add it with world.addSystem.
    WorldSystem& drawing() { return drawing_; }
    // Writes what the last drawFrame drew as a PNG; call before present().
    bool writeScreenshot(const std::filesystem::path& path, std::string& error);
    // Shows the frame and counts its time. Where vsync was asked for but does not pace the swap,
    // waits so that frames keep to the display's rate (60 a second when it is unknown).
    void present();

    int width() const;
    int height() const;
    bool offscreen() const;
    Renderer& renderer();
    FrameTimeCounter& frameTimeCounter();

private:
    struct State;
    class DrawingSystem final : public WorldSystem {
    public:
        explicit DrawingSystem(GlPlatform& platform) : platform_(platform) {}
        void draw(World& world) override { platform_.drawFrame(world); }

    private:
        GlPlatform& platform_;
    };
    explicit GlPlatform(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
    DrawingSystem drawing_{*this};
};

}  // namespace engine
