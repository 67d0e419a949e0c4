// The panel manager shows one panel by index; modal windows open by name, block what is
// below them and close from a bound button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/kits/animated_panel.h"
#include "engine/kits/modal_window.h"
#include "engine/kits/panel_manager.h"
#include "engine/kits/register_kits.h"
#include "engine/render/draw_list_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "tests/ui/ui_fixture.h"

namespace kitstest {
namespace {

using uitest::UiFixture;

// Reads each panel's own active flag in list order, so one comparison covers the whole row and a
// panel left on by mistake shows up too.
std::vector<bool> shown(const std::vector<engine::SceneObject*>& panels) {
    std::vector<bool> out;
    for (const engine::SceneObject* p : panels) out.push_back(p->activeSelf());
    return out;
}

// Builds seven panels that each fill the 1280 by 720 canvas. The same pointers go into the
// manager's list and into `panels` in the same order, so index i means the same panel in both;
// adding to one without the other would break the tests.
class Panels : public testing::Test {
protected:
    // The default argument lets TEST_F construct the fixture without parameters, while a derived
    // fixture passes true to get the same scene with animation.
    explicit Panels(bool animated = false) {
        engine::registerKitTypes();
        engine::Canvas& c = f.makeCanvas("Canvas");
        manager = &c.object().addComponent<engine::PanelManager>();
        for (int i = 0; i < 7; ++i) {
            engine::SceneObject& p = f.makeBox("Panel" + std::to_string(i), c.object(), {0, 0}, {1280, 720});
            // Cleared before the frame at the end of the constructor, so the slides seen in the
            // tests come from openPanel and not from start-up.
            if (animated) p.addComponent<engine::AnimatedPanel>().animateOnStart = false;
            manager->panels.emplace_back(&p);
            panels.push_back(&p);
        }
        f.frame();
    }
    UiFixture f;
    engine::PanelManager* manager;
    std::vector<engine::SceneObject*> panels;
};

TEST_F(Panels, OpeningByIndexShowsThatOneAndHidesTheOthers) {
    manager->openPanel(1);
    EXPECT_THAT(shown(panels), testing::ElementsAre(false, true, false, false, false, false, false));
    // The second call starts from a panel opened by index, so it also proves that panel 1 is
    // hidden again.
    manager->openPanel(6);
    EXPECT_THAT(shown(panels), testing::ElementsAre(false, false, false, false, false, false, true));
    EXPECT_EQ(manager->currentIndex(), 6);
}

TEST_F(Panels, AnIndexOutOfRangeChangesNothing) {
    manager->openPanel(5);
    // Created after the valid call and before the bad ones, because the capture must be in place
    // when the message is logged.
    engine::LogCapture log;
    // With seven panels the valid indexes are 0 to 6, so 9 lies past the end and -1 before the
    // start. Both calls must leave panel 5 current and active.
    manager->openPanel(9);
    manager->openPanel(-1);
    EXPECT_TRUE(log.contains("PanelManager: no panel 9 (there are 7)"));
    EXPECT_EQ(manager->currentIndex(), 5);
    EXPECT_TRUE(panels[5]->activeSelf());
}

TEST_F(Panels, ByNameFromABinding) {
    // Goes through the named-method route that a button binding uses, with the index as the
    // argument. The true result means the name was handled.
    EXPECT_TRUE(manager->call("OpenPanel", 3));
    EXPECT_TRUE(panels[3]->activeSelf());
    EXPECT_FALSE(panels[0]->activeSelf());
}

class AnimatedPanels : public Panels {
protected:
    AnimatedPanels() : Panels(true) {}
};

TEST_F(AnimatedPanels, SlideAndEndShownOrHiddenEvenWhilePaused) {
    // A time scale of 0 stops scaled game time. The slides must still finish, so they have to
    // advance on real time, as a pause menu needs.
    f.world.clock().setTimeScale(0);
    manager->openPanel(0);
    // Panel 2 was not the one asked for, yet it moves: hiding is a slide as well, and it begins in
    // the openPanel call before another frame runs.
    EXPECT_TRUE(panels[2]->getComponent<engine::AnimatedPanel>()->isMoving());
    for (int i = 0; i < 30; ++i) f.frame();
    EXPECT_THAT(shown(panels), testing::ElementsAre(true, false, false, false, false, false, false));
    manager->openPanel(1);
    EXPECT_TRUE(panels[1]->getComponent<engine::AnimatedPanel>()->isMoving());
    // The leaving panel slides while the entering one does; neither waits for the other. Its
    // active flag is checked after the slides have had time to end.
    EXPECT_TRUE(panels[0]->getComponent<engine::AnimatedPanel>()->isMoving());
    for (int i = 0; i < 30; ++i) f.frame();  // half a second of real time
    EXPECT_TRUE(panels[1]->getComponent<engine::AnimatedPanel>()->isShown());
    EXPECT_THAT(shown(panels), testing::ElementsAre(false, true, false, false, false, false, false));
}

// Sets up a Fire button at the top left and a Pause window away from it, both on one canvas. One
// object carries the recorder, which counts Fire's clicks, and the window manager, which Resume's
// binding calls.
class ModalWindows : public testing::Test {
protected:
    ModalWindows() {
        engine::registerKitTypes();
        engine::Canvas& c = f.makeCanvas("Canvas_Main");
        engine::SceneObject& target = f.world.createObject("GP_Manager");
        recorder = &target.addComponent<uitest::Recorder>();
        manager = &target.addComponent<engine::WindowManager>();
        engine::SceneObject& fire = f.makeBox("Fire", c.object(), {0, 0}, {200, 200});
        fire.addComponent<engine::UiImage>();
        // The empty second field names no component, in contrast to Resume's binding, which names
        // WindowManager. A click on Fire shows up as one more entry in the recorder's calls.
        fire.addComponent<engine::Button>().onClick.bindings.push_back({&target, "", "Ping", {}});

        window = &f.makeBox("Pause", c.object(), {400, 200}, {400, 300});
        window->addComponent<engine::UiImage>();
        modal = &window->addComponent<engine::ModalWindow>();
        // The position is relative to the window at (400, 200), so Resume covers x 500 to 700 and
        // y 400 to 460 on the canvas. The tests click its centre, (600, 430).
        engine::SceneObject& resume = f.makeBox("Resume", *window, {100, 200}, {200, 60});
        resume.addComponent<engine::UiImage>();
        resume.addComponent<engine::Button>().onClick.bindings.push_back(
            {&target, "WindowManager", "CloseWindow", std::string("Pause")});
        // The window starts inactive, so opening it by name has to find an object that is switched
        // off.
        window->setActive(false);
        f.frame();
    }
    UiFixture f;
    uitest::Recorder* recorder;
    engine::WindowManager* manager;
    engine::SceneObject* window;
    engine::ModalWindow* modal;
};

TEST_F(ModalWindows, OpenByNameBlocksBelowAndClosesFromItsButton) {
    f.click({100, 100});
    EXPECT_EQ(recorder->calls.size(), 1u);  // reachable before the window opens

    ASSERT_TRUE(engine::openWindow(f.world, "Pause"));
    EXPECT_TRUE(modal->isOpen());
    for (int i = 0; i < 20; ++i) f.frame();
    f.click({100, 100});
    EXPECT_EQ(recorder->calls.size(), 1u);  // the dimmed backdrop took it

    f.click({600, 430});  // Resume
    EXPECT_FALSE(modal->isOpen());
    f.click({100, 100});
    EXPECT_EQ(recorder->calls.size(), 2u);
}

TEST_F(ModalWindows, WindowInPopsToFullSizeInRealTime) {
    f.world.clock().setTimeScale(0);
    modal->windowIn();
    auto* rt = window->getComponent<engine::RectTransform>();
    EXPECT_LT(rt->scale.x, 0.5f);
    // The peak is tracked frame by frame because the overshoot is over by the time the loop ends,
    // when the scale is back at 1.
    float largest = 0;
    for (int i = 0; i < 30; ++i) {
        f.frame();
        largest = std::max(largest, rt->scale.x);
    }
    EXPECT_GT(largest, 1.0f);  // overshoots a little
    EXPECT_FLOAT_EQ(rt->scale.x, 1);
}

TEST_F(ModalWindows, DimmingDrawsUnderTheWindowPicture) {
    modal->windowIn();
    modal->popDuration = 0;
    for (int i = 0; i < 20; ++i) f.frame();
    engine::DrawList2D list;
    modal->canvas()->buildOverlay(list);
    // Fire, then the dimming over the whole screen, then the window and its button.
    ASSERT_EQ(list.vertices().size(), 4u * 4u);
    // Each rectangle has four vertices: 0 to 3 are Fire, 4 to 7 the dimming, 8 to 11 the window
    // and 12 to 15 Resume. The size assertion above stops the test before these indexes could run
    // past the end.
    EXPECT_FLOAT_EQ(list.vertices()[4].position.x, 0);
    EXPECT_FLOAT_EQ(list.vertices()[6].position.x, 1280);
    EXPECT_EQ(list.vertices()[4].color, modal->dimColor);
}

TEST_F(ModalWindows, UnknownNamesAreReported) {
    engine::LogCapture log;
    EXPECT_FALSE(engine::openWindow(f.world, "Settings"));
    EXPECT_FALSE(engine::closeWindow(f.world, "Fire"));  // there, but not a window
    EXPECT_TRUE(log.contains("No window named \"Settings\""));
    EXPECT_TRUE(log.contains("No window named \"Fire\""));
}

TEST_F(ModalWindows, OpenAndCloseFromBindingsByName) {
    EXPECT_TRUE(manager->call("OpenWindow", std::string("Pause")));
    EXPECT_TRUE(modal->isOpen());
    // Closes the window without being given its name, unlike the CloseWindow binding.
    manager->closeAll();
    EXPECT_FALSE(modal->isOpen());
}

}  // namespace
}  // namespace kitstest
