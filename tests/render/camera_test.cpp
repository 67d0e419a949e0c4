#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "render_fixture.h"

namespace engine {
namespace {

struct CameraPose {
    const char* name;
    int screenWidth, screenHeight;
    Vec3 position;
    Vec3 euler;
    float fov;
};

class CameraRoundTrip : public ::testing::TestWithParam<CameraPose> {};

// A world point taken to the screen and cast back lies on the ray, at the distance it had.
TEST_P(CameraRoundTrip, ScreenPointsCastBackThroughTheirWorldPoints) {
    const CameraPose pose = GetParam();
    test::RenderWorld rw;
    rw.world.screen().width = pose.screenWidth;
    rw.world.screen().height = pose.screenHeight;
    SceneObject& o = rw.world.createObject("Camera");
    o.transform().setPosition(pose.position);
    o.transform().setEulerAngles(pose.euler);
    Camera& camera = o.addComponent<Camera>();
    camera.fieldOfView = pose.fov;

    const Vec3 offsets[] = {{0, 0, 5}, {1.5f, -0.7f, 8}, {-3, 2, 20}, {0.2f, 0.1f, 0.5f}};
    for (const Vec3& offset : offsets) {
        const Vec3 world = o.transform().transformPoint(offset);
        const Vec3 screen = camera.worldToScreenPoint(world);
        EXPECT_NEAR(screen.z, offset.z, 1e-3f);
        const CameraRay ray = camera.screenPointToRay(screen.xy());
        const float along = dot(world - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_LT(distance(ray.point(along), world), 1e-3f * offset.z) << pose.name;

        // The GL clip transform lands on the same pixel.
        const Vec3 ndc = camera.clipFromWorld().multiplyPoint(world);
        EXPECT_NEAR((ndc.x + 1) * 0.5f * static_cast<float>(pose.screenWidth), screen.x, 0.05f);
        EXPECT_NEAR((1 - ndc.y) * 0.5f * static_cast<float>(pose.screenHeight), screen.y, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraRoundTrip,
                         ::testing::Values(CameraPose{"identity", 1280, 720, {0, 0, 0}, {0, 0, 0}, 60},
                                           CameraPose{"turned", 1280, 720, {3, 1.7f, -4}, {15, 40, 0}, 75},
                                           CameraPose{"rolled", 800, 600, {-2, 5, 9}, {-30, 200, 10}, 90},
                                           CameraPose{"portrait", 720, 1280, {0, 1, 0}, {5, -90, 0}, 45}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, ScreenCornersAndDepthFollowTheLens) {
    test::RenderWorld rw;
    SceneObject& o = rw.world.createObject("Camera");
    Camera& camera = o.addComponent<Camera>();
    camera.fieldOfView = 90.0f;  // tan(45) = 1: the top edge is at y = z
    const Vec3 centre = camera.worldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    const Vec3 top = camera.worldToScreenPoint({0, 10, 10});
    EXPECT_NEAR(top.y, 0.0f, 1e-3f);  // origin top left, y grows down
    const Vec3 right = camera.worldToScreenPoint({10.0f * 1280.0f / 720.0f, 0, 10});
    EXPECT_NEAR(right.x, 1280.0f, 1e-2f);
    EXPECT_LT(camera.worldToScreenPoint({0, 0, -3}).z, 0.0f);  // behind

    // The near and far planes map to the ends of GL's depth range.
    EXPECT_NEAR(camera.clipFromWorld().multiplyPoint({0, 0, camera.nearClip}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(camera.clipFromWorld().multiplyPoint({0, 0, camera.farClip}).z, 1.0f, 1e-3f);

    // The centre ray starts on the near plane and looks forward.
    const CameraRay ray = camera.screenPointToRay({640, 360});
    EXPECT_TRUE(approximately(ray.origin, {0, 0, camera.nearClip}, 1e-4f));
    EXPECT_TRUE(approximately(ray.direction, Vec3::forward, 1e-5f));
}

TEST(Camera, LayerMaskAndMainCamera) {
    test::RenderWorld rw;
    SceneObject& weapon = rw.world.createObject("Weapon Camera");
    Camera& weaponCamera = weapon.addComponent<Camera>();
    weaponCamera.depth = 1;
    weaponCamera.cullingMask = 1u << 8;
    EXPECT_TRUE(weaponCamera.drawsLayer(8));
    EXPECT_FALSE(weaponCamera.drawsLayer(22));
    EXPECT_FALSE(weaponCamera.drawsLayer(32));

    // Without a tag or the name, the lowest depth wins; the name beats depth; the tag beats both.
    EXPECT_EQ(Camera::main(rw.world), &weaponCamera);
    SceneObject& fly = rw.world.createObject("Fly");
    Camera& flyCamera = fly.addComponent<Camera>();
    flyCamera.depth = -5;
    EXPECT_EQ(Camera::main(rw.world), &flyCamera);
    Camera& named = rw.world.createObject("Main Camera").addComponent<Camera>();
    EXPECT_EQ(Camera::main(rw.world), &named);
    weapon.setTag("MainCamera");
    EXPECT_EQ(Camera::main(rw.world), &weaponCamera);
    weapon.setActive(false);
    EXPECT_EQ(Camera::main(rw.world), &named);
}

}  // namespace
}  // namespace engine
