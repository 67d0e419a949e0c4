/*
 * Fills small worlds with cameras, boxes, lights and effects, runs collectFrameScene over them and
 * checks what the result lists and in which order. The fixture's helpers return references to the
 * new components, so a test can adjust them before it collects. Results are compared by address,
 * because the scene points at the world's own components. A change made after collecting is
 * checked by collecting again. The last test also projects points through the directional light's
 * shadow matrix.
 */
#include "engine/render/frame_scene.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen_effects.h"
#include "render_fixture.h"

namespace engine {
namespace {

// Draws nothing; it exists to give the sorting a chosen order number. It is not a component, so it
// reaches the scene only when passed in as an extra overlay.
struct NamedOverlay : Overlay2D {
    explicit NamedOverlay(int o) : order(o) {}
    void buildOverlay(DrawList2D&) override {}
    int overlayOrder() const override { return order; }
    int order;
};

class FrameSceneTest : public ::testing::Test {
protected:
    // The library box is one unit wide, so it reaches half a unit to either side of the given
    // position. The edge case in the culling test relies on that.
    MeshRenderer& box(const char* name, Vec3 at, int layer = 0) {
        SceneObject& o = rw.world.createObject(name);
        o.transform().setPosition(at);
        o.setLayer(layer);
        MeshRenderer& r = o.addComponent<MeshRenderer>();
        r.mesh = meshes().find("box");
        return r;
    }
    // The default mask has all 32 bits set, so a camera sees every layer unless a test narrows it.
    Camera& camera(const char* name, float depth, std::uint32_t mask = 0xFFFFFFFFu) {
        Camera& c = rw.world.createObject(name).addComponent<Camera>();
        c.depth = depth;
        c.cullingMask = mask;
        return c;
    }
    // Looks through both draw lists, so the answer does not depend on how the renderer's material
    // blends.
    static bool sees(const CameraView& view, const MeshRenderer& r) {
        for (const auto* list : {&view.opaque, &view.blended})
            for (const DrawItem& item : *list)
                if (item.renderer == &r) return true;
        return false;
    }
    test::RenderWorld rw;
};

TEST_F(FrameSceneTest, WeaponCameraDrawsAfterTheMainCameraAndOnlyItsLayer) {
    // Created before the main camera, so the expected order of views can only come from depth. The
    // two masks are complements: bit 8 here, and all bits but 8 for the main camera.
    Camera& weapon = camera("Weapon Camera", 1, 1u << 8);
    Camera& main = camera("Main Camera", 0, ~(1u << 8));
    MeshRenderer& gun = box("Gun", {0, 0, 1}, 8);
    MeshRenderer& wall = box("Wall", {0, 0, 10}, 0);
    // Layer 22 is in the main camera's mask, as that leaves out just layer 8, so only the weapon
    // camera misses this box.
    MeshRenderer& secret = box("Secret", {0, 0, 5}, 22);

    const FrameScene scene = collectFrameScene(rw.world);
    ASSERT_EQ(scene.views.size(), 2u);
    EXPECT_EQ(scene.views[0].camera, &main);
    EXPECT_EQ(scene.views[1].camera, &weapon);
    EXPECT_TRUE(sees(scene.views[0], wall));
    EXPECT_TRUE(sees(scene.views[0], secret));
    EXPECT_FALSE(sees(scene.views[0], gun));
    EXPECT_TRUE(sees(scene.views[1], gun));
    EXPECT_FALSE(sees(scene.views[1], wall));
    EXPECT_FALSE(sees(scene.views[1], secret));
}

TEST_F(FrameSceneTest, HiddenRenderersAreLeftOut) {
    camera("Main Camera", 0);
    MeshRenderer& seen = box("Seen", {0, 0, 10});
    MeshRenderer& disabled = box("Disabled", {0, 0, 10});
    disabled.setEnabled(false);
    MeshRenderer& shadowOnly = box("ShadowOnly", {0, 0, 10});
    shadowOnly.shadowMode = ShadowMode::ShadowsOnly;
    MeshRenderer& behind = box("Behind", {0, 0, -10});
    MeshRenderer& aside = box("Aside", {100, 0, 10});
    // Straight ahead of the camera, so distance alone has to rule it out, where the two boxes
    // before it fail by direction.
    MeshRenderer& far = box("Far", {0, 0, 2000});
    MeshRenderer& inactive = box("Inactive", {0, 0, 10});
    // The renderer itself stays enabled; the inactive object is what hides it.
    inactive.object().setActive(false);
    // 0.577 is about tan(30), so half of a 60 degree view reaches y = 5.77 at z = 10, level with
    // the underside of this box. Its centre, at y = 6.27, is outside, so a test of centres alone
    // would wrongly drop it.
    MeshRenderer& edge = box("Edge", {0, 0.5f + 10.0f * 0.577f, 10});  // straddles the top edge

    const FrameScene scene = collectFrameScene(rw.world);
    ASSERT_EQ(scene.views.size(), 1u);
    const CameraView& v = scene.views[0];
    EXPECT_TRUE(sees(v, seen));
    EXPECT_TRUE(sees(v, edge));
    for (const MeshRenderer* r : {&disabled, &shadowOnly, &behind, &aside, &far, &inactive})
        EXPECT_FALSE(sees(v, *r)) << r->object().name();
}

TEST_F(FrameSceneTest, BlendedDrawBackToFrontAfterOpaqueFrontToBack) {
    camera("Main Camera", 0);
    MeshRenderer& nearSolid = box("NearSolid", {0, 0, 4});
    MeshRenderer& farSolid = box("FarSolid", {0, 0, 20});
    // The glass is created near first, so finding the far one first proves a sort by distance. The
    // two use different blend modes yet share one list, and are ordered together.
    MeshRenderer& nearGlass = box("NearGlass", {0, 0, 5});
    MeshRenderer& farGlass = box("FarGlass", {0, 0, 15});
    nearGlass.material.blend = BlendMode::Transparent;
    farGlass.material.blend = BlendMode::Additive;
    const FrameScene scene = collectFrameScene(rw.world);
    const CameraView& v = scene.views[0];
    ASSERT_EQ(v.opaque.size(), 2u);
    ASSERT_EQ(v.blended.size(), 2u);
    EXPECT_EQ(v.opaque[0].renderer, &nearSolid);
    EXPECT_EQ(v.opaque[1].renderer, &farSolid);
    EXPECT_EQ(v.blended[0].renderer, &farGlass);
    EXPECT_EQ(v.blended[1].renderer, &nearGlass);
}

TEST_F(FrameSceneTest, LightsSettingsEffectsAndOverlays) {
    Camera& main = camera("Main Camera", 0);
    // Ten lamps of intensity 0 to 9, dimmest first, so brightest-first cannot be the order of
    // creation. With the sun there are eleven candidates, and the list is expected to hold exactly
    // kMaxLights.
    for (int i = 0; i < 10; ++i) {
        Light& l = rw.world.createObject("Lamp").addComponent<Light>();
        l.intensity = static_cast<float>(i);
    }
    Light& sun = rw.world.createObject("Sun").addComponent<Light>();
    sun.lightType = LightType::Directional;
    sun.intensity = 0.1f;
    ParticleSystem& sparks = rw.world.createObject("Sparks").addComponent<ParticleSystem>();
    ScreenOverlay& fade = rw.world.createObject("Fade").addComponent<ScreenOverlay>();
    ScreenOverlay& hidden = rw.world.createObject("Hidden").addComponent<ScreenOverlay>();
    hidden.setEnabled(false);
    ColorCorrectionCurves& curves = main.object().addComponent<ColorCorrectionCurves>();
    curves.setEnabled(false);
    // These orders lie on either side of the fade's own, and the array passes them in reverse, so
    // the expected sequence needs a sort across components and extras.
    NamedOverlay below(-5), above(5000);
    Overlay2D* extra[] = {&above, &below};

    FrameScene scene = collectFrameScene(rw.world, extra);
    ASSERT_EQ(scene.lights.size(), static_cast<std::size_t>(kMaxLights));
    EXPECT_EQ(scene.lights[0], &sun);           // the sun first, however dim
    EXPECT_EQ(scene.lights[1]->intensity, 9.0f);  // then the brightest
    // The test has set no render settings yet, but the scene must still supply some, with fog off.
    ASSERT_NE(scene.settings, nullptr);
    EXPECT_FALSE(scene.settings->fog);
    EXPECT_EQ(scene.correction, nullptr);
    ASSERT_EQ(scene.views[0].particles.size(), 1u);
    EXPECT_EQ(scene.views[0].particles[0], &sparks);
    ASSERT_EQ(scene.overlays.size(), 3u);
    EXPECT_EQ(scene.overlays[0], &below);
    // The list holds Overlay2D pointers, and a base subobject need not share the component's
    // address, so the cast makes the comparison like for like.
    EXPECT_EQ(scene.overlays[1], static_cast<Overlay2D*>(&fade));
    EXPECT_EQ(scene.overlays[2], &above);

    curves.setEnabled(true);
    // of() gives a reference to the world's settings, so this write shows up in the next
    // collection.
    RenderSettings::of(rw.world).fog = true;
    scene = collectFrameScene(rw.world);
    EXPECT_EQ(scene.correction, &curves);
    EXPECT_TRUE(scene.settings->fog);
}

TEST_F(FrameSceneTest, ShadowCastersAndTheSunsShadowBox) {
    camera("Main Camera", 0);
    MeshRenderer& caster = box("Caster", {0, 0, 10});
    MeshRenderer& hiddenCaster = box("Body", {0, 0, -10});  // behind the camera, still casts
    hiddenCaster.shadowMode = ShadowMode::ShadowsOnly;
    MeshRenderer& noShadow = box("NoShadow", {0, 0, 10});
    noShadow.shadowMode = ShadowMode::Off;
    MeshRenderer& glass = box("Glass", {0, 0, 10});
    // A blended material keeps this box out of the casters although its shadow mode is left at the
    // default.
    glass.material.blend = BlendMode::Transparent;
    SceneObject& sunObject = rw.world.createObject("Sun");
    sunObject.transform().setEulerAngles({60, 30, 0});
    Light& sun = sunObject.addComponent<Light>();
    sun.lightType = LightType::Directional;

    EXPECT_EQ(collectFrameScene(rw.world).shadowLight, nullptr);  // off until asked for
    sun.shadows = true;
    const FrameScene scene = collectFrameScene(rw.world);
    EXPECT_EQ(scene.shadowLight, &sun);
    std::vector<const MeshRenderer*> casters;
    for (const DrawItem& item : scene.shadowCasters) casters.push_back(item.renderer);
    // Comparing whole vectors also proves that neither NoShadow nor Glass got in.
    EXPECT_EQ(casters, (std::vector<const MeshRenderer*>{&caster, &hiddenCaster}));

    // The box around the focus fits the map: its corners land inside clip space.
    const Vec3 focus{3, 0, 7};
    const Mat4 clip = sun.shadowClipFromWorld(focus, 1024);
    // Half the shadow distance, less one per cent to keep the corners off the very border: a
    // distance of 40 would give 19.8.
    const float r = sun.shadowDistance * 0.5f * 0.99f;
    for (const Vec3& corner : {Vec3{-r, -r, 0}, Vec3{r, -r, 0}, Vec3{-r, r, 0}, Vec3{r, r, 0}}) {
        // The corners are laid out in the light's own axes with z = 0, so after the rotation they
        // form a square through the focus, across the light's direction.
        const Vec3 p = clip.multiplyPoint(focus + sun.transform().rotation() * corner);
        EXPECT_LE(std::abs(p.x), 1.0f);
        EXPECT_LE(std::abs(p.y), 1.0f);
        EXPECT_LT(std::abs(p.z), 1.0f);
    }
    // Nearer the light means nearer in depth.
    const Vec3 towardsLight = focus - sun.transform().forward() * 5.0f;
    EXPECT_LT(clip.multiplyPoint(towardsLight).z, clip.multiplyPoint(focus).z);
}

}  // namespace
}  // namespace engine
