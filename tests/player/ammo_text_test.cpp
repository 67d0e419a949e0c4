// The heads-up ammunition text from its real template: what it says, how it is sized and where
// it sits on a desktop and a phone screen, and that it is rewritten only when something changed.
#include <gtest/gtest.h>

#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/player/ammo_text.h"
#include "game/player/register_player.h"

namespace {

// Tests the ammunition text in two ways: its wording on bare components, and its size, place and
// updates on the real template in a stepped world. The fixture's spawn sets the screen size,
// instantiates the template and keeps raw pointers to its parts; a world step then lets the
// component write its label, and placed lays out the canvas to get the label's rectangle. Those
// pointers hold only until the root is destroyed, so tests that loop over cases destroy it, step
// and spawn again.
constexpr double kFrame = 1.0 / 60.0;

struct TextCase {
    int ammoGui, ammoGui2;
    bool showMags;
    const char* shown;
};

// The wording depends on the component's fields alone, so no world or template is needed. With
// showMags off only the second count appears, and a negative count is printed as it is.
TEST(AmmoTextWords, MagazineAndSpareOrSpareAlone) {
    const TextCase cases[] = {
        {12, 90, true, "Ammo : 12 / 90"},
        {0, 0, true, "Ammo : 0 / 0"},
        {5, 3, false, "Ammo : 3"},
        {-1, 120, true, "Ammo : -1 / 120"},
    };
    for (const TextCase& c : cases) {
        game::AmmoText text;
        text.ammoGui = c.ammoGui;
        text.ammoGui2 = c.ammoGui2;
        text.showMags = c.showMags;
        EXPECT_EQ(text.displayText(), c.shown) << c.shown;
    }
}

class AmmoTextFixture : public ::testing::Test {
protected:
    // The template's components are created from registered types, so both sets are registered
    // before a test can spawn it.
    void SetUp() override {
        engine::registerUiTypes();
        game::registerPlayerTypes();
    }

    // The template as the weapon holder makes it, on a screen of the given size.
    void spawn(int width, int height) {
        world.screen().width = width;
        world.screen().height = height;
        root = engine::instantiateTemplate(world, library, "hud/ammo_gui");
        ASSERT_NE(root, nullptr);
        ammo = root->getComponent<game::AmmoText>();
        ASSERT_NE(ammo, nullptr);
        ASSERT_NE(ammo->guiTextComponent.get(), nullptr);
        label = ammo->guiTextComponent.get();
        // A drawn gun copies the widget's own offsets into the placed ones.
        ammo->horizontalOffsetAmt = ammo->horizontalOffset;
        ammo->verticalOffsetAmt = ammo->verticalOffset;
    }
    void step() { world.step(kFrame); }
    engine::Rect placed() {
        auto* canvas = root->getComponent<engine::Canvas>();
        // The rectangle is the outcome of a layout pass, so the pass is run here for the current
        // screen size before it is read. A label without a rectangle gives an empty one, which the
        // position checks then reject.
        canvas->layout(world.screen().width, world.screen().height);
        const engine::Rect* r = canvas->rectOf(label->object());
        return r ? *r : engine::Rect{};
    }

