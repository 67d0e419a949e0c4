/*
 * Runs a window, or an offscreen target, on SDL2 with an OpenGL ES 3.0 context. Both ways of
 * opening take a share of the process-wide video session and then build a State in steps: window,
 * context, renderer, each needing the one before. A frame then goes through pollEvents, drawFrame
 * and present: events resize the renderer and fill the input frame, the renderer draws the world
 * together with the frame-time counter, and present swaps, paces and times the frame.
 */
#include "engine/render/gl/gl_platform.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/frame_time_counter.h"
#include "engine/render/gl/frame_pacer.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/gl/png_writer.h"
#include "engine/render/gl/sdl_input.h"

namespace engine {
namespace {

// SDL's video runs once per process, with one driver; platforms share it. It stays up after
// the last platform closes (the GL driver keeps its state until the process ends), and is
// restarted only to change driver.
struct VideoSession {
    int users = 0;
    bool running = false;
    std::string driver;
};
VideoSession& session() {
    static VideoSession s;
    return s;
}

// Takes one share of the video session, starting or restarting it as needed. Success must be
// matched by one releaseVideo; failure takes no share. Windows leave the driver to SDL (null)
// while offscreen targets name one, and these count as different drivers, so the two kinds cannot
// be open at the same time.
bool acquireVideo(const char* driver, bool pads, std::string& error) {
    VideoSession& s = session();
    const std::string wanted = driver ? driver : "";
    if (s.running && wanted != s.driver) {
        if (s.users > 0) {
            error = "the video system is already running with driver \"" + s.driver + "\"";
            return false;
        }
        // Gives back the library hold taken when the session started, before the video system
        // under it shuts down.
        SDL_GL_UnloadLibrary();
        SDL_VideoQuit();
        s.running = false;
    }
    if (!s.running) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0 || SDL_VideoInit(driver) != 0) {
            error = std::string("cannot start video") + (driver ? std::string(" (") + driver + ")" : "") + ": " +
                    SDL_GetError();
            return false;
        }
        s.running = true;
        s.driver = wanted;
        // Held for the session, so closing the last window does not unload the GL driver.
        if (SDL_GL_LoadLibrary(nullptr) != 0) logWarning(std::string("no GL library yet: ") + SDL_GetError());
    }
    // Pads are a bonus: a machine without the device layer still gets a window.
    if (pads && !SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        logWarning(std::string("game pads unavailable: ") + SDL_GetError());
    ++s.users;
    return true;
}

// Only lowers the count; video keeps running without users, ready for the next platform or a
// change of driver.
void releaseVideo() {
    VideoSession& s = session();
    if (s.users > 0) --s.users;
}

// SDL falls back to a driver that shows nothing when no display answers; a window there is
// one nobody can see or play in.
bool drawsNowhere(const char* driver) {
    return driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
}

// Builds text such as "DISPLAY=:0, SDL_VIDEODRIVER=x11" for the message when no display answers. A
// variable set to nothing counts as unset.
std::string displaySettings() {
    std::string names;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        if (!names.empty()) names += ", ";
        names += std::string(variable) + "=" + value;
    }
    return names.empty() ? "none is set" : names;
}

// Adding 0.5 rounds to the nearest whole rate: 59.99 reads as 60, where the cast alone would give
// 59.
std::string capText(const FramePacer& pacer) {
    return "frames are capped at " + std::to_string(static_cast<int>(1.0 / pacer.period() + 0.5)) + " a second";
}

double seconds(Uint64 counter) {
    return static_cast<double>(counter) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

struct GlPlatform::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Renderer> renderer;
    FrameTimeCounter counter;
    bool offscreen = false;
    bool quit = false;
    bool fullscreen = false;
    bool relative = false;
    // Counter reading at the end of the last present. Opening sets it too, so the first frame time
    // does not run from counter zero.
    Uint64 lastPresent = 0;
    std::optional<FramePacer> pacer;  // none offscreen, where nothing is shown
    std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> pads;

    // Also runs when opening stops halfway, so the context and window may still be null. The
    // window outlives the context drawn into it, and the video share is given back last.
    ~State() {
        for (auto& pad : pads) SDL_GameControllerClose(pad.second);
        renderer.reset();  // its GL objects go while the context is current
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        releaseVideo();
    }

    void drawableSize(int& w, int& h) const {
        // On high-density displays the drawable can be larger than the window. The floor of 1
        // keeps a zero size away from the renderer and the world's screen.
        SDL_GL_GetDrawableSize(window, &w, &h);
        w = std::max(w, 1);
        h = std::max(h, 1);
    }
    // Drawable pixels per window unit: 1600 pixels across an 800-unit window give 2. SDL reports
    // mouse positions in window units, while the world's screen counts pixels.
    float pixelScale() const {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        drawableSize(dw, dh);
        return ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    }
    int padSlot(SDL_JoystickID id) const {
        for (std::size_t i = 0; i < pads.size(); ++i)
            if (pads[i].first == id) return static_cast<int>(i);
        return -1;
    }
};

