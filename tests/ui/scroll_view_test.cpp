// A list of 100 rows in a scroll view: it follows the finger, glides to a stop, keeps inside
// its edges, clips what is out of view, and a drag over a row's button is no click.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/draw_list_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/list_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

// With 100 rows the content is 4000 high. The 400 high view shows ten rows and leaves 3600 to
// scroll.
constexpr float kRowHeight = 40;
constexpr float kViewHeight = 400;

class ScrollList : public testing::Test {
protected:
    ScrollList() {
        engine::Canvas& c = f.makeCanvas("Canvas");
        engine::SceneObject& view = f.makeBox("Quests", c.object(), {100, 100}, {300, kViewHeight});
        view.addComponent<engine::UiImage>();
        scroll = &view.addComponent<engine::ScrollView>();
        engine::SceneObject& content = f.makeBox("Content", view, {0, 0}, {300, 0});
        auto& crt = *content.getComponent<engine::RectTransform>();
        // Anchored to both sides of the view's top edge with no extra size, the content takes the
        // view's width of 300 and starts with no height. The list layout then grows it to fit the
        // rows.
        crt.anchorMax = {1, 0};
        crt.sizeDelta = {0, 0};
        content.addComponent<engine::ListLayout>();
        scroll->content = &crt;
        for (int i = 1; i <= 100; ++i) {
            // Rows are made with width 0, so the hits at x 200 rely on the layout widening them.
            engine::SceneObject& row = f.makeBox("Server Button (" + std::to_string(i) + ")", content, {0, 0}, {0, kRowHeight});
            row.addComponent<engine::UiImage>();
            auto& b = row.addComponent<engine::Button>();
            // i is captured by value, so each row reports its own number, counting from 1.
            b.onClick.addListener([this, i](const engine::Value&) { clicked.push_back(i); });
        }
        f.frame();
        f.frame();
    }
    // Screen y of the content's top edge: 100 at rest, smaller as the list scrolls on. Needs a
    // frame to have laid the content out.
    float contentTop() const { return scroll->canvas()->rectOf(scroll->content->object())->y; }

    UiFixture f;
    engine::ScrollView* scroll;
    std::vector<int> clicked;
};

TEST_F(ScrollList, RowsStackAndTheContentHoldsThemAll) {
    const engine::Rect* content = scroll->canvas()->rectOf(scroll->content->object());
    EXPECT_FLOAT_EQ(content->height, 100 * kRowHeight);
    EXPECT_FLOAT_EQ(content->y, 100);
    // Two and a half rows down is y 200, the middle of the third row, which spans 180 to 220.
    EXPECT_EQ(f.ui.raycast({200, 100 + 2.5f * kRowHeight})->object().name(), "Server Button (3)");
}

TEST_F(ScrollList, ClickOnARowWithoutDraggingClicksIt) {
    f.click({200, 100 + 4.5f * kRowHeight});
    EXPECT_THAT(clicked, testing::ElementsAre(5));
}

TEST_F(ScrollList, DragFollowsTheFingerAndIsNoClick) {
    // Without inertia the release adds no glide, so the content moves exactly as far as the
    // finger.
    scroll->inertia = false;
    f.dragPath({200, 450}, {200, 250});
    EXPECT_FLOAT_EQ(contentTop(), 100 - 200);
    EXPECT_TRUE(clicked.empty());
    // The top is now at -100, so y 110 lies 210 into the content. Row 6 spans 200 to 240 there.
    EXPECT_EQ(f.ui.raycast({200, 110})->object().name(), "Server Button (6)");
}

TEST_F(ScrollList, ItStopsAtBothEnds) {
    scroll->inertia = false;
    f.dragPath({200, 150}, {200, 450});  // pulling down at the top goes nowhere
    EXPECT_FLOAT_EQ(contentTop(), 100);
    // Twenty drags of 360 ask for 7200, twice the 3600 there is, so the list must end at 100 + 400
    // - 4000 = -3500.
    for (int i = 0; i < 20; ++i) f.dragPath({200, 480}, {200, 120});
    EXPECT_FLOAT_EQ(contentTop(), 100 + kViewHeight - 100 * kRowHeight);
    EXPECT_FLOAT_EQ(scroll->normalizedPosition().y, 1);
}

TEST_F(ScrollList, AFlickGlidesThenStops) {
    f.press({200, 450});
    f.frame();
    for (int i = 1; i <= 3; ++i) {
        // Moves 40 each frame, so the list is still moving fast when the finger lifts.
        f.move({200, 450 - 40.0f * i});
        f.frame();
    }
    f.release({200, 330});
    f.frame();
    const float released = contentTop();
    EXPECT_GT(scroll->velocity().magnitude(), 100);
    // Half a second of gliding must carry the list at least 50 further; the 600 frames below are
    // ten more seconds, after which the speed must be zero and not merely small.
    for (int i = 0; i < 30; ++i) f.frame();
    const float glided = contentTop();
    EXPECT_LT(glided, released - 50);
    for (int i = 0; i < 600; ++i) f.frame();
    EXPECT_FLOAT_EQ(scroll->velocity().magnitude(), 0);
    const float rest = contentTop();
    f.frame();
    EXPECT_FLOAT_EQ(contentTop(), rest);
}

TEST_F(ScrollList, TheWheelSteps) {
    // The wheel event is given no position, so the pointer must first be moved over the list.
    f.move({200, 200});
    f.input.events.push_back(engine::input::WheelEvent{-3});
    f.frame();
    f.frame();
    EXPECT_FLOAT_EQ(contentTop(), 100 - 3 * scroll->scrollSensitivity);
}

TEST_F(ScrollList, OnlyRowsInViewAreDrawnAndClipped) {
    engine::DrawList2D list;
    scroll->canvas()->buildOverlay(list);
    // The view's own picture plus the ten rows that fit.
    EXPECT_EQ(list.vertices().size(), (1u + 10u) * 4u);
    // Stops the test here if the list is too short, since back() below needs a command to read.
    ASSERT_GE(list.commands().size(), 2u);
    const engine::DrawCommand2D& rows = list.commands().back();
    EXPECT_FLOAT_EQ(rows.clipY, 100);
    EXPECT_FLOAT_EQ(rows.clipHeight, kViewHeight);
}

TEST_F(ScrollList, SetPositionByFraction) {
    scroll->setNormalizedPosition({0, 0.5f});
    f.frame();
    // Half of the 3600 of travel is 1800, so the top ends at -1700.
    EXPECT_FLOAT_EQ(contentTop(), 100 - 0.5f * (100 * kRowHeight - kViewHeight));
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-4);
}

}  // namespace
}  // namespace uitest