    engine::ContentLibrary library{ZED_CONTENT_DIR};
    engine::World world;
    engine::SceneObject* root = nullptr;
    game::AmmoText* ammo = nullptr;
    engine::Text* label = nullptr;
};

struct ScreenCase {
    int width, height;
    float fontSize;  // round(0.032 x height)
};

TEST_F(AmmoTextFixture, SitsAtTheLowerRightOfDesktopAndPhoneScreens) {
    // The products are 23.04, 34.56 and 76.8. The size follows the height alone, so the upright
    // phone gets the largest text although it is the narrowest screen.
    for (const ScreenCase& c : {ScreenCase{1280, 720, 23}, ScreenCase{2400, 1080, 35}, ScreenCase{1080, 2400, 77}}) {
        spawn(c.width, c.height);
        ammo->ammoGui = 12;
        ammo->ammoGui2 = 90;
        step();
        EXPECT_EQ(label->text, "Ammo : 12 / 90");
        EXPECT_FLOAT_EQ(label->fontSize, c.fontSize) << c.width << "x" << c.height;
        const engine::Rect r = placed();
        const auto w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // Its lower right corner at 95 % across and 7.5 % up from the bottom: inside the screen.
        EXPECT_NEAR(r.x + r.width, 0.95f * w, 0.5f) << c.width << "x" << c.height;
        EXPECT_NEAR(r.y + r.height, h - 0.075f * h, 0.5f) << c.width << "x" << c.height;
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        world.destroy(*root);
        step();
    }
}

// On a height of 1024 the scales give 23.5, 24.5 and 25.5, which must become 24, 24 and 26. The
// middle case tells the rules apart: rounding halves up would make it 25.
TEST_F(AmmoTextFixture, StartAppliesColourAndRoundsTheFontSizeHalfToEven) {
    struct Case {
        float fontScale;
        float fontSize;
    };
    // Exact binary fractions of 1024, so the product lands on the half itself.
    for (const Case& c : {Case{47.0f / 2048, 24}, Case{49.0f / 2048, 24}, Case{51.0f / 2048, 26}}) {
        spawn(1024, 1024);
        ammo->fontScale = c.fontScale;
        ammo->textColor = {1, 0.5f, 0, 1};
        step();
        EXPECT_FLOAT_EQ(label->fontSize, c.fontSize) << c.fontScale * 1024;
        EXPECT_FLOAT_EQ(label->color.g, 0.5f);
        world.destroy(*root);
        step();
    }
}

TEST_F(AmmoTextFixture, RewritesOnlyWhenACountTheMagazineFlagOrTheWidthChanged) {
    spawn(1280, 720);
    ammo->ammoGui = 30;
    ammo->ammoGui2 = 120;
    step();
    ASSERT_EQ(label->text, "Ammo : 30 / 120");

    // A marker written over the label shows whether the component wrote again. It must survive a
    // step in which nothing changed and vanish after each kind of change below.
    label->text = "untouched";
    step();
    EXPECT_EQ(label->text, "untouched");

    ammo->ammoGui = 29;
    step();
    EXPECT_EQ(label->text, "Ammo : 29 / 120");

    label->text = "untouched";
    ammo->ammoGui2 = 90;
    step();
    EXPECT_EQ(label->text, "Ammo : 29 / 90");

    label->text = "untouched";
    ammo->showMags = false;
    step();
    EXPECT_EQ(label->text, "Ammo : 90");

    label->text = "untouched";
    // The wording stays the same here, but the label must still be rewritten and its right edge
    // must move to 0.95 x 1600 = 1520.
    world.screen().width = 1600;
    step();
    EXPECT_EQ(label->text, "Ammo : 90");
    EXPECT_NEAR(placed().x + placed().width, 0.95f * 1600, 0.5f);
}

TEST_F(AmmoTextFixture, TheShadowSitsJustBehindTheText) {
    spawn(1280, 720);
    const auto texts = root->getComponentsInChildren<game::AmmoText>();
    ASSERT_EQ(texts.size(), 2u);
    game::AmmoText& shadow = *texts[1];
    // The spawn helper filled in the placed offsets of the first text only, so the shadow's are
    // copied here before the step that places it.
    shadow.horizontalOffsetAmt = shadow.horizontalOffset;
    shadow.verticalOffsetAmt = shadow.verticalOffset;
    step();
    auto* canvas = root->getComponent<engine::Canvas>();
    canvas->layout(1280, 720);
    const engine::Rect* front = canvas->rectOf(label->object());
    const engine::Rect* back = canvas->rectOf(shadow.guiTextComponent->object());
    ASSERT_TRUE(front && back);
    // The shadow lies about 2 pixels right of and below the front text, give or take one.
    EXPECT_NEAR(back->x - front->x, 2.0f, 1.0f);
    EXPECT_NEAR(back->y - front->y, 2.0f, 1.0f);
    EXPECT_EQ(shadow.guiTextComponent->text, "Ammo : 0 / 0");
}

}  // namespace
