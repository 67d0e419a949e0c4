// Draws a small scene offscreen and checks chosen pixels. Skips where no GL context can be made.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl/gl_platform.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/surface_marks.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay_2d.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen_effects.h"
#include "render_fixture.h"

namespace engine {
namespace {

// The offscreen surface and the bounds check in at() share this size. The tests also use fixed
// pixel positions that assume it, so a change here means revisiting those numbers.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A line of "text" (a striped picture, as glyphs would be) and a filled panel.
class TestInterface : public Component, public Overlay2D {
public:
    void buildOverlay(DrawList2D& list) override {
        // The picture is built on the first call and kept, so later frames hand the draw list the
        // same shared image instead of a new one each time.
        if (!glyphs) {
            auto image = std::make_shared<Image>();
            image->width = 8;
            image->height = 1;
            for (int x = 0; x < 8; ++x) {
                // Even columns are white and odd ones black. Stretched over a quad 160 wide, each
                // of the 8 columns covers 20 pixels.
                const std::uint8_t v = x % 2 == 0 ? 255 : 0;
                image->rgba.insert(image->rgba.end(), {v, v, v, 255});
            }
            glyphs = image;
        }
        // The quad starts at x = 10, so the first white stripe spans 10 to 30 and the first black
        // one 30 to 50, which is where the tests sample.
        list.addQuad({10, 10}, {160, 16}, Color::white, glyphs);
        list.addQuad({250, 170}, {50, 50}, Color{0, 1, 0, 1});
    }
    std::shared_ptr<Image> glyphs;
};

struct Rgb {
    // Plain ints leave room for the -1 that at() returns for a position off the screen, a value no
    // real pixel can have.
    int r, g, b;
};

class Screenshot : public ::testing::Test {
protected:
    // One context serves the whole suite. release() hands ownership to the raw static pointer,
    // which TearDownTestSuite deletes. On failure the pointer stays null and the reason is kept
    // for SetUp to report.
    static void SetUpTestSuite() {
        std::string error;
        platform_ = GlPlatform::openOffscreen(kWidth, kHeight, error).release();
        if (!platform_) reason_ = error;
    }
    static void TearDownTestSuite() {
        delete platform_;
        platform_ = nullptr;
    }
    // Runs before each test on a fresh fixture object, so scene changes made by one test don't
    // reach the next. A skip here also keeps the test body from running, so the bodies may use
    // platform_, camera and sunLight without null checks.
    void SetUp() override {
        if (!platform_) {
            std::printf("no GL context: %s\n", reason_.c_str());
            GTEST_SKIP() << "no GL context: " << reason_;
        }
        SceneObject& eye = rw.world.createObject("Main Camera");
        // The camera stands at negative z and looks towards positive z, slightly downwards at the
        // centre of the box. The sample points chosen in the tests rely on this view.
        eye.transform().setPosition({0, 2.5f, -5});
        eye.transform().lookAt({0, 0.5f, 0});
        camera = &eye.addComponent<Camera>();
        camera->backgroundColor = Color{0.1f, 0.2f, 0.6f, 1};

        SceneObject& floor = rw.world.createObject("Floor");
        MeshRenderer& floorRenderer = floor.addComponent<MeshRenderer>();
        floorRenderer.mesh = meshes().find("plane");
        floorRenderer.material.color = Color{0.6f, 0.6f, 0.6f, 1};

        SceneObject& box = rw.world.createObject("Box");
        box.transform().setPosition({0, 0.5f, 0});
        box.transform().setEulerAngles({0, 30, 0});
        MeshRenderer& boxRenderer = box.addComponent<MeshRenderer>();
        boxRenderer.mesh = meshes().find("box");
        boxRenderer.material.color = Color::red;

        SceneObject& sun = rw.world.createObject("Sun");
        sun.transform().setEulerAngles({50, 20, 0});  // shining down and away from the camera
        Light& light = sun.addComponent<Light>();
        sunLight = &light;
        light.lightType = LightType::Directional;
        light.intensity = 0.9f;
        // Ambient 0.3 on the 0.6 floor gives about 45 of 255 where no sun falls, the level that
        // the floor check in the first test is measured against.
        RenderSettings::of(rw.world).ambientColor = Color{0.3f, 0.3f, 0.3f, 1};

        rw.world.createObject("Interface").addComponent<TestInterface>();
    }

