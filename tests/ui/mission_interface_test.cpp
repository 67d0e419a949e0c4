// The shipped scenes' interface as a player meets it: drawn from the first frame, touch controls
// kept off a desktop's view until a finger touches, and under the windows opened over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <unistd.h>

#include "tests/support/test_range_level.h"
#include "app/runtime.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/kits/modal_window.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/frame_scene.h"
#include "engine/render/overlay_2d.h"
#include "game/missions/intro_skip.h"
#include "game/state/player_pref.h"

namespace uitest {
namespace {

using namespace engine;

// A whole runtime is started on the shipped content, scenes are loaded into it, and input events
// are fed in frame by frame. The results are read in two ways: from the input rig, to see which
// buttons count as held, and from the draw list, to see what would be on screen and in what order.
// A scene is loaded and its intro skipped before the checks begin. The runtime keeps its settings
// in a temporary store file, removed before and after each test so that no setting carries over.
class ShippedInterface : public testing::Test {
    testsupport::TestRangeLevel testRange;
protected:
    ShippedInterface() {
        std::filesystem::remove(storeFile_);
        // The mission scenes play the mission the menu chose.
        game::PlayerPref::MissionNo = game::PlayerPref::LevelNo = 1;
        runtime_ = std::make_unique<Runtime>(RuntimeOptions{ZED_SHIPPED_CONTENT, storeFile_});
    }
    ~ShippedInterface() override {
        // The runtime goes first, so that it is done with the store before the file is deleted.
        runtime_.reset();
        std::filesystem::remove(storeFile_);
    }

    World& world() { return runtime_->world(); }
    TouchControls& touch() { return runtime_->inputSystem().touchControls(); }
    const InputRig& rig() { return runtime_->inputSystem().rig(); }
    // The event list is replaced on each call, so a plain step() clears the last frame's events
    // and a press is not delivered twice. A button or finger stays down until a later step sends
    // its release.
    void step(std::vector<InputEvent> events = {}) {
        runtime_->input().events = std::move(events);
        runtime_->step(1.0 / 60.0);
    }
    // What the renderer would draw over the 3D view now.
    DrawList2D drawnInterface() {
        DrawList2D list;
        for (Overlay2D* overlay : collectFrameScene(world()).overlays) overlay->buildOverlay(list);
        return list;
    }
    // Layout centres are fractions of the screen, so 0.5 on a 1280 wide screen is pixel 640. The
    // name must belong to a control in the loaded layout, because the result of find is used
    // directly.
    Vec2 centerOf(std::string_view control) {
        const TouchControl* c = touch().find(control);
        return {c->layout.center.x * static_cast<float>(world().screen().width),
                c->layout.center.y * static_cast<float>(world().screen().height)};
    }

