#include "app/drawing.h"

#include "app/runtime.h"
#include "engine/physics/drawn_poses.h"
#include "engine/render/frame_time_counter.h"
#include "engine/render/gl/gl_renderer.h"

AppDrawing::AppDrawing(engine::GlPlatform& platform, Runtime& runtime) : platform_(platform), runtime_(runtime) {
    runtime_.world().addSystem(*this);
}

AppDrawing::~AppDrawing() { runtime_.world().removeSystem(*this); }

void AppDrawing::draw(engine::World& world) {
    engine::Overlay2D* extra[] = {&platform_.frameTimeCounter()};
    // Moving bodies are drawn between their last two steps, then given back to the simulation.
    const engine::DrawnPoses drawn(world);
    platform_.renderer().drawFrame(world, extra);
}
