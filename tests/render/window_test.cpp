// A real window, for machines with a display (or under xvfb-run). Skips without one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_platform.h"
#include "engine/render/gl/gl_renderer.h"
#include "render_fixture.h"

namespace engine {
namespace {

TEST(Window, OpensDrawsAndFollowsResizes) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::printf("no display: run under xvfb-run for the window test\n");
        GTEST_SKIP() << "no display";
    }
    WindowOptions options;
    options.width = 320;
    options.height = 200;
    options.vsync = false;
    std::string error;
    auto platform = GlPlatform::open(options, error);
    if (!platform) {
        std::printf("no window: %s\n", error.c_str());
        GTEST_SKIP() << error;
    }
    test::RenderWorld rw;
    Camera& camera = rw.world.createObject("Main Camera").addComponent<Camera>();
    camera.backgroundColor = Color::green;
    InputFrame frame;
    EXPECT_TRUE(platform->pollEvents(frame, rw.world));
    platform->drawFrame(rw.world);
    EXPECT_EQ(rw.world.screen().width, platform->width());
    const auto px = platform->renderer().readPixels();
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(px[1], 255);  // green from the camera's clear
    platform->present();

    // A resize reaches the events, the world's screen and the renderer. The window system
    // answers in its own time, so poll a few frames of events for it.
    platform->setWindowSize(400, 300);
    bool resized = false;
    for (int attempt = 0; attempt < 200 && !resized; ++attempt) {
        frame.clear();
        platform->pollEvents(frame, rw.world);
        for (const InputEvent& e : frame.events)
            if (const auto* r = std::get_if<input::ResizeEvent>(&e)) resized = r->width == 400 && r->height == 300;
        platform->present();
    }
    ASSERT_TRUE(resized);
    EXPECT_EQ(rw.world.screen().width, 400);
    EXPECT_EQ(platform->renderer().height(), 300);
}

}  // namespace
}  // namespace engine

// The desktop bus library SDL talks to keeps a buffer until the process ends; not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
