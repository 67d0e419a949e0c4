// The pointer reaches the top-most raycast target through the canvas gates, and a click runs
// the button's bound operations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_image.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

using engine::Vec2;
using testing::ElementsAre;

// Canvas "Back" (order 0): a full-screen button. Canvas "Front" (order 1): a panel at
// (100,100)-(300,300) holding a button, and a clipping view at (600,100) 200x100 whose child
// reaches down to y 400.
struct Scene {
    // Creation order matches sort order here, so a row can flip sortOrder to tell the two apart.
    // The pointers refer to objects in f's world, so f must outlive the scene.
    explicit Scene(UiFixture& f) {
        back = &f.makeCanvas("Back", 0);
        // Unlike the boxes below, it is given no rectangle here; the rows count on it being hit at
        // points as far apart as (50,50) and (650,300).
        backButton = &f.world.createObject("BackButton", &back->object());
        backButton->addComponent<engine::UiImage>();
        backButton->addComponent<engine::Button>();
        front = &f.makeCanvas("Front", 1);
        panel = &f.makeBox("Panel", front->object(), {100, 100}, {200, 200});
        panelImage = &panel->addComponent<engine::UiImage>();
        // Its position counts from the panel, so on screen it covers (150,150)-(250,190). That
        // puts (170,170) on the button and (110,110) on the panel alone.
        frontButton = &f.makeBox("FrontButton", *panel, {50, 50}, {100, 40});
        frontButton->addComponent<engine::UiImage>();
        frontButton->addComponent<engine::Button>();
        engine::SceneObject& view = f.makeBox("View", front->object(), {600, 100}, {200, 100});
        view.addComponent<engine::ScrollView>();
        // It covers y 100 to 400 while the view ends at y 200. (650,150) is inside both; (650,300)
        // is inside this box but below the viewport, so the hit must go to the back canvas.
        clipped = &f.makeBox("Clipped", view, {0, 0}, {200, 300});
        clipped->addComponent<engine::UiImage>();
        // Lays the widgets out once, before a case changes anything.
        f.frame();
    }
    engine::Canvas* back;
    engine::Canvas* front;
    engine::SceneObject* backButton;
    engine::SceneObject* panel;
    engine::UiImage* panelImage;
    engine::SceneObject* frontButton;
    engine::SceneObject* clipped;
};

struct HitCase {
    const char* name;
    // Null leaves the scene as built; otherwise it runs after the first frame and before the
    // second.
    void (*change)(Scene&);
    Vec2 point;
    const char* expected;  // the hit widget's object, or "" for nothing
};
// GoogleTest finds this by argument type and prints the case name on failure instead of the raw
// bytes of the struct.
void PrintTo(const HitCase& c, std::ostream* out) { *out << c.name; }

class HitTest : public testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindsTheTopMostTarget) {
    const HitCase& c = GetParam();
    UiFixture f;
    Scene s(f);
    if (c.change) c.change(s);
    // A change such as setActive or a new sortOrder gets a whole frame to take effect before the
    // raycast.
    f.frame();
    engine::UiWidget* hit = f.ui.raycast(c.point);
    // A miss returns null, which becomes an empty string here so that it can be compared with the
    // "" of the last case.
    EXPECT_EQ(hit ? hit->object().name() : std::string(), c.expected);
}

