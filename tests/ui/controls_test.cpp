// Sliders, toggles and drop-down lists: pointer and code change their values, and their
// listeners hear each real change once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

using testing::ElementsAre;

// Each fixture here builds one kind of control on a canvas, adds a listener that records what it
// is told, and runs a frame so the layout is ready before the first click. Tests then drive the
// control by pointer or by setter and compare its value, its visuals and the recorded list. The
// recorded lists are matched exactly, so a repeated or missing notification fails as surely as a
// wrong value. The pointer positions are worked out from the boxes built in the constructors.
class SliderTest : public testing::Test {
protected:
    SliderTest() {
        engine::Canvas& c = f.makeCanvas("Canvas");
        engine::SceneObject& o = f.makeBox("Slider", c.object(), {100, 100}, {200, 20});
        o.addComponent<engine::UiImage>();
        slider = &o.addComponent<engine::Slider>();
        engine::SceneObject& fill = f.makeBox("Fill", o, {0, 0}, {0, 0});
        slider->fillRect = fill.getComponent<engine::RectTransform>();
        slider->minValue = 0;
        slider->maxValue = 100;
        slider->onValueChanged.addListener([this](const engine::Value& v) { heard.push_back(std::get<float>(v)); });
        f.frame();
    }
    UiFixture f;
    engine::Slider* slider;
    std::vector<float> heard;
};

// The slider covers x 100 to 300, so 150 is 50 / 200 of the way, or 25, and 250 is 75. The release
// at 400 clamps to the 100 already set by the drag, which is why the listener hears three values
// and not four.
TEST_F(SliderTest, PressAndDragSetTheValueAndTellTheListener) {
    f.press({150, 110});  // a quarter of the way along
    f.frame();
    EXPECT_FLOAT_EQ(slider->value, 25);
    f.move({250, 110});
    f.frame();
    EXPECT_FLOAT_EQ(slider->value, 75);
    f.move({400, 110});  // past the end: clamped
    f.frame();
    f.release({400, 110});
    f.frame();
    EXPECT_FLOAT_EQ(slider->value, 100);
    EXPECT_THAT(heard, ElementsAre(25, 75, 100));
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1);
}

TEST_F(SliderTest, WholeNumbersRound) {
    slider->wholeNumbers = true;
    slider->maxValue = 10;
    f.click({163, 110});  // 3.15 of 10
    EXPECT_FLOAT_EQ(slider->value, 3);
}

// The second 40 is no change and 60 is set quietly, so the next thing heard is 500 clamped to 100.
// The list is checked before the NaN is set, which keeps that last change out of it.
TEST_F(SliderTest, CodeNotifiesOnlyOnChangeAndQuietSetDoesNot) {
    slider->setValue(40);
    slider->setValue(40);
    slider->setValueWithoutNotify(60);
    slider->setValue(500);
    EXPECT_THAT(heard, ElementsAre(40, 100));
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1);
    slider->setValue(std::numeric_limits<float>::quiet_NaN());  // bad input lands on the minimum
    EXPECT_FLOAT_EQ(slider->value, 0);
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
    slider->interactable = false;
    f.click({250, 110});
    EXPECT_FLOAT_EQ(slider->value, 0);
}

// Screen y grows downwards, so 115 is 5 of 20 units above the bottom edge. The fill hangs from the
// bottom and its top anchor is therefore 1 - 0.25 = 0.75.
TEST_F(SliderTest, BottomToTopReadsUpwards) {
    slider->direction = engine::SliderDirection::BottomToTop;
    f.click({150, 115});  // a quarter up from the bottom edge at 120
    EXPECT_FLOAT_EQ(slider->value, 25);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.y, 0.75f);
}

// Three toggles, 80 wide and 100 apart, share a group, with toggle 0 on at the start; x = 40 hits
// toggle 0 and x = 140 hits toggle 1. The starting state is written straight to isOn before the
// listener is added, so events begins empty. The listener copies i, because the loop variable is
// gone by the time it runs.
class ToggleGroupTest : public testing::Test {
protected:
    ToggleGroupTest() {
        engine::Canvas& c = f.makeCanvas("Canvas");
        group = &c.object().addComponent<engine::ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& o = f.makeBox("Toggle" + std::to_string(i), c.object(), {100.0f * i, 0}, {80, 80});
            o.addComponent<engine::UiImage>();
            engine::SceneObject& mark = f.makeBox("Mark", o, {0, 0}, {10, 10});
            auto& t = o.addComponent<engine::Toggle>();
            t.isOn = i == 0;
            t.checkmark = &mark;
            t.setGroup(group);
            t.onValueChanged.addListener(
                [this, i](const engine::Value& v) { events.push_back(std::to_string(i) + (std::get<bool>(v) ? " on" : " off")); });
            toggles.push_back(&t);
        }
        f.frame();
    }
    UiFixture f;
    engine::ToggleGroup* group;
    std::vector<engine::Toggle*> toggles;
    std::vector<std::string> events;
};

// The one going off is told first, so handlers end on the new state.
TEST_F(ToggleGroupTest, OnlyOneIsOn) {
    f.click({140, 40});
    EXPECT_THAT(events, ElementsAre("0 off", "1 on"));
    EXPECT_FALSE(toggles[0]->isOn);
    EXPECT_TRUE(toggles[1]->isOn);
    EXPECT_FALSE(toggles[0]->checkmark->activeSelf());
    EXPECT_TRUE(toggles[1]->checkmark->activeSelf());
    EXPECT_EQ(group->activeToggles(), std::vector<engine::Toggle*>{toggles[1]});
}

