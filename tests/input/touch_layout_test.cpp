/*
 * Checks the layout of the on-screen touch controls: saving and loading it, limiting bad values,
 * hit testing, dragging in edit mode, drawing and visibility. A layout holds a centre as fractions
 * of the screen, a size as a fraction of the screen height and an opacity, so it can move between
 * screen sizes. Controls show only when the show setting allows it and a canvas has reported
 * itself shown, which is why tests that need them on screen set up both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/input/register_input.h"
#include "engine/input/touch_controls_canvas.h"
#include "engine/input/touch_controls.h"
#include "engine/render/draw_list_2d.h"
#include "engine/store/settings_store.h"
#include "input_fixture.h"

namespace input_test {
namespace {

// Controls are compared by position in the list, so both sides must be built from the same set of
// controls. The size check returns from this helper before the loop could read past the shorter
// list.
void expectSameLayout(const TouchControls& a, const TouchControls& b) {
    ASSERT_EQ(a.controls().size(), b.controls().size());
    for (std::size_t i = 0; i < a.controls().size(); ++i) {
        const TouchLayout& x = a.controls()[i].layout;
        const TouchLayout& y = b.controls()[i].layout;
        SCOPED_TRACE(a.controls()[i].name);
        EXPECT_FLOAT_EQ(x.center.x, y.center.x);
        EXPECT_FLOAT_EQ(x.center.y, y.center.y);
        EXPECT_FLOAT_EQ(x.size, y.size);
        EXPECT_FLOAT_EQ(x.opacity, y.opacity);
    }
}

// The second set of controls starts from the defaults, so it can match the edited one only if the
// values came through the store. The two literal keys pin the stored names; changing their form
// would orphan layouts that players have already saved.
TEST(TouchLayoutStore, RoundTripsThroughTheStore) {
    InputRig rig = gameRig();
    TouchControls edited(rig, gameTouchControls());
    ASSERT_TRUE(edited.setLayout("Fire", {{0.3f, 0.4f}, 0.25f, 0.8f}));
    ASSERT_TRUE(edited.setLayout("Move", {{0.2f, 0.6f}, 0.5f, 0.1f}));
    SettingsStore store = SettingsStore::inMemory();
    edited.saveLayout(store);
    EXPECT_FLOAT_EQ(store.getFloat("TouchLayout.Fire.x"), 0.3f);
    EXPECT_FLOAT_EQ(store.getFloat("TouchLayout.Move.opacity"), 0.1f);

    TouchControls loaded(rig, gameTouchControls());
    loaded.loadLayout(store);
    expectSameLayout(edited, loaded);
}

TEST(TouchLayoutStore, RoundTripsThroughAFile) {
    // The process id keeps test runs at the same time from sharing a file, and the remove below
    // clears one left over from an earlier run with the same id.
    const auto file = std::filesystem::temp_directory_path() / ("zed-touch-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    InputRig rig = gameRig();
    TouchControls edited(rig, gameTouchControls());
    edited.setLayout("Pause", {{0.05f, 0.95f}, 0.2f, 1.0f});
    {
        // The inner block destroys this store before the file is opened again, so the values are
        // read back from disk through a second store.
        SettingsStore store = SettingsStore::open(file);
        edited.saveLayout(store);
    }
    TouchControls loaded(rig, gameTouchControls());
    {
        const SettingsStore store = SettingsStore::open(file);
        loaded.loadLayout(store);
    }
    expectSameLayout(edited, loaded);
    std::filesystem::remove(file);
}

// Each field is judged alone: x is out of range, y is not a number and size is text, so these
// three keep their defaults, while the opacity beside them is still taken.
TEST(TouchLayoutStore, BadStoredValuesKeepTheDefaultAndSaySo) {
    InputRig rig = gameRig();
    TouchControls controls(rig, gameTouchControls());
    const TouchLayout defaults = controls.find("Fire")->defaults;
    SettingsStore store = SettingsStore::inMemory();
    store.setFloat("TouchLayout.Fire.x", 7.0f);
    store.setString("TouchLayout.Fire.size", "big");
    store.setInt("TouchLayout.Fire.opacity", 1);  // an int in range is fine
    store.setFloat("TouchLayout.Fire.y", NAN);
    LogCapture log;
    controls.loadLayout(store);
    const TouchLayout& l = controls.find("Fire")->layout;
    EXPECT_EQ(l.center.x, defaults.center.x);
    EXPECT_EQ(l.center.y, defaults.center.y);
    EXPECT_EQ(l.size, defaults.size);
    EXPECT_EQ(l.opacity, 1.0f);
    EXPECT_TRUE(log.contains("Touch layout \"TouchLayout.Fire.x\" holds 7, not a number from 0 to 1: the default is kept"));
    EXPECT_TRUE(log.contains(
        "Touch layout \"TouchLayout.Fire.size\" holds big, not a number from 0.02 to 1: the default is kept"));
    EXPECT_TRUE(log.contains("Touch layout \"TouchLayout.Fire.y\" holds nan, not a number from 0 to 1: the default is kept"));
    // One message for each rejected field and none for the accepted opacity.
    EXPECT_EQ(log.entries().size(), 3u);
}

// Unlike loading, which falls back to the default, setLayout() pulls a value to the nearest limit:
// -1 becomes 0, 2 becomes 1 and size 5 becomes 1. NaN has no nearest limit, and as an opacity it
// ends up as 1, fully visible.
TEST(TouchLayoutStore, SetLayoutClampsAndRejectsUnknownControls) {
    InputRig rig = gameRig();
    TouchControls controls(rig, gameTouchControls());
    EXPECT_FALSE(controls.setLayout("Nope", {}));
    ASSERT_TRUE(controls.setLayout("Jump", {{-1.0f, 2.0f}, 5.0f, NAN}));
    const TouchLayout& l = controls.find("Jump")->layout;
    EXPECT_EQ(l.center.x, 0.0f);
    EXPECT_EQ(l.center.y, 1.0f);
    EXPECT_EQ(l.size, 1.0f);
    EXPECT_EQ(l.opacity, 1.0f);
    controls.resetLayout();
    EXPECT_EQ(controls.find("Jump")->layout.center.x, controls.find("Jump")->defaults.center.x);
}

TEST(TouchControlsLayout, MovedAndResizedControlsHitWhereTheyAreAtAnyScreenSize) {
    InputRig rig = gameRig();
    TouchControls controls(rig, gameTouchControls());
    controls.canvasShown();
    controls.setShow(TouchControlsShow::Always);
    controls.setLayout("Fire", {{0.5f, 0.5f}, 0.2f, 0.5f});
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{800, 600}}) {
        controls.setScreen({width, height});
        const Vec2 center{width * 0.5f, height * 0.5f};
        // Size 0.2 is the diameter as a share of the height, so the radius is 0.1 of it: 72 pixels
        // at 720. The probes at 68.4 and 75.6 pixels fall just inside and just outside. Width
        // plays no part, which keeps the control round on any screen shape.
        const float radius = 0.1f * static_cast<float>(height);
        ASSERT_NE(controls.hitTest(center), nullptr);
        EXPECT_EQ(controls.hitTest(center)->name, "Fire");
        EXPECT_EQ(controls.hitTest(center + Vec2{radius * 0.95f, 0})->name, "Fire");
        const TouchControl* outside = controls.hitTest(center + Vec2{radius * 1.05f, 0});
        // Another control may lie just outside Fire, so a hit there is fine as long as it isn't
        // Fire.
        EXPECT_TRUE(outside == nullptr || outside->name != "Fire");
    }
}

TEST(TouchControlsLayout, EditingDragsAControlWithoutWorkingIt) {
    InputWorld w;
    TouchControls& controls = w.input.touchControls();
    controls.editing = true;
    const Vec2 from = w.centerOf("Fire");
    // 128 and 72 pixels are a tenth of a 1280 by 720 screen, hence the 0.1 change in both
    // fractions below. The touch lands on Fire itself, so without edit mode it would press the
    // button.
    w.step({w.touch(1, TouchPhase::Began, from), w.touch(1, TouchPhase::Moved, from + Vec2{-128, -72})});
    w.step({w.touch(1, TouchPhase::Ended, from + Vec2{-128, -72})});
    EXPECT_FALSE(w.rig().getButton("Fire"));
    EXPECT_FALSE(w.rig().getButtonUp("Fire"));
    const TouchLayout& l = controls.find("Fire")->layout;
    EXPECT_NEAR(l.center.x, controls.find("Fire")->defaults.center.x - 0.1f, 1e-5f);
    EXPECT_NEAR(l.center.y, controls.find("Fire")->defaults.center.y - 0.1f, 1e-5f);
}

TEST(TouchControlsOverlay, DrawsOnlyVisibleControlsEachWithItsLabel) {
    InputRig rig = gameRig();
    TouchControls controls(rig, gameTouchControls());
    controls.setScreen({1280, 720});
    // Every control faded out but the pause button.
    for (const TouchControl& c : controls.controls())
        controls.setLayout(c.name, {c.layout.center, c.layout.size, c.name == "Pause" ? 0.25f : 0.0f});
    DrawList2D list;
    // The show setting and the canvas have not been switched on yet, so the list must stay empty
    // even though Pause has some opacity.
    controls.draw(list);
    EXPECT_TRUE(list.vertices().empty()) << "hidden until shown";
    controls.canvasShown();
    controls.setShow(TouchControlsShow::Always);
    controls.draw(list);
    ASSERT_FALSE(list.vertices().empty());
    const TouchControl& pause = *controls.find("Pause");
    const Vec2 center{pause.layout.center.x * 1280, pause.layout.center.y * 720};
    const float radius = pause.layout.size * 720 * 0.5f;
    for (const Vertex2D& v : list.vertices()) {
        // Fully transparent vertices are ignored, so a faded control may still put geometry in the
        // list as long as nothing of it can be seen.
        if (v.color.a > 0) {
            EXPECT_LE((v.position - center).magnitude(), radius + 0.01f) << "only the pause button shows";
        }
    }
    // Its label is glyphs from the font atlas, drawn over the disc.
    const auto textured = std::count_if(list.commands().begin(), list.commands().end(),
                                        [](const DrawCommand2D& c) { return c.image != nullptr; });
    EXPECT_GE(textured, 1);

    controls.canvasHidden();
    DrawList2D hidden;
    controls.draw(hidden);
    EXPECT_TRUE(hidden.vertices().empty());
}

TEST(TouchControlsCanvasObject, ShowsTheControlsWhileActive) {
    registerInputTypes();
    World world;
    InputFrame frame;
    InputSystem input(world, frame, game::playerInputBindings());
    input.touchControls().setShow(TouchControlsShow::Always);
    // Asking for the controls to be shown is not enough by itself while no canvas is active.
    EXPECT_FALSE(input.touchControls().visible());
    SceneObject& canvas = world.createObject("TouchControls");
    canvas.addComponent<TouchControlsCanvas>();
    EXPECT_TRUE(input.touchControls().visible());
    canvas.setActive(false);
    EXPECT_FALSE(input.touchControls().visible());
    canvas.setActive(true);
    EXPECT_TRUE(input.touchControls().visible());
    // The canvas is still active here, so its removal with the scene has to hide the controls, not
    // just setActive(false).
    world.clearScene();
    EXPECT_FALSE(input.touchControls().visible());
}

}  // namespace
}  // namespace input_test
