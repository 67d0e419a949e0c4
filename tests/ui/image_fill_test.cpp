// Fill amounts turn into the right geometry: a clipped quad for linear fills and an exact
// fan for radial ones.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/draw_list_2d.h"
#include "engine/ui/ui_image.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

using engine::FillMethod;
using engine::FillOrigin;
using engine::Vec2;

// Fill settings are turned into triangles in a draw list, and the tests measure those triangles
// instead of comparing pixels. Linear fills are checked corner by corner, in position and texture
// coordinates. Radial fills are checked by total area and by whether sample points fall inside the
// fan, so the number and order of triangles may change freely. The shared rectangle runs from
// (100,200) to (300,300), and being twice as wide as it is high it exposes any mix-up of width and
// height.
const engine::Rect kRect{100, 200, 200, 100};

struct LinearCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    float amount;
    Vec2 topLeft, size, uv0, uv1;
};
void PrintTo(const LinearCase& c, std::ostream* out) { *out << c.name; }

class LinearFill : public testing::TestWithParam<LinearCase> {};

// Vertex 0 is taken as the top left corner and vertex 2 as the one diagonally opposite, so their
// difference gives the size. The ASSERT on four vertices comes first because the indexing below
// depends on it.
TEST_P(LinearFill, MakesOneClippedQuad) {
    const LinearCase& c = GetParam();
    engine::DrawList2D list;
    engine::addFilledRect(list, kRect, {c.method, c.origin, c.amount}, engine::Color::white, nullptr);
    ASSERT_EQ(list.vertices().size(), 4u);
    const auto& v = list.vertices();
    EXPECT_FLOAT_EQ(v[0].position.x, c.topLeft.x);
    EXPECT_FLOAT_EQ(v[0].position.y, c.topLeft.y);
    EXPECT_FLOAT_EQ(v[2].position.x - v[0].position.x, c.size.x);
    EXPECT_FLOAT_EQ(v[2].position.y - v[0].position.y, c.size.y);
    EXPECT_FLOAT_EQ(v[0].uv.x, c.uv0.x);
    EXPECT_FLOAT_EQ(v[0].uv.y, c.uv0.y);
    EXPECT_FLOAT_EQ(v[2].uv.x, c.uv1.x);
    EXPECT_FLOAT_EQ(v[2].uv.y, c.uv1.y);
}

// Texture coordinates are cut along with the rectangle, so the picture is clipped and not
// squeezed. A quarter from the right is 0.25 * 200 = 50 wide, starts at 300 - 50 = 250 and samples
// u from 0.75 to 1. With FillMethod::None the amount 0.3 is ignored, and 1.7 is clamped to 1.
const LinearCase linearCases[] = {
    {"Unfilled", FillMethod::None, FillOrigin::Left, 0.3f, {100, 200}, {200, 100}, {0, 0}, {1, 1}},
    {"QuarterFromLeft", FillMethod::Horizontal, FillOrigin::Left, 0.25f, {100, 200}, {50, 100}, {0, 0}, {0.25f, 1}},
    {"QuarterFromRight", FillMethod::Horizontal, FillOrigin::Right, 0.25f, {250, 200}, {50, 100}, {0.75f, 0}, {1, 1}},
    {"HalfFromBottom", FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {100, 250}, {200, 50}, {0, 0.5f}, {1, 1}},
    {"FifthFromTop", FillMethod::Vertical, FillOrigin::Top, 0.2f, {100, 200}, {200, 20}, {0, 0}, {1, 0.2f}},
    {"OverfullIsFull", FillMethod::Horizontal, FillOrigin::Left, 1.7f, {100, 200}, {200, 100}, {0, 0}, {1, 1}},
};
INSTANTIATE_TEST_SUITE_P(Fill, LinearFill, testing::ValuesIn(linearCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Half the absolute cross product is a triangle's area, so winding does not matter. Overlapping
// triangles are counted twice, which makes an overlap show up as too much area. An empty list
// gives 0.
double fanArea(const engine::DrawList2D& list) {
    double area = 0;
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
    }
    return area;
}

// A point is inside a triangle when it lies on the same side of its three edges, and accepting
// both signs allows either winding. Points exactly on an edge count as inside, so sample points
// should keep clear of the edges of the fan.
bool fanContains(const engine::DrawList2D& list, Vec2 p) {
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    auto side = [](Vec2 a, Vec2 b, Vec2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        const float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
        if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
    return false;
}

// At eighths of a turn the swept share of the rectangle equals the fill amount.
TEST(RadialFill, CoversTheAmountAtEighths) {
    // An eighth from the top ends at the top right corner, not at a true 45 degrees: the triangle
    // (200,250), (200,200), (300,200) has area 100 * 50 / 2 = 2500, which is 0.125 of 20000. A
    // true 45 degree ray would cover just 1250.
    for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.875f}) {
        engine::DrawList2D list;
        engine::addFilledRect(list, kRect, {FillMethod::Radial, FillOrigin::Top, amount}, engine::Color::white, nullptr);
        EXPECT_NEAR(fanArea(list), amount * kRect.width * kRect.height, 0.01) << amount;
    }
}