    // Renders the world as it stands and returns the picture as four bytes per pixel. Drawing also
    // sets the world's screen size, so call this before projecting points with worldToScreenPoint.
    std::vector<std::uint8_t> draw() {
        platform_->drawFrame(rw.world);
        return platform_->renderer().readPixels();
    }
    // Drops the depth and cuts the fractions off, so a point at (160.7, 99.2) reads pixel 160, 99.
    static Rgb at(const std::vector<std::uint8_t>& px, Vec3 screen) {
        return at(px, static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    // A position off the screen fails the test and returns -1 in each channel instead of reading
    // outside the buffer.
    static Rgb at(const std::vector<std::uint8_t>& px, int x, int y) {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) {
            ADD_FAILURE() << "pixel " << x << ", " << y << " is off the screen";
            return {-1, -1, -1};
        }
        // Rows are stored one after another with 4 bytes a pixel: pixel 275, 195 starts at (195 *
        // 320 + 275) * 4 = 250700. The alpha byte that follows the three colours is left out.
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }

    static GlPlatform* platform_;
    static std::string reason_;
    test::RenderWorld rw;
    // Both pointers refer to components owned by the world in rw and are set by SetUp, so they
    // last as long as the fixture object.
    Camera* camera = nullptr;
    Light* sunLight = nullptr;
};

GlPlatform* Screenshot::platform_ = nullptr;
std::string Screenshot::reason_;

TEST_F(Screenshot, LitRedBoxOnAGreyFloorUnderTheInterface) {
    const auto px = draw();
    EXPECT_EQ(rw.world.screen().width, kWidth);

    // The box's top face, lit from above: clearly red.
    const Rgb top = at(px, camera->worldToScreenPoint({0, 1.0f, 0}));
    EXPECT_GT(top.r, 150);
    EXPECT_LT(top.g, 40);
    EXPECT_LT(top.b, 40);
    // The floor in front of the box: grey, brighter than ambient alone.
    const Rgb floor = at(px, camera->worldToScreenPoint({-1.5f, 0, -1.0f}));
    EXPECT_NEAR(floor.r, floor.g, 3);
    EXPECT_NEAR(floor.g, floor.b, 3);
    // Ambient light alone gives 45, so the floor must exceed 65, which only the sun's share can
    // bring about.
    EXPECT_GT(floor.r, static_cast<int>(0.6f * 0.3f * 255.0f) + 20);
    // Above the horizon: the camera's background.
    const Rgb sky = at(px, 160, 40);
    // The background is compared unlit: 0.1 * 255 = 25.5 and 0.6 * 255 = 153, with a margin of 2
    // for rounding.
    EXPECT_NEAR(sky.r, 26, 2);
    EXPECT_NEAR(sky.b, 153, 2);

    // The striped "text" line alternates light and dark, at 20 pixels a stripe.
    const Rgb light = at(px, 20, 18);
    const Rgb dark = at(px, 40, 18);
    EXPECT_GT(light.r, 200);
    EXPECT_LT(dark.r, 60);
    // The filled panel.
    const Rgb panel = at(px, 275, 195);
    EXPECT_EQ(panel.g, 255);
    EXPECT_LT(panel.r, 5);
}

TEST_F(Screenshot, ColourCorrectionAndFadeChangeThePicture) {
    // The correction sits on the camera's own object, while the fade below is a component on an
    // object of its own.
    ColorCorrectionCurves& curves = camera->object().addComponent<ColorCorrectionCurves>();
    curves.saturation = 0.0f;
    ScreenOverlay& fade = rw.world.createObject("Fade").addComponent<ScreenOverlay>();
    fade.color = Color{0, 0, 0, 0.5f};
    const auto px = draw();
    const Rgb top = at(px, camera->worldToScreenPoint({0, 1.0f, 0}));
    EXPECT_NEAR(top.r, top.g, 3);  // no colour left
    EXPECT_LT(top.r, 128);         // and half faded
    const Rgb panel = at(px, 275, 195);
    // The panel's green of 255 under black at half opacity gives 127.5. Were it desaturated as
    // well, its red would rise and its green would drop further.
    EXPECT_NEAR(panel.g, 128, 3);  // the interface is not corrected, but the fade covers it
}

TEST_F(Screenshot, FlashlightInTheDarkAndFog) {
    // With the sun off and the ambient black, any light found on the floor must come from the
    // torch.
    sunLight->setEnabled(false);
    RenderSettings& settings = RenderSettings::of(rw.world);
    settings.ambientColor = Color::black;
    SceneObject& torch = rw.world.createObject("Flashlight");
    // The torch shares the camera's position and points at the origin. The lit sample lies about
    // 10 degrees off its axis and the dark one about 21, on either side of the 15 degree
    // half-angle of the cone.
    torch.transform().setPosition(camera->transform().position());
    torch.transform().lookAt({0, 0, 0});
    Light& spot = torch.addComponent<Light>();
    spot.lightType = LightType::Spot;
    spot.spotAngle = 30.0f;
    spot.range = 20.0f;
    spot.intensity = 2.0f;
    auto px = draw();
    const Vec3 lit = camera->worldToScreenPoint({0.8f, 0, -0.8f});     // in the cone, beside the box
    const Vec3 dark = camera->worldToScreenPoint({-2.0f, 0, -0.5f});    // outside it
    EXPECT_GT(at(px, lit).r, 60);
    EXPECT_LT(at(px, dark).r, 4);

    settings.fog = true;
    settings.fogMode = FogMode::Exponential;
    // The samples are more than 5 units away, so the exponent passes 25 and the fog amount is
    // practically 1: even the unlit floor point turns white.
    settings.fogDensity = 5.0f;  // everything a little way off is fog
    settings.fogColor = Color::white;
    px = draw();
    EXPECT_GT(at(px, dark).r, 250);
    EXPECT_NEAR(at(px, 160, 40).b, 153, 2);  // the background is not fogged
}

TEST_F(Screenshot, TheSunCastsShadowsAndShadowOnlyRenderersAreUnseen) {
    sunLight->transform().setEulerAngles({35, -100, 0});  // low, from the right
    auto px = draw();  // also sets the screen size the points below are projected with
    // The box stands between the light and this point, on its far side from the sun. The projected
    // points are reused after each draw below, which holds because neither the camera nor the
    // screen size changes.
    const Vec3 inShadow = camera->worldToScreenPoint({-1.0f, 0, -0.2f});
    const Vec3 inSun = camera->worldToScreenPoint({1.0f, 0, -1.0f});
    const Vec3 boxTop = camera->worldToScreenPoint({0, 1.0f, 0});
    EXPECT_NEAR(at(px, inShadow).r, at(px, inSun).r, 3);  // shadows are off until asked for

    sunLight->shadows = true;
    px = draw();
    // Compared as a ratio, so the check doesn't hang on exact brightness: a sunlit value of 200
    // puts the limit at 120. Multiplying first matters, since 6 / 10 in integers is 0.
    EXPECT_LT(at(px, inShadow).r, at(px, inSun).r * 6 / 10);
    EXPECT_GT(at(px, inSun).r, 100);

    MeshRenderer* box = rw.world.find("Box")->getComponent<MeshRenderer>();
    // The box must vanish from the picture yet go on darkening the floor, so the same shadow check
    // is repeated.
    box->shadowMode = ShadowMode::ShadowsOnly;
    px = draw();
    EXPECT_LT(at(px, inShadow).r, at(px, inSun).r * 6 / 10);
    const Rgb top = at(px, boxTop);
    EXPECT_NEAR(top.r, top.g, 3);  // floor or sky where the box was

    // The opposite case: the box is drawn but casts nothing, so the two floor points must match
    // again.
    box->shadowMode = ShadowMode::Off;
    box->object().transform().setEulerAngles({0, 0, 0});
    px = draw();
    EXPECT_NEAR(at(px, inShadow).r, at(px, inSun).r, 3);
    EXPECT_GT(at(px, boxTop).r, 100);
}

TEST_F(Screenshot, TracersMarksAndParticles) {
    LineRenderer& tracer = rw.world.createObject("Tracer").addComponent<LineRenderer>();
    tracer.setPositions({{-6, 2, 4}, {6, 2, 4}});
    tracer.setWidth(0.3f);
    tracer.setColor(Color::yellow);
    SurfaceMarks& marks = rw.world.createObject("Marks").addComponent<SurfaceMarks>();
    marks.add({{-1.5f, 0, -1.0f}, Vec3::up, 0.6f, 0, Color::black});
    ParticleSystem& puff = rw.world.createObject("Puff").addComponent<ParticleSystem>();
    // Stopped first, so that the one particle asked for by emit is the only one.
    puff.stop();
    puff.startSpeed = 0;
    puff.startSize = 1.0f;
    puff.startColor = Color::cyan;
    puff.emit(1);
    puff.object().transform().setPosition({2.5f, 1.5f, 0});
    std::array<Particle, 1> one;
    puff.getParticles(one);
    // The particle was emitted before its object moved, so its position is written by hand: copy
    // the particles out, change the copy, and set it back.
    one[0].position = {2.5f, 1.5f, 0};
    puff.setParticles(one, 1);

    const auto px = draw();
    const Rgb line = at(px, camera->worldToScreenPoint({0, 2, 4}));
    // Values this close to full yellow show that the line keeps its own colour and isn't dimmed by
    // the scene's lighting.
    EXPECT_GT(line.r, 240);
    EXPECT_GT(line.g, 240);
    EXPECT_LT(line.b, 20);
    const Rgb mark = at(px, camera->worldToScreenPoint({-1.5f, 0, -1.0f}));
    EXPECT_LT(mark.r, 10);
    const Rgb particle = at(px, camera->worldToScreenPoint({2.5f, 1.5f, 0}));
    EXPECT_LT(particle.r, 10);
    EXPECT_GT(particle.g, 240);
    EXPECT_GT(particle.b, 240);
}

TEST_F(Screenshot, WritesAPngOfWhatTheFrameLoopDrew) {
    // Drawn by the world's own drawing phase this time.
    rw.world.addSystem(platform_->drawing());
    rw.world.step(1.0 / 60.0);
    // Detached again once the frame is drawn, because the platform is shared by the whole suite
    // while this world ends with the test.
    rw.world.removeSystem(platform_->drawing());
    EXPECT_GT(platform_->renderer().stats().drawCalls, 2);
    const auto path = std::filesystem::temp_directory_path() / "zedline_render_test.png";
    std::string error;
    ASSERT_TRUE(platform_->writeScreenshot(path, error)) << error;
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    // The buffer starts zeroed, so a file that is too short fails the comparison.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    std::filesystem::remove(path);

    // A missing folder must give false and a message, and must not be created along the way.
    EXPECT_FALSE(platform_->writeScreenshot("/no/such/folder/shot.png", error));
    EXPECT_NE(error.find("does not exist"), std::string::npos);
}

}  // namespace
}  // namespace engine