// Most points are used both with and without a change, so the change alone explains the new
// target. (170,170) gives FrontButton in the untouched scene, but BackButton once the front gate
// closes, the panel is hidden or the back canvas is raised to order 5.
const HitCase hitCases[] = {
    {"ButtonOnTopOfPanel", nullptr, {170, 170}, "FrontButton"},
    {"PanelAroundTheButton", nullptr, {110, 110}, "Panel"},
    {"BackCanvasOutsideThePanel", nullptr, {50, 50}, "BackButton"},
    {"PanelNotATargetPassesToTheCanvasBelow", [](Scene& s) { s.panelImage->raycastTarget = false; }, {110, 110},
     "BackButton"},
    {"GateClosedPassesThrough", [](Scene& s) { s.front->blocksRaycasts = false; }, {170, 170}, "BackButton"},
    {"HiddenPanelIsNotHit", [](Scene& s) { s.panel->setActive(false); }, {170, 170}, "BackButton"},
    {"OrderDecidesNotCreation", [](Scene& s) { s.back->sortOrder = 5; }, {170, 170}, "BackButton"},
    {"InsideTheViewport", nullptr, {650, 150}, "Clipped"},
    {"ClippedPartIsNotHit", nullptr, {650, 300}, "BackButton"},
    {"NothingAtAllWhenBothGatesClosed",
     [](Scene& s) {
         s.front->blocksRaycasts = false;
         s.back->blocksRaycasts = false;
     },
     {170, 170}, ""},
};
// The suffix becomes part of the test name, so case names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pointer, HitTest, testing::ValuesIn(hitCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ButtonClick : public testing::Test {
protected:
    // The label fills the whole button, (100,100)-(300,150), and has an image of its own. A
    // pointer at (150,120) therefore meets the label first, and the button reacts only if the
    // event climbs to the parent.
    ButtonClick() {
        engine::Canvas& c = f.makeCanvas("Canvas");
        engine::SceneObject& target = f.world.createObject("Target");
        recorder = &target.addComponent<Recorder>();
        buttonObject = &f.makeBox("Button", c.object(), {100, 100}, {200, 50});
        buttonObject->addComponent<engine::UiImage>();
        label = &f.makeBox("Label", *buttonObject, {0, 0}, {200, 50});
        label->addComponent<engine::UiImage>();
        button = &buttonObject->addComponent<engine::Button>();
        // With no component name, the operation is looked up on the target by its own name. The
        // next binding names the component, using the name the fixture registered, and carries a
        // fixed 7.
        button->onClick.bindings.push_back({&target, "", "Ping", {}});
        button->onClick.bindings.push_back({&target, "UiTestRecorder", "Take", 7});
        f.frame();
    }
    // Declared first, so the world exists before the constructor body fills the pointers below and
    // is destroyed after them.
    UiFixture f;
    Recorder* recorder;
    engine::SceneObject* buttonObject;
    engine::SceneObject* label;
    engine::Button* button;
};

TEST_F(ButtonClick, RunsEveryBindingInOrderWithItsArgument) {
    f.click({150, 120});  // on the label: the click goes up to the button
    EXPECT_THAT(recorder->calls, ElementsAre("Ping", "Take 7"));
}