namespace {

std::unique_ptr<Renderer> makeRenderer(int width, int height, std::string& error) {
    try {
        return std::make_unique<Renderer>(width, height);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

bool makeContext(SDL_Window* window, SDL_GLContext& context, std::string& error) {
    // SDL also makes the new context current, which any GL call in the renderer's constructor
    // needs.
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Must run before the window is created: SDL reads these attributes while making the window and
// its context, so later changes would not reach them.
void requestContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

GlPlatform::GlPlatform(std::unique_ptr<State> state) : state_(std::move(state)) {}
GlPlatform::~GlPlatform() = default;

std::unique_ptr<GlPlatform> GlPlatform::open(const WindowOptions& options, std::string& error) {
    if (!acquireVideo(nullptr, true, error)) return nullptr;
    if (const char* driver = SDL_GetCurrentVideoDriver(); drawsNowhere(driver)) {
        // No State exists yet to give the share back, so it is done by hand. Video keeps running,
        // so the driver name is still valid for the message.
        releaseVideo();
        error = "no display answers (" + displaySettings() + "; SDL found only its \"" + driver + "\" video driver)";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    requestContext();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!state->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!makeContext(state->window, state->context, error)) return nullptr;
    // Adaptive sync where there is some, else plain vsync.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(state->window);
    const double hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    // The interval is read back because a driver may refuse both requests above. With vsync
    // wanted, 0 makes the pacer cap from the start; -1 and 1 both count as granted. An unknown
    // refresh rate arrives as 0, for which the pacer assumes 60.
    state->pacer.emplace(hz, options.vsync, SDL_GL_GetSwapInterval() != 0);
    if (state->pacer->capping())
        log("no vsync here: " + capText(*state->pacer));
    state->fullscreen = options.fullscreen;
    int w = 0, h = 0;
    state->drawableSize(w, h);
    state->renderer = makeRenderer(w, h, error);
    if (!state->renderer) return nullptr;
    state->lastPresent = SDL_GetPerformanceCounter();
    return std::unique_ptr<GlPlatform>(new GlPlatform(std::move(state)));
}

std::unique_ptr<GlPlatform> GlPlatform::openOffscreen(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "an offscreen target needs a positive size, not " + std::to_string(width) + " x " + std::to_string(height);
        return nullptr;
    }
    if (!acquireVideo("offscreen", false, error)) return nullptr;
    auto state = std::make_unique<State>();
    // Turns the relative mouse, fullscreen and window size calls into no-ops. The pacer stays
    // empty as well, so present does not sleep.
    state->offscreen = true;
    requestContext();
    state->window = SDL_CreateWindow("Zedline", 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (!state->window) {
        error = std::string("cannot make an offscreen target: ") + SDL_GetError();
        return nullptr;
    }
    if (!makeContext(state->window, state->context, error)) return nullptr;
    SDL_GL_SetSwapInterval(0);
    state->renderer = makeRenderer(width, height, error);
    if (!state->renderer) return nullptr;
    state->lastPresent = SDL_GetPerformanceCounter();
    return std::unique_ptr<GlPlatform>(new GlPlatform(std::move(state)));
}

bool GlPlatform::pollEvents(InputFrame& frame, World& world) {
    State& s = *state_;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int w = 0, h = 0;
                    s.drawableSize(w, h);
                    s.renderer->resize(w, h);
                    world.screen().width = w;
                    world.screen().height = h;
                    frame.events.push_back(input::ResizeEvent{w, h});
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    const bool focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                    // The world is told only when the state really changes, while each focus event
                    // still goes into the input frame.
                    if (world.screen().focused != focused) {
                        world.screen().focused = focused;
                        world.notifyFocus(focused);
                    }
                    frame.events.push_back(input::FocusEvent{focused});
                    break;
                }
                default:
                    break;
            }
            continue;
        }
        // Here "which" is a device index, but in the removal event it is an instance id, so the
        // instance id is stored for matching later. SDL also sends this event for pads already
        // connected at the start, so they need no separate search.
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                s.pads.emplace_back(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)), pad);
            continue;
        }
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            const int slot = s.padSlot(e.cdevice.which);
            if (slot >= 0) {
                SDL_GameControllerClose(s.pads[static_cast<std::size_t>(slot)].second);
                // Later pads move down a slot: with three connected, losing slot 1 turns slot 2
                // into slot 1.
                s.pads.erase(s.pads.begin() + slot);
            }
            continue;
        }
        // Repeats are skipped, or holding F11 would flip fullscreen back and forth. The press is
        // not consumed here and still goes on to toInputEvent.
        if (e.type == SDL_KEYDOWN && !e.key.repeat) {
            const SDL_Scancode code = e.key.keysym.scancode;
            if (code == SDL_SCANCODE_F11 || (code == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                toggleFullscreen();
            else if (code == SDL_SCANCODE_F3)
                s.counter.toggle();
        }
        int pad = 0;
        if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP)
            pad = s.padSlot(e.cbutton.which);
        else if (e.type == SDL_CONTROLLERAXISMOTION)
            pad = s.padSlot(e.caxis.which);
        const float scale = s.pixelScale();
        const auto event = sdl::toInputEvent(e, scale, static_cast<float>(s.renderer->width()),
                                             static_cast<float>(s.renderer->height()), std::max(pad, 0));
        if (!event) continue;
        // The flag is not cleared again, so later polls return false as well. The rest of the
        // queue is still read.
        if (std::holds_alternative<input::QuitEvent>(*event)) s.quit = true;
        frame.events.push_back(*event);
    }
    return !s.quit;
}

