// The render components load from content like any other: names, enums, materials and meshes.
#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "render_fixture.h"
#include "tests/content/content_dir.h"

namespace engine {
namespace {

// Each template is written to disk, loaded through the content library and then read back through
// the live components, so the whole path from JSON text to component field is exercised.
TEST(RenderContent, TemplatesSetEveryKindOfField) {
    contenttest::ContentDir dir;
    // One object carries a number, a bit mask, enum names, a mesh name, a nested material and an
    // array of materials, so each takes its own decoding path in a single load.
    dir.write("templates/lamp.json", R"({"name": "Lamp", "components": [
        {"type": "Camera", "fieldOfView": 90, "cullingMask": 256, "depth": 1, "clear": "DepthOnly"},
        {"type": "MeshRenderer", "mesh": "cylinder", "shadowMode": "ShadowsOnly",
         "material": {"color": [1, 0, 0, 0.5], "blend": "Transparent", "floats": {"_InnerColorPower": 0.25}},
         "materials": [{"tintColor": [0, 1, 0]}]},
        {"type": "Light", "lightType": "Spot", "spotAngle": 45},
        {"type": "ParticleSystem", "emissionRate": 0, "startColor": [0, 0, 1]}]})");
    dir.write("templates/light.json", R"({"name": "Light", "components": [
        {"type": "Light", "intensity": 8, "color": [1, 0.9, 0.7]}]})");
    test::RenderWorld rw;
    ContentLibrary library(dir.root());
    LogCapture log;
    // A failed load returns null, so the assertion has to stop the test before the pointer is
    // used; the captured log lines then tell why.
    SceneObject* lamp = instantiateTemplate(rw.world, library, "lamp");
    ASSERT_NE(lamp, nullptr) << ::testing::PrintToString(log.lines());
    const Camera* camera = lamp->getComponent<Camera>();
    EXPECT_EQ(camera->fieldOfView, 90.0f);
    // 256 is 1 << 8, a mask that holds layer 8 alone.
    EXPECT_EQ(camera->cullingMask, 256u);
    EXPECT_EQ(camera->clear, CameraClear::DepthOnly);
    const MeshRenderer* renderer = lamp->getComponent<MeshRenderer>();
    EXPECT_EQ(renderer->mesh, meshes().find("cylinder"));
    EXPECT_EQ(renderer->shadowMode, ShadowMode::ShadowsOnly);
    EXPECT_EQ(renderer->material.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(renderer->material.getFloat("_InnerColorPower"), 0.25f);
    ASSERT_EQ(renderer->materials.size(), 1u);
    // Three numbers are enough for a colour: the result equals Color::green, alpha included.
    EXPECT_EQ(renderer->materials[0].tintColor, Color::green);
    EXPECT_EQ(lamp->getComponent<Light>()->lightType, LightType::Spot);
    EXPECT_EQ(lamp->getComponent<ParticleSystem>()->startColor, Color::blue);

    SceneObject* light = instantiateTemplate(rw.world, library, "light");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getComponent<Light>()->intensity, 8.0f);
}

TEST(RenderContent, AnUnknownMeshStopsTheLoad) {
    contenttest::ContentDir dir;
    dir.write("templates/pot.json", R"({"name": "Pot", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]})");
    test::RenderWorld rw;
    ContentLibrary library(dir.root());
    LogCapture log;
    EXPECT_EQ(instantiateTemplate(rw.world, library, "pot"), nullptr);
    // The null result alone would not show that the world was left without a half-built object.
    EXPECT_EQ(rw.world.find("Pot"), nullptr);
    bool named = false;
    // The message is sought as a substring, so text around it in the log line does not matter.
    for (const std::string& line : log.lines()) named = named || line.find("missing mesh \"teapot\"") != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(log.lines());
}

}  // namespace
}  // namespace engine
