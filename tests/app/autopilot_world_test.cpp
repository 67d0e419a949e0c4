// The autopilot in the shipped mission scene: its pointer clicks reach the heads-up buttons as a
// mouse's do, and its hands on the rig turn the real view at a person's rate.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_range_level.h"
#include "app/autopilot/aiming.h"
#include "app/autopilot/autopilot.h"
#include "app/autopilot/screen_buttons.h"
#include "app/autopilot/world_view.h"
#include "app/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "game/missions/gp_manager.h"
#include "game/missions/modal_windows.h"
#include "game/state/player_pref.h"
#include "game/state/saved_keys.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "tests/support/scene_store_file.h"

namespace {

// Runs the autopilot against the real runtime and mission scene, where its output has to pass
// through the same input path as a player's. The fixture loads mission 1, switches its characters
// off and lets the weapons settle; each test calls load() first, because the weapon holder is null
// until then. After that a clicking finger or the whole pilot feeds the input before each step of
// the runtime, and the tests read the outcome from the scene: the drawn weapon, the camera's
// direction, the shots fired, the clicks counted.
constexpr double kFrame = 1.0 / 60.0;

class AutopilotScene : public ::testing::Test {
    testsupport::TestRangeLevel testRange;
protected:
    AutopilotScene() {
        // These values are static and outlive a fixture, so they are put back before each test;
        // otherwise one test's mission or timer would leak into the next.
        game::PlayerPref::resetToStartValues();
        game::GP_manager::timer = 0;
    }

    // Mission 1 without its zombies, past the first seconds in which weapons draw.
    void load() {
        // Difficulty and mission are set before the load so that the scene starts up with them.
        runtime.store().setString(game::keys::GameplayDifficulty, "Easy");
        game::PlayerPref::MissionNo = game::PlayerPref::LevelNo = 1;
        const auto errors = runtime.scenes().loadNow(2);
        ASSERT_TRUE(errors.empty()) << errors.front().text();
        // No characters: the level's waves and ambush, and the grenade pit's watchers.
        for (const char* group : {"Enemies", "Grenade Pit"})
            if (engine::SceneObject* characters = world().find(group)) characters->setActive(false);
        run(2.5);
        holder = world().findComponent<game::PlayerWeapons>();
        ASSERT_NE(holder, nullptr);
    }
    void run(double seconds) {
        // Adding a half rounds to the nearest frame; 2.5 s is 150 frames, and a quotient a hair
        // below that would otherwise be cut to 149.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) runtime.step(kFrame);
    }
    engine::World& world() { return runtime.world(); }
    std::string drawnName() const {
        // Needs holder, so it may be called only after load(). With no weapon in hand the name is
        // an empty string.
        const game::WeaponBehavior* w = holder->CurrentWeaponBehaviorComponent.get();
        return w ? w->object().name() : std::string();
    }

