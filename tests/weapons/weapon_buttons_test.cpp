// The heads-up weapon buttons of the shipped mission scene: clear of the fire and aim controls on
// a desktop and a phone screen, pressed by a mouse click or a finger, and each with its six logos.
#include <gtest/gtest.h>

#include "tests/support/test_range_level.h"
#include "game/state/player_pref.h"

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/runtime.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "game/player/input_control.h"
#include "game/weapons/player_weapons.h"
#include "game/missions/intro_skip.h"

namespace {

using namespace engine;

// Loads the mission scene into a real runtime at a chosen screen size, feeds it raw mouse and
// touch events frame by frame, and reads back canvas rectangles, the player's input flags and the
// log. The fixture owns the runtime and its store file. loadMission has to come first in a test,
// because the button, canvas and player lookups search the loaded scene. Button rectangles and
// touch control squares are compared in the same screen pixels.
constexpr const char* kButtons[] = {"MeleeWeapon", "PrimaryWeapon", "SecondaryWeapon"};
// The order counts: the last test compares these names with the logo objects by position.
constexpr const char* kLogos[] = {"M9", "MP5", "AK47", "M4", "Shotgun", "Katana"};

class WeaponButtons : public testing::Test {
    // As the first member it is constructed before the constructor body builds the runtime, and it
    // is destroyed after the runtime is gone.
    testsupport::TestRangeLevel testRange;
protected:
    WeaponButtons() {
        // A store left by an earlier process with the same id would otherwise be opened by the new
        // runtime and bring its saved state along.
        std::filesystem::remove(storeFile_);
        runtime_ = std::make_unique<Runtime>(RuntimeOptions{ZED_CONTENT_DIR, storeFile_});
    }
    ~WeaponButtons() override {
        // Members are destroyed after this body, so without the explicit reset the file would be
        // removed while the runtime still existed.
        runtime_.reset();
        std::filesystem::remove(storeFile_);
    }
    World& world() { return runtime_->world(); }
    // Replaces the event list instead of adding to it, so a press lasts until a later call sends
    // the matching release. Without an argument the frame runs with no new input.
    void step(std::vector<InputEvent> events = {}) {
        runtime_->input().events = std::move(events);
        runtime_->step(1.0 / 60.0);
    }
    void loadMission(int width, int height) {
        // The size is set ahead of the load, so neither the loading scene nor its first frame
        // works with the size of a previous pass.
        world().screen().width = width;
        world().screen().height = height;
        // A mission with all three slots filled: an empty slot's button is hidden.
        game::PlayerPref::MissionNo = game::PlayerPref::LevelNo = 2;
        // An empty result stands for a successful load.
        ASSERT_TRUE(runtime_->scenes().loadNow(2).empty());
        game::skipIntro(runtime_->world());
        step();
    }
    SceneObject& button(const char* name) {
        SceneObject* b = world().find(std::string("/Canvas_Main/WeaponToggles/") + name);
        EXPECT_NE(b, nullptr) << name;
        return *b;
    }
    Rect placed(const SceneObject& o) {
        const Canvas* canvas = world().find("/Canvas_Main")->getComponent<Canvas>();
        // An object without a rectangle records a failure and yields an empty Rect, so the other
        // checks of the test still run.
        const Rect* r = canvas->rectOf(o);
        EXPECT_NE(r, nullptr) << o.name();
        return r ? *r : Rect{};
    }
    // The rig lets go of its parts at start, so the player is found by name.
    game::InputControl& controls() { return *world().find("FPS Player")->getComponent<game::InputControl>(); }

    // The process id keeps test processes running side by side from sharing one store. The path is
    // initialised before the constructor body, which already needs it.
    std::filesystem::path storeFile_ =
        std::filesystem::temp_directory_path() / ("zed-buttons-" + std::to_string(::getpid()) + ".db");
    std::unique_ptr<Runtime> runtime_;
};

bool overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: with a
    // ending at x 100 and b starting at 100, 100 < 100 is false.
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

// A touch control's square in pixels.
Rect square(const TouchControl& c, const Screen& screen) {
    // Both sides come from the screen height, while the centre is a fraction of width and height.
    // On 1280x720 a size of 0.1 gives 72 pixels, and a centre of 0.5, 0.5 puts the corner at 604,
    // 324.
    const float size = c.layout.size * static_cast<float>(screen.height);
    return {c.layout.center.x * static_cast<float>(screen.width) - size / 2,
            c.layout.center.y * static_cast<float>(screen.height) - size / 2, size, size};
}

TEST_F(WeaponButtons, StayClearOfTheFireAimAndMovementControls) {
    // Two 16:9 screens and a wider 20:9 one. Control centres move with the width but their size
    // follows the height, so the gaps differ between the shapes.
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        loadMission(w, h);
        const TouchControls& touch = runtime_->inputSystem().touchControls();
        for (const char* name : kButtons) {
            const Rect r = placed(button(name));
            EXPECT_GE(r.x, 0.0f);
            EXPECT_LE(r.right(), static_cast<float>(w));
            for (const char* control : {"Fire", "Zoom", "Reload", "Jump", "Move", "Grenade", "Pause", "Crouch", "Use"})
                EXPECT_FALSE(overlaps(r, square(*touch.find(control), world().screen()))) << name << " covers " << control;
            const Rect timer = placed(*world().find("/Canvas_Main/TxtTime"));
            EXPECT_FALSE(overlaps(r, timer)) << name;
        }
    }
}

