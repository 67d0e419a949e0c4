/*
 * Checks that a smooth path through a list of points can be sampled by a progress value and used
 * to place a transform. The first tests look at positions alone: hitting the points, staying
 * straight on a line, bending at a corner and coping with short lists. The last one moves an
 * object in a world, with and without turning it along the path.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/tween/spline_path.h"

namespace {

using namespace engine;

TEST(SplinePath, PassesThroughEveryPointAtItsShareOfT) {
    const std::vector<Vec3> points = {{0, 0, 0}, {10, 0, 0}, {10, 5, 10}, {0, 5, 20}};
    for (std::size_t k = 0; k < points.size(); ++k) {
        // Progress is shared out by index, not distance: four points make three spans, so t = 1/3
        // is the second point although the spans differ in length.
        const float t = static_cast<float>(k) / 3.0f;
        EXPECT_TRUE(approximately(pointOnPath(points, t), points[k], 1e-4f)) << k;
    }
    EXPECT_TRUE(approximately(pointOnPath(points, -1.0f), points.front()));
    EXPECT_TRUE(approximately(pointOnPath(points, 2.0f), points.back()));
}

TEST(SplinePath, EvenlySpacedPointsOnALineGiveTheLine) {
    const std::vector<Vec3> points = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        EXPECT_TRUE(approximately(pointOnPath(points, t), {0, 0, 3 * t}, 1e-5f)) << t;
    }
    EXPECT_NEAR(pathLength(points), 3.0f, 1e-4f);
}

TEST(SplinePath, CurvesSmoothlyBetweenPoints) {
    // A right-angle corner bulges outward past the straight chord, and stays continuous.
    const std::vector<Vec3> points = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    // With three points, t = 0.75 is the middle of the second span. Its chord lies at x = 10, so a
    // larger x shows the bulge.
    const Vec3 quarter = pointOnPath(points, 0.75f);
    EXPECT_GT(quarter.x, 10.0f);
    // The corner sits at t = 0.5, so these two samples lie just either side of it.
    const Vec3 a = pointOnPath(points, 0.4999f);
    const Vec3 b = pointOnPath(points, 0.5001f);
    EXPECT_LT(distance(a, b), 0.01f);
}

TEST(SplinePath, DegenerateListsDoNotBreak) {
    EXPECT_EQ(pointOnPath({}, 0.5f), Vec3{});
    const std::vector<Vec3> one = {{1, 2, 3}};
    EXPECT_EQ(pointOnPath(one, 0.7f), (Vec3{1, 2, 3}));
    const std::vector<Vec3> two = {{0, 0, 0}, {4, 0, 0}};
    EXPECT_TRUE(approximately(pointOnPath(two, 0.5f), {2, 0, 0}, 1e-5f));
}

TEST(SplinePath, PlacesAndTurnsATransformAlongThePath) {
    World world;
    SceneObject& camera = world.createObject("FlyCamera");
    const std::vector<Vec3> points = {{0, 1, 0}, {10, 1, 0}, {20, 1, 0}};
    putOnPathFacingAlong(camera.transform(), points, 0.5f);
    EXPECT_TRUE(approximately(camera.transform().position(), {10, 1, 0}, 1e-4f));
    EXPECT_TRUE(approximately(camera.transform().forward(), Vec3::right, 1e-3f));
    // At the very end it keeps facing the way it came.
    putOnPathFacingAlong(camera.transform(), points, 1.0f);
    EXPECT_TRUE(approximately(camera.transform().forward(), Vec3::right, 1e-3f));
    // Only placing leaves the rotation alone.
    camera.transform().setRotation(Quat::identity);
    putOnPath(camera.transform(), points, 0.0f);
    EXPECT_TRUE(approximately(camera.transform().position(), {0, 1, 0}, 1e-5f));
    // Had putOnPath turned the object too, it would face Vec3::right, the direction of the path.
    EXPECT_TRUE(approximately(camera.transform().forward(), Vec3::forward, 1e-5f));
}

}  // namespace