    // Declared before the runtime, which takes the file's path when it is built and is destroyed
    // before the file object.
    testsupport::SceneStoreFile storeFile{"zedline-autopilot"};
    Runtime runtime{RuntimeOptions{.contentRoot = ZED_CONTENT_DIR, .storeFile = storeFile.path}};
    // Points into the loaded scene and owns nothing.
    game::PlayerWeapons* holder = nullptr;
};

TEST_F(AutopilotScene, ClicksAHeadsUpSlotButtonAsAMouseDoes) {
    load();
    ASSERT_EQ(drawnName(), "M9");
    // The last argument limits the search to open windows, so buttons of the heads-up display do
    // not count.
    EXPECT_EQ(autopilot::findScreenButton(world(), "Next", autopilot::ButtonMatch::Exactly, true), std::nullopt)
        << "no completion window yet";
    const auto melee = autopilot::findScreenButton(world(), autopilot::slotButtonFor(world(), holder->meleeWeaponIdx));
    ASSERT_TRUE(melee) << "the melee slot's button is on screen";

    autopilot::ClickingFinger finger;
    finger.click(*melee);
    // A click is spread over frames: the finger adds its events for the frame, then the step
    // consumes them. The loop goes on until the finger has nothing left to send.
    while (finger.busy()) {
        finger.addEvents(runtime.input());
        runtime.step(kFrame);
    }
    // Gives the switch of weapons time to finish before the name is read.
    run(1.5);
    EXPECT_EQ(drawnName(), "Katana");

    // The completion window's button is found by its label, inside the open window.
    game::openModalWindow(world().find("Canvas_Main/Gamecompleted"));
    run(1.0);  // the window has moved in
    const auto next = autopilot::findScreenButton(world(), "next", autopilot::ButtonMatch::Exactly, true);
    ASSERT_TRUE(next);
    EXPECT_NEAR(next->x, 640 - 180, 2);
    EXPECT_EQ(autopilot::findScreenButton(world(), "Katana", autopilot::ButtonMatch::Exactly, true), std::nullopt)
        << "a slot button is no window's";
}

TEST_F(AutopilotScene, WithNothingToShootItLooksRoundAtAPersonsRateAndHoldsFire) {
    load();
    const engine::Camera* camera = engine::Camera::main(world());
    ASSERT_NE(camera, nullptr);
    autopilot::Autopilot pilot(world(), runtime.inputSystem().rig(), 1);
    const engine::Vec3 start = world().find("FPS Player")->transform().position();
    float previousYaw = autopilot::anglesOf(camera->transform().forward()).yaw;
    float fastest = 0, highestPitch = 0, turned = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // The pilot must act before the step, so that its input belongs to the frame about to run.
        pilot.beforeFrame(runtime.input());
        runtime.step(kFrame);
        const autopilot::ViewAngles view = autopilot::anglesOf(camera->transform().forward());
        // Goes through angleError so that crossing the wrap counts the short way: from 179 to -179
        // is 2 degrees, not 358.
        const float step = std::fabs(autopilot::angleError({previousYaw, 0}, view).yaw);
        fastest = std::max(fastest, step / static_cast<float>(kFrame));
        // Adds up movement in both directions, so looking left and then back right still counts as
        // looking around.
        turned += step;
        highestPitch = std::max(highestPitch, std::fabs(view.pitch));
        previousYaw = view.yaw;
    }
    const autopilot::TurnLimits limits;
    // The look units are degrees at the first-run setting: the real view keeps to the cap.
    EXPECT_LE(fastest, limits.maxDegreesPerSecond * 1.05f);
    EXPECT_GT(turned, 90) << "it looks around";
    EXPECT_LT(highestPitch, 5) << "the view stays level";
    int shots = 0;
    // Sums the shots of the weapons under the holder, not just of the one in hand.
    for (const auto* w : holder->object().getComponentsInChildren<game::WeaponBehavior>(true)) shots += w->shotsFired;
    EXPECT_EQ(shots, 0);
    const engine::Vec3 now = world().find("FPS Player")->transform().position();
    EXPECT_GT(std::hypot(now.x - start.x, now.z - start.z), 3) << "it walks off to an open spot";
}

// An intro's skip button as a level would put one on the heads-up canvas: a picture with a label.
engine::Button& addSkipButton(engine::World& world, int& clicks) {
    engine::SceneObject* canvas = world.find("Canvas_Main");
    engine::SceneObject& object = world.createObject("IntroControls", canvas);
    auto& rect = object.addComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.8f};
    rect.sizeDelta = {220, 60};
    object.addComponent<engine::UiImage>();
    auto& button = object.addComponent<engine::Button>();
    // The listener keeps a reference to the caller's counter, so the counter has to live as long
    // as the button can be clicked.
    button.onClick.addListener([&clicks](const engine::Value&) { ++clicks; });
    engine::SceneObject& label = world.createObject("Label", &object);
    label.addComponent<engine::RectTransform>().stretch();
    // The text sits on a child object, so a search by label has to look below the button itself.
    label.addComponent<engine::Text>().text = "Skip intro";
    return button;
}

TEST_F(AutopilotScene, PressesASkipButtonByItsLabelOnceItHasReadIt) {
    load();
    int clicks = 0;
    engine::Button& skip = addSkipButton(world(), clicks);
    skip.interactable = false;
    run(0.1);
    EXPECT_EQ(autopilot::findScreenButton(world(), "skip", autopilot::ButtonMatch::Containing), std::nullopt)
        << "switched off";
    skip.interactable = true;
    run(0.1);
    ASSERT_TRUE(autopilot::findScreenButton(world(), "skip", autopilot::ButtonMatch::Containing));
    // The label is "Skip intro": "skip" is found inside it regardless of case, but is not the
    // whole label.
    EXPECT_EQ(autopilot::findScreenButton(world(), "skip", autopilot::ButtonMatch::Exactly), std::nullopt);

    autopilot::Autopilot pilot(world(), runtime.inputSystem().rig(), 1);
    // Same frame count as run(), but with the pilot acting before each step.
    const auto play = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            pilot.beforeFrame(runtime.input());
            runtime.step(kFrame);
        }
    };
    play(0.5);
    EXPECT_EQ(clicks, 0) << "a person takes a moment to read it";
    // The two halves together pin the press between 0.5 and 1 s after the pilot starts, and the
    // exact count shows that it is not pressed twice.
    play(0.5);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(pilot.pressedNext());
}

}  // namespace
