// Frame time to draw 200 objects and a full interface at 1280 x 720, offscreen.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/frame_scene.h"
#include "engine/render/gl/gl_platform.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/register_render.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen_effects.h"

namespace engine {
namespace {

// A heads-up display's worth of 2D: panels, icons and about 600 glyph quads from one atlas.
class FullInterface : public Component, public Overlay2D {
public:
    // All bytes are 255, so the glyph quads sample opaque white. The size is 256 * 256 pixels of 4
    // bytes, 262144 in all.
    FullInterface() {
        auto image = std::make_shared<Image>();
        image->width = image->height = 256;
        image->rgba.assign(256 * 256 * 4, 255);
        atlas_ = image;
    }
    // Positions assume a 1280 x 720 target, the size sharedPlatform opens: the lower panel starts
    // at 660 and ends at 720.
    void buildOverlay(DrawList2D& list) override {
        list.addQuad({0, 0}, {1280, 60}, Color{0, 0, 0, 0.5f});
        list.addQuad({0, 660}, {1280, 60}, Color{0, 0, 0, 0.5f});
        for (int i = 0; i < 12; ++i) list.addQuad({20.0f + 100.0f * i, 670}, {80, 40}, Color{1, 1, 1, 0.8f});
        // 20 lines of 30 quads make the 600 glyphs. A cell is 1/32 of the atlas wide and 1/16
        // high, which is 8 x 16 pixels of 256 and matches the quad drawn, so nothing is scaled.
        for (int line = 0; line < 20; ++line)
            for (int c = 0; c < 30; ++c)
                list.addQuad({20.0f + 9.0f * c, 80.0f + 22.0f * line}, {8, 16}, Color::white, atlas_,
                             {c / 32.0f, 0}, {(c + 1) / 32.0f, 1 / 16.0f});
        list.addQuad({1080, 80}, {180, 180}, Color{0, 0.3f, 0, 0.6f});  // the radar
    }

private:
    std::shared_ptr<Image> atlas_;
};

struct BenchScene {
    BenchScene(bool corrected, bool shadows) {
        // Runs for each scene built, so registering the same types again has to be harmless.
        registerRenderTypes();
        // The seed is fixed and neither flag draws a random number, so the plain, shadowed and
        // corrected runs see the same props.
        Random random(7);
        SceneObject& eye = world.createObject("Main Camera");
        eye.transform().setPosition({0, 3, -20});
        eye.transform().lookAt({0, 0, 10});
        eye.addComponent<Camera>();
        if (corrected) eye.addComponent<ColorCorrectionCurves>().saturation = 0.3f;
        SceneObject& floor = world.createObject("Floor");
        floor.transform().setLocalScale({6, 1, 6});
        floor.addComponent<MeshRenderer>().mesh = meshes().find("plane");
        const char* shapes[] = {"box", "sphere", "capsule", "cylinder", "humanoid"};
        // 199 props and the floor make the 200 objects in the benchmark names.
        for (int i = 0; i < 199; ++i) {
            SceneObject& o = world.createObject("Prop");
            o.transform().setPosition({random.range(-25.0f, 25.0f), 0.5f, random.range(-5.0f, 40.0f)});
            o.transform().setEulerAngles({0, random.range(0.0f, 360.0f), 0});
            MeshRenderer& r = o.addComponent<MeshRenderer>();
            r.mesh = meshes().find(shapes[i % 5]);
            r.material.color = Color{random.value(), random.value(), random.value(), 1};
            // Picks i = 0, 20, ... 180, so ten props are see-through. As 20 is a multiple of 5,
            // all ten are boxes.
            if (i % 20 == 0) {
                r.material.blend = BlendMode::Transparent;
                // Has to follow the colour assignment above, which sets alpha to 1.
                r.material.color.a = 0.5f;
            }
        }
        SceneObject& sun = world.createObject("Sun");
        sun.transform().setEulerAngles({50, 30, 0});
        Light& sunLight = sun.addComponent<Light>();
        sunLight.lightType = LightType::Directional;
        sunLight.shadows = shadows;
        for (int i = 0; i < 4; ++i) {
            SceneObject& lamp = world.createObject("Lamp");
            lamp.transform().setPosition({-15.0f + 10.0f * i, 3, 10});
            lamp.addComponent<Light>().range = 12;
        }
        RenderSettings& settings = RenderSettings::of(world);
        settings.fog = true;
        settings.fogDensity = 0.02f;
        ParticleSystem& smoke = world.createObject("Smoke").addComponent<ParticleSystem>();
        // Set before emit, so the 200 particles start with the long lifetime and do not run out
        // during the benchmark.
        smoke.startLifetime = 100;
        smoke.emit(200);
        world.createObject("Interface").addComponent<FullInterface>();
    }
    World world;
};

// The static platform is opened on the first call and shared by the drawing benchmarks, which must
// not delete it. A failed open is kept too: later calls do not try again but skip with the same
// message.
GlPlatform* sharedPlatform(benchmark::State& state) {
    static std::string error;
    // error is declared first because opening writes into it, and later calls read it again.
    static std::unique_ptr<GlPlatform> platform = GlPlatform::openOffscreen(1280, 720, error);
    if (!platform) state.SkipWithError(("no GL context: " + error).c_str());
    return platform.get();
}

void drawFrames(benchmark::State& state, bool corrected, bool shadows) {
    GlPlatform* platform = sharedPlatform(state);
    // sharedPlatform has already marked the run as skipped, so leaving before the loop is enough.
    if (!platform) return;
    BenchScene scene(corrected, shadows);
    platform->drawFrame(scene.world);  // uploads meshes and pictures once
    // Finishes the warm-up frame here, so that its work does not spill into the first timed one.
    platform->renderer().finish();
    for (auto _ : state) {
        platform->drawFrame(scene.world);
        // Part of the timing, so an iteration covers completing the frame and not just issuing its
        // calls.
        platform->renderer().finish();
    }
    // Read after the loop, so the counters come from the last frame and are not summed over the
    // run.
    state.counters["draw_calls"] = platform->renderer().stats().drawCalls;
    state.counters["triangles"] = platform->renderer().stats().triangles;
}

void BM_DrawFrame200Objects(benchmark::State& state) { drawFrames(state, false, false); }
void BM_DrawFrame200ObjectsSunShadows(benchmark::State& state) { drawFrames(state, false, true); }
void BM_DrawFrame200ObjectsCorrected(benchmark::State& state) { drawFrames(state, true, false); }

// The CPU side alone: gathering and culling the frame.
void BM_CollectFrameScene200Objects(benchmark::State& state) {
    // Shadows are on, and no platform is asked for, so this benchmark also runs where no GL
    // context can be opened.
    BenchScene scene(false, true);
    for (auto _ : state) benchmark::DoNotOptimize(collectFrameScene(scene.world));
}

// Wall time is used because waiting for the graphics card may take little processor time and would
// otherwise be missed.
BENCHMARK(BM_DrawFrame200Objects)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawFrame200ObjectsSunShadows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawFrame200ObjectsCorrected)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CollectFrameScene200Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine

BENCHMARK_MAIN();
