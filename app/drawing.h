#pragma once
// Drawing for the app: the world's cameras and overlays (the interface, with the touch controls
// in it), plus the frame-time counter, in the world's drawing phase.
#include <memory>
#include <string>

#include "engine/core/world_system.h"
#include "engine/render/gl/gl_platform.h"

class Runtime;

class AppDrawing final : public engine::WorldSystem {
public:
    AppDrawing(engine::GlPlatform& platform, Runtime& runtime);
    ~AppDrawing() override;
    void draw(engine::World& world) override;

private:
    engine::GlPlatform& platform_;
    Runtime& runtime_;
};