// The first click lands on the toggle that is on, and the group refuses to switch it off, with no
// event. The same click works once allowSwitchOff is set.
TEST_F(ToggleGroupTest, TheLastOneOnStaysOnUnlessTheGroupAllowsNone) {
    f.click({40, 40});
    EXPECT_TRUE(toggles[0]->isOn);
    EXPECT_TRUE(events.empty());
    group->allowSwitchOff = true;
    f.click({40, 40});
    EXPECT_FALSE(toggles[0]->isOn);
    EXPECT_THAT(events, ElementsAre("0 off"));
}

// Turning toggle 2 on switches toggle 0 off through the group, and repeating it adds nothing. The
// quiet set bypasses the group's rule as well as the listeners, so events stays at two.
TEST_F(ToggleGroupTest, SettingFromCodeKeepsTheRuleAndNotifiesOnChangeOnly) {
    toggles[2]->setIsOn(true);
    toggles[2]->setIsOn(true);
    EXPECT_THAT(events, ElementsAre("0 off", "2 on"));
    toggles[2]->setIsOnWithoutNotify(false);  // code may force the last one off, quietly
    EXPECT_FALSE(group->anyTogglesOn());
    EXPECT_EQ(events.size(), 2u);
}

TEST(ToggleAlone, SwitchesAndShowsItsOffPicture) {
    UiFixture f;
    engine::Canvas& c = f.makeCanvas("Canvas");
    engine::SceneObject& o = f.makeBox("Sound", c.object(), {0, 0}, {80, 80});
    engine::SceneObject& background = f.makeBox("Background", o, {0, 0}, {80, 80});
    o.addComponent<engine::UiImage>();
    auto& t = o.addComponent<engine::Toggle>();
    // No code sets isOn here, so the test also relies on a new toggle starting on: the off picture
    // is hidden after the first frame and appears with the click.
    t.offGraphic = &background;
    f.frame();
    EXPECT_FALSE(background.activeSelf());
    f.click({40, 40});
    EXPECT_FALSE(t.isOn);
    EXPECT_TRUE(background.activeSelf());
}

// The box spans (100,100) to (300,140) and offers three options, index 0 being chosen at first.
// The label covers the whole box, so raycastTarget is turned off to keep the text from taking the
// presses meant for the dropdown.
class DropdownTest : public testing::Test {
protected:
    DropdownTest() {
        engine::Canvas& c = f.makeCanvas("Canvas");
        engine::SceneObject& o = f.makeBox("Difficulty", c.object(), {100, 100}, {200, 40});
        o.addComponent<engine::UiImage>();
        engine::SceneObject& label = f.makeBox("Label", o, {0, 0}, {200, 40});
        caption = &label.addComponent<engine::Text>();
        caption->raycastTarget = false;
        dropdown = &o.addComponent<engine::Dropdown>();
        dropdown->options = {"Easy", "Medium", "Hard"};
        dropdown->captionText = caption;
        dropdown->onValueChanged.addListener([this](const engine::Value& v) { heard.push_back(std::get<int>(v)); });
        f.frame();
    }
    UiFixture f;
    engine::Dropdown* dropdown;
    engine::Text* caption;
    std::vector<int> heard;
};

// Rows are 40 high and start at the box's lower edge, y = 140, so row 2 begins at 140 + 2 * 40 =
// 220. Clicking the centre of the rectangle from rowRect keeps the choice independent of the
// list's position.
TEST_F(DropdownTest, OpensChoosesAndCloses) {
    EXPECT_EQ(caption->text, "Easy");
    f.click({150, 120});
    ASSERT_TRUE(dropdown->isOpen());
    const engine::Rect hard = dropdown->rowRect(2);
    EXPECT_FLOAT_EQ(hard.y, 140 + 80);
    f.click(hard.center());
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(caption->text, "Hard");
    EXPECT_THAT(heard, ElementsAre(2));
}

TEST_F(DropdownTest, PressOutsideOnlyCloses) {
    f.click({150, 120});
    f.click({900, 600});
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(dropdown->value, 0);
    EXPECT_TRUE(heard.empty());
}

// Setting 0 is no change, 7 clamps to the last index 2, and -3 clamps to 0. The quiet set to 1 is
// not heard but still updates the caption.
TEST_F(DropdownTest, CodeClampsAndNotifiesOnlyOnChange) {
    dropdown->setValue(0);
    dropdown->setValue(7);
    dropdown->setValue(-3);
    dropdown->setValueWithoutNotify(1);
    EXPECT_THAT(heard, ElementsAre(2, 0));
    EXPECT_EQ(caption->text, "Medium");
}

TEST_F(DropdownTest, AHandlerThatSetsTheValueAgainEnds) {
    // The menu's difficulty handler sets the same index again from inside the event.
    int calls = 0;
    dropdown->onValueChanged.addListener([&](const engine::Value& v) {
        ++calls;
        dropdown->setValue(std::get<int>(v));
    });
    // One call is expected because the new value must already be stored when the listener runs:
    // the inner setValue(1) then finds no change and stops there. Notifying before storing would
    // recurse without end.
    dropdown->setValue(1);
    EXPECT_EQ(calls, 1);
}

// The box now spans y 650 to 690, and three rows below it would reach 690 + 3 * 40 = 810. Opened
// upwards, the last row ends at the box's top edge, 650. The frame after the move is needed so
// that the click meets the new layout.
TEST_F(DropdownTest, OpensUpwardsNearTheBottom) {
    dropdown->object().getComponent<engine::RectTransform>()->anchoredPosition = {100, 650};
    f.frame();
    f.click({150, 670});
    ASSERT_TRUE(dropdown->isOpen());
    EXPECT_FLOAT_EQ(dropdown->rowRect(2).bottom(), 650);
}

}  // namespace
}  // namespace uitest
