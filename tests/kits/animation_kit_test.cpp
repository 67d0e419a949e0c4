// Panels slide in and out with their children over their duration, pop, and skip the
// animation at start when told to.
#include <gtest/gtest.h>

#include "engine/kits/animated_panel.h"
#include "engine/kits/register_kits.h"
#include "tests/ui/ui_fixture.h"

namespace kitstest {
namespace {

// Sets up a panel at x 100 with a child at x 10 inside it, so the child rests at 110 on the
// canvas. Shifted by the hidden offset of -600 it sits at -490. The tests compare against these
// two numbers.
class PanelMotion : public testing::Test {
protected:
    PanelMotion() {
        engine::registerKitTypes();
        canvas = &f.makeCanvas("Canvas");
        panel = &f.makeBox("TargetTask", canvas->object(), {100, 50}, {300, 80});
        child = &f.makeBox("Text", *panel, {10, 10}, {100, 20});
    }
    // The settings are filled in after the component is added, so call this before the first
    // frame, when the start animation is decided.
    engine::AnimatedPanel& animate(bool onStart) {
        auto& a = panel->addComponent<engine::AnimatedPanel>();
        a.animateOnStart = onStart;
        a.hiddenOffset = {-600, 0};
        a.duration = 0.5f;
        return a;
    }
    // Reads the child's place on the canvas, not the panel's own position, so a slide counts only
    // if it carries the children along.
    float childX() const { return canvas->rectOf(*child)->x; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) f.frame();
    }

    uitest::UiFixture f;
    engine::Canvas* canvas;
    engine::SceneObject* panel;
    engine::SceneObject* child;
};

TEST_F(PanelMotion, SlidesInAtStartWithItsChildren) {
    engine::AnimatedPanel& a = animate(true);
    f.frame();
    EXPECT_LT(childX(), 0);  // starts off to the left
    EXPECT_TRUE(a.isMoving());
    frames(15);
    // Strictly between the two ends, so the panel must be caught in mid-slide. This relies on 16
    // fixture frames being shorter than the 0.5 s duration.
    EXPECT_GT(childX(), -490);
    EXPECT_LT(childX(), 110);
    frames(20);
    EXPECT_FLOAT_EQ(childX(), 110);
    EXPECT_TRUE(a.isShown());
}

TEST_F(PanelMotion, NoAnimationAtStartWhenSwitchedOff) {
    engine::AnimatedPanel& a = animate(false);
    f.frame();
    EXPECT_FLOAT_EQ(childX(), 110);
    EXPECT_TRUE(a.isShown());
    EXPECT_FALSE(a.isMoving());
}

TEST_F(PanelMotion, MovesOutThenHidesAndComesBackInPlace) {
    engine::AnimatedPanel& a = animate(false);
    f.frame();
    a.moveOut();
    frames(10);
    EXPECT_LT(childX(), 110);
    // The panel has to stay active while it slides out and is switched off only at the end.
    EXPECT_TRUE(panel->activeSelf());
    frames(25);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(a.isShown());
    // Once hidden, the panel has its resting position back. If the offset stayed in it, the next
    // moveIn() would take the shifted place as its target.
    EXPECT_FLOAT_EQ(panel->getComponent<engine::RectTransform>()->anchoredPosition.x, 100);
    a.moveOut();  // already out: nothing to do
    EXPECT_FALSE(panel->activeSelf());
    a.moveIn();
    EXPECT_TRUE(panel->activeSelf());
    frames(35);
    EXPECT_FLOAT_EQ(childX(), 110);
}

TEST_F(PanelMotion, CalledBackWhileLeavingItTurnsAroundWithoutAJump) {
    engine::AnimatedPanel& a = animate(false);
    f.frame();
    a.moveOut();
    frames(10);
    const float leaving = childX();
    a.moveIn();
    f.frame();
    // The full slide is 600 wide, so a limit of 120 leaves room for one frame of movement but not
    // for a restart from -490.
    EXPECT_NEAR(childX(), leaving, 120);  // carries on from near where it was, not from the far side
    EXPECT_GT(childX(), -490);
    frames(35);
    EXPECT_FLOAT_EQ(childX(), 110);
    EXPECT_TRUE(a.isShown());
}

TEST_F(PanelMotion, ZeroDurationIsImmediate) {
    engine::AnimatedPanel& a = animate(false);
    a.duration = 0;
    f.frame();
    a.moveOut();
    // No frame runs between the call and the check, so a zero duration must finish inside the call
    // itself.
    EXPECT_FALSE(panel->activeSelf());
    a.moveIn();
    EXPECT_TRUE(a.isShown());
}

TEST_F(PanelMotion, PopGrowsPastFullSizeAndSettles) {
    engine::AnimatedPanel& a = animate(false);
    f.frame();
    a.pop();
    f.frame();
    const auto* rt = panel->getComponent<engine::RectTransform>();
    EXPECT_LT(rt->scale.x, 1);
    // The peak can fall on any frame, so the largest scale is collected over the whole run; the
    // last frame alone would show only the settled size of 1.
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        f.frame();
        largest = std::max(largest, rt->scale.x);
    }
    EXPECT_GT(largest, 1);
    EXPECT_FLOAT_EQ(rt->scale.x, 1);
    EXPECT_TRUE(a.isShown());
}

}  // namespace
}  // namespace kitstest
