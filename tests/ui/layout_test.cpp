// Anchored rectangles land where they should at several screen sizes.
#include <gtest/gtest.h>

#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

using engine::Rect;
using engine::Vec2;

// Boxes are described by anchors, pivot, position and size in reference units, and the tests
// compare the pixel rectangles the canvas works out for them. The screen size is set first, a
// frame runs the layout, and the result is read back with rectOf. Sizes and offsets are multiplied
// by the canvas scale, while anchors are fractions of the parent's actual rectangle. Later tests
// check the scale by itself and then nesting, where position, scale and active state pass from
// parent to child.
struct LayoutCase {
    const char* name;
    int screenWidth, screenHeight;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;
};
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class AnchoredLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(AnchoredLayout, PlacesTheRectangle) {
    const LayoutCase& c = GetParam();
    UiFixture f;
    f.world.screen() = {c.screenWidth, c.screenHeight};
    engine::Canvas& canvas = f.makeCanvas("Canvas");
    engine::SceneObject& box = f.world.createObject("Box", &canvas.object());
    auto& rt = box.addComponent<engine::RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    f.frame();
    const Rect* r = canvas.rectOf(box);
    // A null rectangle means the box was not laid out, so the test stops here before reading
    // through the pointer.
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->x, c.expected.x, 0.01);
    EXPECT_NEAR(r->y, c.expected.y, 0.01);
    EXPECT_NEAR(r->width, c.expected.width, 0.01);
    EXPECT_NEAR(r->height, c.expected.height, 0.01);
}

// The scale is the geometric mean of width / 1280 and height / 720, so 800x600 gives sqrt(0.625 *
// 0.8333) = 0.7217 and a 200 wide box becomes 144.34. With stretched anchors sizeDelta is added to
// the anchor span: 1920 - 20 * 1.5 = 1890. In the off-centre case x is 960 + 10 * 1.5 - 0.25 *
// 150.
const LayoutCase layoutCases[] = {
    {"CentredAtReference", 1280, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
    {"CentredAt1080p", 1920, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {810, 465, 300, 150}},
    {"CentredAt800x600", 800, 600, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     {327.8312f, 263.9156f, 144.3376f, 72.1688f}},
    {"TopLeftAtWide", 2400, 1080, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {16.7705f, 33.5410f, 167.7051f, 83.8525f}},
    {"BottomRightAtWide", 2400, 1080, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40},
     {2215.5244f, 996.1475f, 167.7051f, 67.0820f}},
    {"StretchedWithMarginAt1080p", 1920, 1080, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {15, 15, 1890, 1050}},
    {"TopBandAtReference", 1280, 720, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60}, {0, 0, 1280, 60}},
    {"OffCentrePivotAt1080p", 1920, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {10, 0}, {100, 100},
     {960 + 15 - 37.5f, 540 - 150, 150, 150}},
};
INSTANTIATE_TEST_SUITE_P(Screens, AnchoredLayout, testing::ValuesIn(layoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasScale, BlendsWidthAndHeight) {
    engine::Canvas c;
    c.matchWidthOrHeight = 0;
    EXPECT_NEAR(c.scaleFor(2400, 1080), 1.875, 1e-4);
    c.matchWidthOrHeight = 1;
    EXPECT_NEAR(c.scaleFor(2400, 1080), 1.5, 1e-4);
    c.matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(c.scaleFor(2400, 1080), 1.67705, 1e-4);
    EXPECT_FLOAT_EQ(c.scaleFor(0, 0), 1);  // a minimised window does not break the layout
}

TEST(NestedLayout, ChildrenFollowTheirParentAndItsScale) {
    UiFixture f;
    f.world.screen() = {800, 600};
    engine::Canvas& canvas = f.makeCanvas("Canvas");
    engine::SceneObject& left = f.world.createObject("Left", &canvas.object());
    auto& lrt = left.addComponent<engine::RectTransform>();
    lrt.anchorMin = {0, 0};
    lrt.anchorMax = {0.5f, 1};
    lrt.sizeDelta = {0, 0};
    engine::SceneObject& dot = f.world.createObject("Dot", &left);
    auto& drt = dot.addComponent<engine::RectTransform>();
    // Both anchors and the pivot sit at the middle of the right edge, so the dot's right side
    // touches x = 400, the edge of the left half, and its width of 50 * k reaches back from there.
    drt.anchorMin = drt.anchorMax = {1, 0.5f};
    drt.pivot = {1, 0.5f};
    drt.sizeDelta = {50, 50};
    engine::SceneObject& plain = f.world.createObject("NoRect", &left);  // fills its parent
    f.frame();
    const float k = canvas.scaleFactor();
    EXPECT_NEAR(canvas.rectOf(dot)->x, 400 - 50 * k, 0.01);
    EXPECT_NEAR(canvas.rectOf(dot)->y, 300 - 25 * k, 0.01);
    EXPECT_EQ(*canvas.rectOf(plain), (engine::Rect{0, 0, 400, 600}));

    lrt.scale = {2, 2};  // about the centre of the left half: children grow with it
    f.frame();
    EXPECT_NEAR(canvas.rectOf(left)->width, 800, 0.01);
    EXPECT_NEAR(canvas.rectOf(dot)->width, 100 * k, 0.01);

    // Switching off the parent also takes the dot's rectangle away at the next layout, although
    // the dot itself is still active.
    left.setActive(false);
    f.frame();
    EXPECT_EQ(canvas.rectOf(dot), nullptr);
}

}  // namespace
}  // namespace uitest
