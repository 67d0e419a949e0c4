/*
 * Checks how surface marks are stored and laid on a surface, and how a line's points are turned
 * into world space. Marks go in through add, which applies the limit, while the corners come from
 * a static function that needs only the mark.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/surface_marks.h"
#include "render_fixture.h"

namespace engine {
namespace {

TEST(SurfaceMarks, TheOldestMakesRoomAtTheLimit) {
    test::RenderWorld rw;
    SurfaceMarks& marks = rw.world.createObject("Marks").addComponent<SurfaceMarks>();
    marks.maxMarks = 3;
    // The marks sit at x = 0 to 4. With room for three, 0 and 1 are pushed out and 2, 3 and 4
    // remain, oldest at the front.
    for (int i = 0; i < 5; ++i) marks.add({{static_cast<float>(i), 0, 0}, Vec3::up, 0.1f, 0, Color::black});
    ASSERT_EQ(marks.marks().size(), 3u);
    EXPECT_EQ(marks.marks().front().position.x, 2.0f);
    EXPECT_EQ(marks.marks().back().position.x, 4.0f);
    marks.add({{9, 0, 0}, Vec3::zero, 0.1f, 0, Color::black});
    EXPECT_EQ(marks.marks().back().normal, Vec3::up);  // no direction: lies flat
    // A limit of zero refuses the new mark, and the last one stored stays at x = 9.
    marks.maxMarks = 0;
    marks.add({{7, 0, 0}, Vec3::up, 0.1f, 0, Color::black});
    EXPECT_EQ(marks.marks().back().position.x, 9.0f);
}

TEST(SurfaceMarks, CornersLieOnTheSurfaceAroundTheMark) {
    struct Case {
        Vec3 normal;
        float angle;
    } cases[] = {{Vec3::up, 0}, {Vec3::back, 45}, {Vec3{1, 1, 0}.normalized(), 120}, {Vec3::down, 10}};
    for (const Case& c : cases) {
        const SurfaceMark mark{{1, 2, 3}, c.normal, 0.2f, c.angle, Color::black};
        Vec3 corner[4];
        SurfaceMarks::corners(mark, corner);
        for (const Vec3& p : corner) {
            EXPECT_NEAR(dot(p - mark.position, c.normal), 0.005f, 1e-4f);  // lifted just off the surface
            // A size of 0.2 puts each edge 0.1 from the centre, so a corner is 0.1 * sqrt(2),
            // about 0.141, away.
            EXPECT_NEAR(distance(p, mark.position + c.normal * 0.005f), 0.1f * std::sqrt(2.0f), 1e-4f);
        }
        // Wound to face out of the surface, like every other mesh.
        EXPECT_GT(dot(cross(corner[1] - corner[0], corner[2] - corner[0]), c.normal), 0.0f);
    }
}

TEST(LineRenderer, LocalPointsFollowTheObject) {
    test::RenderWorld rw;
    SceneObject& o = rw.world.createObject("Beam");
    o.transform().setPosition({0, 1, 0});
    o.transform().setEulerAngles({0, 90, 0});
    LineRenderer& line = o.addComponent<LineRenderer>();
    line.setPositions({{0, 0, 0}, {0, 0, 2}});
    EXPECT_EQ(line.worldPoints()[1], (Vec3{0, 0, 2}));
    line.worldSpace = false;
    // A yaw of 90 degrees turns +Z into +X, so (0, 0, 2) becomes (2, 0, 0), and the object's
    // position lifts it to (2, 1, 0).
    EXPECT_TRUE(approximately(line.worldPoints()[1], {2, 1, 0}, 1e-5f));
}

}  // namespace
}  // namespace engine