bool GlPlatform::quitRequested() const { return state_->quit; }

void GlPlatform::setRelativeMouse(bool relative) {
    if (state_->offscreen) return;
    if (SDL_SetRelativeMouseMode(relative ? SDL_TRUE : SDL_FALSE) == 0) state_->relative = relative;
}

bool GlPlatform::relativeMouse() const { return state_->relative; }

void GlPlatform::toggleFullscreen() {
    State& s = *state_;
    if (s.offscreen) return;
    const bool wanted = !s.fullscreen;
    // The flag follows only a successful switch, so after a failure the next toggle asks for the
    // same mode again. A new size reaches the renderer through the size event in pollEvents.
    if (SDL_SetWindowFullscreen(s.window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        s.fullscreen = wanted;
    else
        logWarning(std::string("cannot switch fullscreen: ") + SDL_GetError());
}

void GlPlatform::setWindowSize(int width, int height) {
    if (state_->offscreen || width <= 0 || height <= 0) return;
    // The renderer and world.screen() keep their old size until pollEvents handles the size event.
    SDL_SetWindowSize(state_->window, width, height);
}

bool GlPlatform::fullscreen() const { return state_->fullscreen; }

void GlPlatform::drawFrame(World& world) {
    // The counter belongs to the platform and not to the world, so it goes in as an extra overlay;
    // while hidden it adds nothing.
    Overlay2D* extra[] = {&state_->counter};
    state_->renderer->drawFrame(world, extra);
}

bool GlPlatform::writeScreenshot(const std::filesystem::path& path, std::string& error) {
    std::vector<std::uint8_t> pixels = state_->renderer->readPixels();
    // A screenshot is opaque, whatever alpha blending left in the buffer.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return writePng(path, state_->renderer->width(), state_->renderer->height(), pixels, error);
}

// The order matters: the pacer needs the time just after the swap, and the frame time is taken
// after the sleep so that it includes the wait. Capped at 60 Hz, a frame that started at 0 and
// returns from its swap at 5 ms sleeps about 11.7 ms.
void GlPlatform::present() {
    State& s = *state_;
    SDL_GL_SwapWindow(s.window);
    if (s.pacer) {
        const bool wasCapping = s.pacer->capping();
        const double wait = s.pacer->waitAfterSwap(seconds(SDL_GetPerformanceCounter()));
        // Capping is never switched off again, so this is logged at most once. At 60 Hz it takes
        // 30 gaps in a row shorter than about 8.3 ms, half a period.
        if (s.pacer->capping() && !wasCapping)
            log("vsync is not holding frames back here: " + capText(*s.pacer));
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    s.counter.record(seconds(now - s.lastPresent));
    s.lastPresent = now;
}

int GlPlatform::width() const { return state_->renderer->width(); }
int GlPlatform::height() const { return state_->renderer->height(); }
bool GlPlatform::offscreen() const { return state_->offscreen; }
Renderer& GlPlatform::renderer() { return *state_->renderer; }
FrameTimeCounter& GlPlatform::frameTimeCounter() { return state_->counter; }

}  // namespace engine