TEST_F(WeaponButtons, AClickOrATapChoosesItsSlotAndOnlyThatOne) {
    loadMission(1280, 720);
    struct Case {
        const char* button;
        bool melee, primary, secondary;
        const char* logLine;
    };
    // Exactly one flag is true in each row, so a flag that stayed set from the previous row fails
    // the next one.
    const Case cases[] = {
        {"PrimaryWeapon", false, true, false, "Primary Weapon toggled True"},
        {"MeleeWeapon", true, false, false, "Melee Weapon toggled True"},
        {"SecondaryWeapon", false, false, true, "Secondary Weapon toggled True"},
    };
    // Goes up after each tap, so the three taps use the ids 1, 2 and 3 and none continues an
    // earlier touch.
    std::int64_t finger = 1;
    for (const bool byMouse : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.button) + (byMouse ? " by mouse" : " by finger"));
            // Created anew for each case: the finger pass expects the same lines as the mouse pass
            // and must not be satisfied by the earlier ones.
            LogCapture log;
            const Vec2 at = placed(button(c.button)).center();
            if (byMouse) {
                step({input::MouseButtonEvent{MouseButton::Left, true, at.x, at.y}});
                // Checked between press and release, because after the release fireHold would be
                // false even if the click had fired.
                EXPECT_FALSE(controls().fireHold) << "a click on a button is the button's, not a shot";
                step({input::MouseButtonEvent{MouseButton::Left, false, at.x, at.y}});
            } else {
                step({input::TouchEvent{finger, TouchPhase::Began, at.x, at.y}});
                step({input::TouchEvent{finger++, TouchPhase::Ended, at.x, at.y}});
            }
            // The select flags are read straight after the release frame; another step in between
            // could already have cleared them.
            EXPECT_EQ(controls().selectWeap1Press, c.melee);
            EXPECT_EQ(controls().selectWeap2Press, c.primary);
            EXPECT_EQ(controls().selectWeap3Press, c.secondary);
            EXPECT_TRUE(log.contains(c.logLine));
        }
    }
}

// A click on the view, away from every control, is still the fire button.
TEST_F(WeaponButtons, AClickOnTheViewFires) {
    loadMission(1280, 720);
    // Half-way across the 1280 pixels and 40 pixels off the middle of the 720. A control moved to
    // this spot would take the click and break the test.
    step({input::MouseButtonEvent{MouseButton::Left, true, 640, 400}});
    EXPECT_TRUE(controls().fireHold);
    step({input::MouseButtonEvent{MouseButton::Left, false, 640, 400}});
    EXPECT_FALSE(controls().fireHold);
}

TEST_F(WeaponButtons, EachButtonHoldsSixHiddenLogosForTheLogoSetter) {
    loadMission(1280, 720);
    auto* setters = world().find("/Canvas_Main/WeaponToggles")->getComponent<game::AutoWeaponToggleGUISetter>();
    ASSERT_NE(setters, nullptr);
    // Pairs each button name with the container the setter holds for it, so two containers wired
    // to each other's buttons are caught by the parent check.
    const std::pair<const char*, SceneObject*> containers[] = {{"MeleeWeapon", setters->MeleeWeaponLogos.get()},
                                                               {"PrimaryWeapon", setters->PrimaryWeaponLogos.get()},
                                                               {"SecondaryWeapon", setters->SecondaryWeaponLogos.get()}};
    for (const auto& [name, container] : containers) {
        SCOPED_TRACE(name);
        ASSERT_NE(container, nullptr);
        // Hiding the container's parent hides the whole button.
        EXPECT_EQ(container->parent(), &button(name));
        ASSERT_FALSE(container->children().empty());
        // The logos sit two levels down: the container's first child is the row, and the row's
        // children are the logos.
        const auto& logos = container->children().front()->children();
        ASSERT_EQ(logos.size(), 6u);
        // The position matters as well as the name, since the setter's choice of logo is tested by
        // index.
        for (std::size_t i = 0; i < logos.size(); ++i) EXPECT_EQ(logos[i]->name(), kLogos[i]);
    }
}

}  // namespace
