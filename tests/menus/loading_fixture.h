#pragma once
// A run of the game on its shipped scenes and templates, stepped frame by frame, with a store in
// a file of its own.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_range_level.h"
#include "app/runtime.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/menus/loading.h"
#include "game/missions/gp_manager.h"
#include "game/state/player_pref.h"
#include "tests/support/scene_store_file.h"
#include "game/missions/intro_skip.h"

namespace menustest {

inline constexpr int kMenuScene = 1;
inline constexpr int kMissionScene = 2;

class ShippedRun : public ::testing::Test {
    testsupport::TestRangeLevel testRange;
protected:
    static constexpr double frame = 1.0 / 60.0;

    ShippedRun() {
        game::PlayerPref::resetToStartValues();
        game::GP_manager::timer = 0;
    }

    void loadScene(int index) {
        const auto errors = runtime.scenes().loadNow(index);
        ASSERT_TRUE(errors.empty()) << errors.front().text();
        game::skipIntro(runtime.world());
        firstLoader = find("/Loading");
        runtime.step(frame);
    }

    void run(double seconds) {
        const auto frames = static_cast<long long>(seconds / frame + 0.5);
        for (long long i = 0; i < frames; ++i) runtime.step(frame);
    }
    // Frames until the scene loaded last is replaced (its loader goes with it), at most
    // `seconds`; false when it stays.
    bool runUntilSceneChanges(double seconds) {
        const auto frames = static_cast<long long>(seconds / frame + 0.5);
        for (long long i = 0; i < frames && firstLoader; ++i) runtime.step(frame);
        return !firstLoader;
    }

    game::Loading* loader() { return runtime.world().findComponent<game::Loading>(true); }
    engine::SceneObject* find(const std::string& path) { return runtime.world().find(path); }
    bool shown(const std::string& path) {
        engine::SceneObject* object = find(path);
        return object && object->activeInHierarchy();
    }
    std::string scene() { return runtime.scenes().activeSceneName(); }

    engine::Ref<engine::SceneObject> firstLoader;  // the loader of the scene loaded last
    testsupport::SceneStoreFile storeFile{"zedline-loading"};
    engine::LogCapture log;
    Runtime runtime{RuntimeOptions{.contentRoot = ZED_CONTENT_DIR, .storeFile = storeFile.path}};
};

}  // namespace menustest
