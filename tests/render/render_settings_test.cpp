/*
 * Checks the scene-wide render settings, the fog formula and the light queries without drawing
 * anything. The settings and light tests each build their own world, so objects never carry over
 * between them. The fog test needs no world: it changes one standalone settings object row by row
 * and compares the blend amount, 0 for no fog and 1 for full fog.
 */
#include "engine/render/render_settings.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/light.h"
#include "render_fixture.h"

namespace engine {
namespace {

TEST(RenderSettings, TheSceneHasOneAndItIsWritable) {
    test::RenderWorld rw;
    RenderSettings& made = RenderSettings::of(rw.world);
    EXPECT_EQ(made.object().name(), "Render Settings");
    made.fog = true;
    made.fogColor = Color::blue;
    // Comparing addresses shows that a second call finds the first object; the object count then
    // shows that no extra one was made on the way.
    EXPECT_EQ(&RenderSettings::of(rw.world), &made);
    EXPECT_TRUE(RenderSettings::of(rw.world).fog);
    EXPECT_EQ(rw.world.objectCount(), 1u);
}

struct FogCase {
    FogMode mode;
    float distance;
    float expected;
};

TEST(RenderSettings, FogAmountByMode) {
    RenderSettings s;
    s.fogDensity = 0.1f;
    s.fogStart = 10.0f;
    s.fogEnd = 30.0f;
    EXPECT_EQ(s.fogAmount(100.0f), 0.0f);  // off
    s.fog = true;
    // Linear at 20 gives (20 - 10) / (30 - 10) = 0.5. Exponential at 10 uses 0.1 * 10 = 1 as the
    // exponent, and squared at 5 uses (0.1 * 5)^2 = 0.25. A negative distance must give 0, not a
    // negative amount.
    const FogCase cases[] = {
        {FogMode::Linear, 5.0f, 0.0f},
        {FogMode::Linear, 20.0f, 0.5f},
        {FogMode::Linear, 40.0f, 1.0f},
        {FogMode::Exponential, 10.0f, 1.0f - std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 10.0f, 1.0f - std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 5.0f, 1.0f - std::exp(-0.25f)},
        {FogMode::Exponential, -3.0f, 0.0f},
    };
    for (const FogCase& c : cases) {
        s.fogMode = c.mode;
        EXPECT_NEAR(s.fogAmount(c.distance), c.expected, 1e-5f) << static_cast<int>(c.mode) << " at " << c.distance;
    }
}

TEST(Lights, ReachAndTheSun) {
    test::RenderWorld rw;
    SceneObject& lamp = rw.world.createObject("Lamp");
    Light& spot = lamp.addComponent<Light>();
    spot.lightType = LightType::Spot;
    spot.range = 10.0f;
    spot.spotAngle = 40.0f;
    EXPECT_GT(spot.reachAt({0, 0, 2}), 0.9f);
    EXPECT_EQ(spot.reachAt({2, 0, 2}), 0.0f);  // 45 degrees off: outside the cone
    EXPECT_EQ(spot.reachAt({0, 0, 11}), 0.0f);
    // The same point that fell outside the cone is now reached, since a point light has no cone;
    // it is about 2.8 away, within the range of 10.
    spot.lightType = LightType::Point;
    EXPECT_GT(spot.reachAt({2, 0, 2}), 0.5f);
    EXPECT_EQ(Light::firstActiveDirectional(rw.world), nullptr);

    SceneObject& sun = rw.world.createObject("Sun");
    Light& sunLight = sun.addComponent<Light>();
    sunLight.lightType = LightType::Directional;
    EXPECT_EQ(sunLight.reachAt({1000, 5, -40}), 1.0f);
    EXPECT_EQ(Light::firstActiveDirectional(rw.world), &sunLight);
    // A disabled light must be skipped by the search even though its object is still in the world.
    sunLight.setEnabled(false);
    EXPECT_EQ(Light::firstActiveDirectional(rw.world), nullptr);
}

}  // namespace
}  // namespace engine
