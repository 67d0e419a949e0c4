#pragma once
// The shipped mission scene, loaded as a run of the game loads it, with the real player rig,
// heads-up display and level, and a store in a file of its own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/test_range_level.h"
#include "app/runtime.h"
#include "tests/support/scene_store_file.h"
#include "engine/core/call_name.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/missions/gp_manager.h"
#include "game/player/player_calls.h"
#include "game/state/player_pref.h"
#include "game/state/saved_keys.h"
#include "game/missions/intro_skip.h"

namespace missiontest {

class MissionScene : public ::testing::Test {
    testsupport::TestRangeLevel testRange;
protected:
    static constexpr double frame = 1.0 / 60.0;
    static constexpr int missionScene = 2;

    MissionScene() {
        game::PlayerPref::resetToStartValues();
        game::GP_manager::timer = 0;
    }

    // Mission 1 on a difficulty, from a store as the menu leaves it ("" leaves the key missing).
    game::GP_manager& load(const std::string& difficulty, int sceneIndex = missionScene) {
        auto& store = runtime.store();
        if (!difficulty.empty()) store.setString(game::keys::GameplayDifficulty, difficulty);
        for (const auto key : {game::keys::TotalUnlockLevels, game::keys::TotalUnlockLevelsMedium,
                               game::keys::TotalUnlockLevelsHard})
            store.setInt(key, 1);
        if (!store.hasKey(game::keys::Music)) store.setInt(game::keys::Music, 1);
        game::PlayerPref::MissionNo = game::PlayerPref::LevelNo = 1;
        const auto errors = runtime.scenes().loadNow(sceneIndex);
        EXPECT_TRUE(errors.empty()) << errors.front().text();
        game::skipIntro(runtime.world());
        // These tests deal the kills themselves; the level's own zombies stay away.
        if (engine::SceneObject* enemies = runtime.world().find("Enemies")) enemies->setActive(false);
        runtime.step(frame);
        manager = runtime.world().findComponent<game::GP_manager>(true);
        EXPECT_NE(manager, nullptr);
        return *manager;
    }

    void run(double seconds) {
        const auto frames = static_cast<long long>(seconds / frame + 0.5);
        for (long long i = 0; i < frames; ++i) runtime.step(frame);
    }

    engine::SceneObject& find(const std::string& name) {
        engine::SceneObject* object = runtime.world().find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }

    // As an enemy's death reports it: the shared count first, then the manager.
    void kill() {
        ++game::PlayerPref::KillEnemy;
        manager->KillEnemy();
    }
    // A blow no difficulty survives.
    void die() { engine::callOn(&find("FPS Player"), game::player_calls::ApplyDamage, 1000.0f); }

    void pressKey(engine::Key key) { runtime.input().events.push_back(engine::input::KeyEvent{key, true}); }
    void releaseKey(engine::Key key) { runtime.input().events.push_back(engine::input::KeyEvent{key, false}); }
    // A tap of a key: down for one frame, up the next.
    void tap(engine::Key key) {
        pressKey(key);
        runtime.step(frame);
        releaseKey(key);
        runtime.step(frame);
    }

    bool windowOpen(const std::string& name) { return find(name).activeInHierarchy(); }
    float timeScale() { return runtime.world().clock().timeScale(); }

    testsupport::SceneStoreFile storeFile{"zedline-mission"};
    engine::LogCapture log;
    Runtime runtime{RuntimeOptions{.contentRoot = ZED_CONTENT_DIR, .storeFile = storeFile.path}};
    game::GP_manager* manager = nullptr;
};

}  // namespace missiontest
