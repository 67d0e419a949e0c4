/*
 * Loads the mission scene into a real Runtime and moves it on in frames of 1/60 s, so a test can
 * ask what the intro shows at a chosen moment. load() sets the static mission number and builds
 * the scene, run() and runUntil() step it, and the small lookups search the world afresh at each
 * call, since parts of the intro go away as it plays. Load before using level(), inputHeld() or
 * mainFarClip(), which dereference what they find.
 */
#pragma once
// The shipped mission scene with its intro left to play, as a person sees it, on a stepped clock.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/test_range_level.h"
#include "app/runtime.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/missions/flythrough_camera_controller.h"
#include "game/missions/gp_manager.h"
#include "game/missions/level_zombie_info.h"
#include "game/missions/typewriter.h"
#include "game/player/input_control.h"
#include "game/state/player_pref.h"
#include "tests/support/scene_store_file.h"

namespace introtest {

class IntroScene : public ::testing::Test {
    testsupport::TestRangeLevel testRange;
protected:
    static constexpr double frame = 1.0 / 60.0;
    static constexpr int missionScene = 2;

    IntroScene() {
        game::PlayerPref::resetToStartValues();
        game::GP_manager::timer = 0;
    }

    void load(int mission = 1) {
        game::PlayerPref::MissionNo = game::PlayerPref::LevelNo = mission;
        const auto errors = runtime.scenes().loadNow(missionScene);
        ASSERT_TRUE(errors.empty()) << errors.front().text();
    }

    // Steps until the condition holds; the seconds it took, or -1 past the limit.
    double runUntil(const std::function<bool()>& done, double limit = 30.0) {
        // The condition is tested before a step, so one that already holds gives 0 and costs no
        // frame.
        for (double t = 0; t <= limit; t += frame) {
            if (done()) return t;
            runtime.step(frame);
        }
        return -1;
    }
    void run(double seconds) {
        // Half a frame of slack absorbs the rounding in the repeated sum: run(0.2) takes 12 steps,
        // not a stray 13th.
        for (double t = 0; t < seconds - frame / 2; t += frame) runtime.step(frame);
    }

    engine::SceneObject* find(const std::string& name) { return runtime.world().find(name); }
    std::string typed(const std::string& line) {
        engine::SceneObject* o = find(line);
        const engine::Text* text = o ? o->getComponent<engine::Text>() : nullptr;
        // Gone and empty are kept apart, as a line not yet typed reads as an empty string.
        return text ? text->text : std::string("<gone>");
    }
    game::Typewriter* line(const std::string& name) {
        engine::SceneObject* o = find(name);
        return o ? o->getComponent<game::Typewriter>() : nullptr;
    }
    game::LevelZombieInfo& level() { return *runtime.world().findComponent<game::LevelZombieInfo>(true); }
    game::FlythroughCameraController* flight() {
        return runtime.world().findComponent<game::FlythroughCameraController>(true);
    }
    bool flying() {
        engine::SceneObject* rig = find("FlyingCamera");
        return rig && rig->activeInHierarchy();
    }
    bool wavesOn() {
        engine::SceneObject* waves = find("Zombie Waves");
        return waves && waves->activeInHierarchy();
    }
    bool inputHeld() { return runtime.world().findComponent<game::InputControl>(true)->IsFlyCamActive; }
    float mainFarClip() { return find("Main Camera")->getComponent<engine::Camera>()->farClip; }

    testsupport::SceneStoreFile storeFile{"zedline-intro"};
    engine::LogCapture log;
    // Stands after storeFile because its options read storeFile.path, and members are built in the
    // order they are declared.
    Runtime runtime{RuntimeOptions{.contentRoot = ZED_CONTENT_DIR, .storeFile = storeFile.path}};
};

}  // namespace introtest