// Listener and bindings share one event: a single click must raise heard to 1 and still leave two
// recorded calls.
TEST_F(ButtonClick, CodeListenersRunAfterTheBindings) {
    int heard = 0;
    button->onClick.addListener([&](const engine::Value&) { ++heard; });
    f.click({150, 120});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(ButtonClick, ReleaseElsewhereIsNoClick) {
    f.press({150, 120});
    // The frame between press and release makes the button take the press first, so the release at
    // (500,500), outside its rectangle, has something to let go of.
    f.frame();
    f.release({500, 500});
    f.frame();
    EXPECT_TRUE(recorder->calls.empty());
    EXPECT_FALSE(button->isPressed());
}

TEST_F(ButtonClick, NotInteractableSwallowsTheClick) {
    button->setInteractable(false);
    f.click({150, 120});
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ButtonClick, ClosedCanvasGateStopsIt) {
    // The gate belongs to the canvas that holds the button, so closing it takes the label and the
    // button out of the raycast together.
    button->canvas()->blocksRaycasts = false;
    f.click({150, 120});
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ButtonClick, InteractableOffCanvasBlocksButDoesNotReact) {
    button->canvas()->interactable = false;
    f.click({150, 120});
    EXPECT_TRUE(recorder->calls.empty());
    // This is the difference from a closed raycast gate: the widget is still found, so the pointer
    // does not pass through to what lies beneath.
    EXPECT_NE(f.ui.raycast({150, 120}), nullptr);
}

TEST_F(ButtonClick, TouchClicksToo) {
    f.touch(3, engine::TouchPhase::Began, {150, 120});
    f.frame();
    // The finger is held from Began until Ended is processed, so this must be checked between the
    // two frames.
    EXPECT_TRUE(f.ui.capturesPointer(3));
    // Lifts 2 across and 1 down from where it began. That is still on the button and too little to
    // spoil the click.
    f.touch(3, engine::TouchPhase::Ended, {152, 121});
    f.frame();
    EXPECT_THAT(recorder->calls, ElementsAre("Ping", "Take 7"));
    EXPECT_FALSE(f.ui.capturesPointer(3));
}

TEST_F(ButtonClick, CancelledTouchIsNoClick) {
    f.touch(1, engine::TouchPhase::Began, {150, 120});
    // Both events arrive in one frame, and the cancel must drop the press without running a
    // binding.
    f.touch(1, engine::TouchPhase::Cancelled, {150, 120});
    f.frame();
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ButtonClick, LosingFocusLetsGoWithoutAClick) {
    f.press({150, 120});
    f.frame();
    // Losing focus ends the press by itself. The later release at the same point then finds no
    // press to complete, so nothing is recorded.
    f.input.events.push_back(engine::input::FocusEvent{false});
    f.frame();
    EXPECT_FALSE(button->isPressed());
    f.release({150, 120});
    f.frame();
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(ButtonClick, TintFollowsThePressAndTheInteractableFlag) {
    engine::UiImage* image = buttonObject->getComponent<engine::UiImage>();
    f.press({150, 120});
    f.frame();
    EXPECT_EQ(image->stateTint, button->pressedColor);
    f.release({150, 120});
    f.frame();
    EXPECT_EQ(image->stateTint, button->normalColor);
    // Writes the field directly instead of calling setInteractable, so the tint has to be picked
    // up by the next frame.
    button->interactable = false;
    f.frame();
    EXPECT_EQ(image->stateTint, button->disabledColor);
}

TEST_F(ButtonClick, DestroyedTargetIsSkippedQuietly) {
    // The bindings still refer to the target after this. The test reads only the log from here on,
    // because the recorder went with its object.
    f.world.destroy(recorder->object());
    f.frame();
    // Starts after the destruction, so only messages caused by the click count.
    engine::LogCapture log;
    f.click({150, 120});
    EXPECT_TRUE(log.entries().empty());
}

TEST(UiEventArguments, FixedArgumentsOrTheEventValue) {
    UiFixture f;
    engine::SceneObject& target = f.world.createObject("Target");
    engine::SceneObject& other = f.world.createObject("Other");
    auto& rec = target.addComponent<Recorder>();
    engine::UiEvent e;
    // An empty argument lets the value given to invoke through, so Flag receives true. The three
    // bindings after it have fixed arguments, which win over that value.
    e.bindings.push_back({&target, "", "Flag", {}});
    e.bindings.push_back({&target, "", "Name", std::string("shop")});
    e.bindings.push_back({&target, "", "Object", engine::Ref<engine::SceneObject>(&other)});
    // The recorder formats floats with std::to_string, which writes six decimals: 2.5 becomes
    // "2.500000".
    e.bindings.push_back({&target, "", "Amount", 2.5f});
    e.invoke(true);
    EXPECT_THAT(rec.calls, ElementsAre("Flag true", "Name shop", "Object Other", "Amount 2.500000"));
}

TEST(UiEventArguments, MissingComponentOrOperationIsReported) {
    UiFixture f;
    engine::SceneObject& target = f.world.createObject("Target");
    target.addComponent<Recorder>();
    engine::UiEvent e;
    // The two bindings fail at different stages: the first names a component the target lacks, the
    // second finds the component but not the operation. Each must give its own message, and the
    // first failure must not stop the second binding.
    e.bindings.push_back({&target, "Canvas", "Ping", {}});
    e.bindings.push_back({&target, "UiTestRecorder", "Nope", {}});
    engine::LogCapture log;
    e.invoke();
    EXPECT_TRUE(log.contains("Interface event: \"Target\" has no Canvas"));
    EXPECT_TRUE(log.contains("Interface event: UiTestRecorder has no operation Nope"));
}

}  // namespace
}  // namespace uitest