struct SweepCase {
    const char* name;
    FillOrigin origin;
    bool clockwise;
    Vec2 inside, outside;  // points a quarter fill covers and leaves
};
void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }

class RadialSweep : public testing::TestWithParam<SweepCase> {};

// A quarter turn covers one quadrant, starting from the middle of the origin's edge. From the
// right edge clockwise it runs from (300,250) round to (200,300), so (260,280) is covered and
// (260,220) is not.
TEST_P(RadialSweep, StartsAtItsEdgeAndTurnsItsWay) {
    const SweepCase& c = GetParam();
    engine::DrawList2D list;
    engine::addFilledRect(list, kRect, {FillMethod::Radial, c.origin, 0.25f, c.clockwise}, engine::Color::white, nullptr);
    EXPECT_TRUE(fanContains(list, c.inside));
    EXPECT_FALSE(fanContains(list, c.outside));
}

// The rectangle's centre is (200, 250); the corners are (100,200) top left to (300,300).
const SweepCase sweepCases[] = {
    {"TopClockwiseFillsTopRight", FillOrigin::Top, true, {260, 220}, {140, 220}},
    {"TopAnticlockwiseFillsTopLeft", FillOrigin::Top, false, {140, 220}, {260, 220}},
    {"RightClockwiseFillsBottomRight", FillOrigin::Right, true, {260, 280}, {260, 220}},
    {"BottomClockwiseFillsBottomLeft", FillOrigin::Bottom, true, {140, 280}, {260, 280}},
    {"LeftClockwiseFillsTopLeft", FillOrigin::Left, true, {140, 220}, {140, 280}},
};
INSTANTIATE_TEST_SUITE_P(Fill, RadialSweep, testing::ValuesIn(sweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A zero fill must add no vertices at all, not a fan of zero area, while a full one must close
// without a gap or overlap to reach 20000.
TEST(RadialFill, EmptyDrawsNothingAndFullIsTheWholeRectangle) {
    engine::DrawList2D empty, full;
    engine::addFilledRect(empty, kRect, {FillMethod::Radial, FillOrigin::Top, 0}, engine::Color::white, nullptr);
    engine::addFilledRect(full, kRect, {FillMethod::Radial, FillOrigin::Top, 1}, engine::Color::white, nullptr);
    EXPECT_TRUE(empty.vertices().empty());
    EXPECT_NEAR(fanArea(full), kRect.width * kRect.height, 0.01);
}

TEST(UiImageDraw, UsesItsPictureColourAndFill) {
    UiFixture f;
    auto picture = std::make_shared<engine::Image>();
    picture->name = "bar_glow";
    // The widget refers to its picture by name, so the picture is registered under that name
    // before the frame and the drawing look for it.
    engine::pictures().add(picture);
    engine::Canvas& c = f.makeCanvas("Canvas");
    engine::SceneObject& o = f.makeBox("Bar", c.object(), {100, 100}, {400, 20});
    auto& image = o.addComponent<engine::UiImage>();
    image.picture.name = "bar_glow";
    image.color = engine::Color::red;
    image.fillMethod = FillMethod::Horizontal;
    image.setFillAmount(0.5f);
    f.frame();
    engine::DrawList2D list;
    c.buildOverlay(list);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].image, picture);
    EXPECT_EQ(list.vertices()[0].color, engine::Color::red);
    // The bar spans x 100 to 500, and half of its 400 units puts the right edge at 300.
    EXPECT_FLOAT_EQ(list.vertices()[2].position.x, 300);
    // The setter clamps, so -2 is stored as 0.
    image.setFillAmount(-2);
    EXPECT_FLOAT_EQ(image.fillAmount, 0);
}

}  // namespace
}  // namespace uitest