    // The process id keeps test processes running side by side from sharing a store.
    std::filesystem::path storeFile_ =
        std::filesystem::temp_directory_path() / ("zed-ui-" + std::to_string(::getpid()) + ".db");
    std::unique_ptr<Runtime> runtime_;
};

// When nothing matches, the result equals the number of vertices, so callers must check it against
// the size before comparing positions.
std::ptrdiff_t firstVertex(const DrawList2D& list, const std::function<bool(const Vertex2D&)>& match) {
    const auto& v = list.vertices();
    return std::find_if(v.begin(), v.end(), match) - v.begin();
}

TEST_F(ShippedInterface, FirstDrawnFrameOfEachSceneHasItsInterface) {
    for (const int scene : {1, 2, 3}) {
        SCOPED_TRACE(runtime_->scenes().buildList()[scene].name);
        // loadNow returns the problems it met, so empty means the scene loaded.
        ASSERT_TRUE(runtime_->scenes().loadNow(scene).empty());
        game::skipIntro(runtime_->world());
        // Drawn before any frame ran its layout, as a picture taken at 0 s is.
        const DrawList2D first = drawnInterface();
        EXPECT_FALSE(first.indices().empty());
        step();
        EXPECT_EQ(drawnInterface().vertices().size(), first.vertices().size()) << "the same interface a frame later";
    }
}

TEST_F(ShippedInterface, TouchControlsStayOffADesktopUntilAFingerTouches) {
    ASSERT_TRUE(runtime_->scenes().loadNow(2).empty());
    game::skipIntro(runtime_->world());
    step();
    // This count is the baseline: the controls are known to be hidden or shown by whether the
    // vertex count stays equal to it or rises above it.
    const std::size_t withoutControls = drawnInterface().vertices().size();
    // Mouse and keys: a click where the jump button would be fires, and nothing shows.
    const Vec2 jump = centerOf("Jump");
    step({input::KeyEvent{Key::W, true}, input::MouseButtonEvent{MouseButton::Left, true, jump.x, jump.y}});
    EXPECT_TRUE(rig().getButton("Fire"));
    EXPECT_FALSE(rig().getButton("Jump"));
    EXPECT_FALSE(touch().visible());
    EXPECT_EQ(drawnInterface().vertices().size(), withoutControls);
    // The mouse button is let go before the finger comes down, so the two kinds of input do not
    // overlap.
    step({input::MouseButtonEvent{MouseButton::Left, false, jump.x, jump.y}});

    // The first finger shows them and works the control it lands on.
    step({input::TouchEvent{3, TouchPhase::Began, jump.x, jump.y}});
    EXPECT_TRUE(touch().visible());
    EXPECT_TRUE(rig().getButton("Jump"));
    EXPECT_GT(drawnInterface().vertices().size(), withoutControls);
}

// An unknown value such as "sometimes" is expected to log a warning and then act like "auto". With
// "never" a finger neither shows the controls nor works the one beneath it, so both checks after
// the touch share one expected value.
TEST_F(ShippedInterface, TheShowSettingShowsOrHidesTheControls) {
    const struct {
        const char* value;
        bool shownAtOnce, shownAfterAFinger;
    } cases[] = {{"always", true, true}, {"never", false, false}, {"auto", false, true}, {"sometimes", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        runtime_->store().setString("TouchControls.Show", c.value);
        LogCapture log;
        // The runtime was built before the setting was written, so the layout has to be loaded
        // again to pick it up. The log capture is already in place to catch the warning.
        touch().loadLayout(runtime_->store());
        EXPECT_EQ(log.contains("\"TouchControls.Show\" holds sometimes, not auto, always or never: auto is kept"),
                  std::string_view(c.value) == "sometimes");
        ASSERT_TRUE(runtime_->scenes().loadNow(2).empty());
        game::skipIntro(runtime_->world());
        step();
        EXPECT_EQ(touch().visible(), c.shownAtOnce);
        const Vec2 fire = centerOf("Fire");
        step({input::TouchEvent{1, TouchPhase::Began, fire.x, fire.y}});
        EXPECT_EQ(touch().visible(), c.shownAfterAFinger);
        EXPECT_EQ(rig().getButton("Fire"), c.shownAfterAFinger);
        step({input::TouchEvent{1, TouchPhase::Ended, fire.x, fire.y}});
        // The old runtime is destroyed before the new one is made, since both use the same store
        // file. A fresh one also forgets the finger that showed the controls, which would spoil
        // the next case.
        runtime_.reset();
        runtime_ = std::make_unique<Runtime>(RuntimeOptions{ZED_SHIPPED_CONTENT, storeFile_});
    }
}

TEST_F(ShippedInterface, ThePauseWindowDrawsOverTheControlsAndTakesTheirTouches) {
    touch().setShow(TouchControlsShow::Always);
    ASSERT_TRUE(runtime_->scenes().loadNow(2).empty());
    game::skipIntro(runtime_->world());
    step();
    ASSERT_TRUE(touch().visible());
    ASSERT_TRUE(openWindow(world(), "Pause"));
    // Twenty steps are a third of a second. The search below compares colours exactly, so the
    // window has to be drawing its dimming at the full dimColor by then.
    for (int i = 0; i < 20; ++i) step();

    const DrawList2D list = drawnInterface();
    const Vec2 fire = centerOf("Fire");
    const Color dim = world().find("Pause")->getComponent<ModalWindow>()->dimColor;
    // The disc is found by a vertex exactly at its centre and the dimming by a vertex at the
    // screen's corner in the window's own colour.
    const auto fireDisc = firstVertex(list, [fire](const Vertex2D& v) { return v.position == fire; });
    const auto windowDim = firstVertex(list, [dim](const Vertex2D& v) { return v.position == Vec2{0, 0} && v.color == dim; });
    ASSERT_LT(fireDisc, static_cast<std::ptrdiff_t>(list.vertices().size()));
    ASSERT_LT(windowDim, static_cast<std::ptrdiff_t>(list.vertices().size()));
    EXPECT_LT(fireDisc, windowDim) << "the window is drawn on top";

    step({input::TouchEvent{1, TouchPhase::Began, fire.x, fire.y}});
    EXPECT_FALSE(rig().getButton("Fire")) << "the window takes the touch";
    step({input::TouchEvent{1, TouchPhase::Ended, fire.x, fire.y}});

    ASSERT_TRUE(closeWindow(world(), "Pause"));
    step();
    // A new finger is used after closing, so the press is judged afresh and not as a continuation
    // of the one the window took.
    step({input::TouchEvent{2, TouchPhase::Began, fire.x, fire.y}});
    EXPECT_TRUE(rig().getButton("Fire"));
}

}  // namespace
}  // namespace uitest
