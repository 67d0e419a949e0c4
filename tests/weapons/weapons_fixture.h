#pragma once
// The shipped mission scene as a run of the game loads it: the real player rig with its ten real
// weapons, the heads-up display, the gameplay manager and the test level. Input goes through the
// input rig's named buttons, as the keyboard, pad, touch controls and input scripts drive it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/test_range_level.h"
#include "app/runtime.h"
#include "tests/support/scene_store_file.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/world_system.h"
#include "engine/input/input_rig.h"
#include "engine/input/input_system.h"
#include "game/missions/gp_manager.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/smooth_mouse_look.h"
#include "game/state/mission_table.h"
#include "game/state/player_pref.h"
#include "game/state/saved_keys.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/missions/intro_skip.h"

namespace weapontest {

// Presses the rig's buttons after the input system has begun the frame, so their down edges
// reach this frame's readers (a press made between frames is forgotten as the next one begins).
class ButtonFeeder final : public engine::WorldSystem {
public:
    explicit ButtonFeeder(engine::InputRig& rig) : rig_(rig) {}
    std::set<std::string> held;

    void beginFrame(engine::World&) override {
        for (const std::string& name : held)
            if (!pressed_.count(name)) rig_.press(rig_.buttonId(name));
        for (const std::string& name : pressed_)
            if (!held.count(name)) rig_.release(rig_.buttonId(name));
        pressed_ = held;
        rig_.update(0.0f);
    }

private:
    engine::InputRig& rig_;
    std::set<std::string> pressed_;
};

class WeaponScene : public ::testing::Test {
    testsupport::TestRangeLevel testRange;
protected:
    static constexpr double frame = 1.0 / 60.0;
    static constexpr int missionScene = 2;
    static constexpr int darkMissionScene = 3;

    WeaponScene() {
        game::PlayerPref::resetToStartValues();
        game::GP_manager::timer = 0;
        world().addSystem(feeder);
    }
    ~WeaponScene() override { world().removeSystem(feeder); }

    // Loads mission `mission` (its weapons follow the mission number) and steps one frame.
    // Grenades in stock come from the saved "TotalGarnade", as the menu leaves it.
    void load(int mission = 1, bool dark = false, int grenades = 0) {
        auto& store = runtime.store();
        store.setString(game::keys::GameplayDifficulty, "Easy");
        for (const auto key : {game::keys::TotalUnlockLevels, game::keys::TotalUnlockLevelsMedium,
                               game::keys::TotalUnlockLevelsHard})
            store.setInt(key, 1);
        store.setInt(game::keys::TotalGarnade, grenades);
        game::PlayerPref::MissionNo = mission;
        // A mission past the campaign (its loadout is still the weapons' table) plays the first level.
        game::PlayerPref::LevelNo = mission <= game::missions::kMissionCount ? mission : 1;
        game::PlayerPref::IsDarkLevel = dark;
        const auto errors = runtime.scenes().loadNow(dark ? darkMissionScene : missionScene);
        ASSERT_TRUE(errors.empty()) << errors.front().text();
        game::skipIntro(world());
        // The level's own characters (the waves, the ambush, the grenade pit's watchers) stay out
        // of the way unless a test wants them.
        if (!levelEnemies)
            for (const char* group : {"Enemies", "Grenade Pit"})
                if (engine::SceneObject* characters = world().find(group)) characters->setActive(false);
        runtime.step(frame);
        inventory = world().findComponent<game::PlayerWeapons>(true);
        player = world().findComponent<game::krelplayer>(true);
        walker = world().findComponent<game::krelRigidBodyWalker>(true);
        sights = world().findComponent<game::Ironsights>(true);
        look = world().findComponent<game::SmoothMouseLook>(true);
        manager = world().findComponent<game::GP_manager>(true);
        ASSERT_TRUE(inventory && player && walker && sights && look && manager);
    }

    // Loads and plays past the first seconds of the level, in which weapons draw at once and
    // neither fire nor reload.
    void loadAndSettle(int mission = 1, bool dark = false, int grenades = 0) {
        load(mission, dark, grenades);
        run(2.5);
    }

    engine::World& world() { return runtime.world(); }
    bool levelEnemies = false;  // set before load() to keep the level's own characters
    float now() { return world().clock().time(); }

    void run(double seconds) {
        const auto frames = static_cast<long long>(seconds / frame + 0.5);
        for (long long i = 0; i < frames; ++i) runtime.step(frame);
    }
    void step() { runtime.step(frame); }

    // The input rig's named buttons ("Fire", "Reload", "Zoom", "Select Next Weapon" ...).
    engine::InputRig& rig() { return runtime.inputSystem().rig(); }
    void hold(std::string_view button) { feeder.held.insert(std::string(button)); }
    void release(std::string_view button) { feeder.held.erase(std::string(button)); }
    // Down for one frame, then up.
    void press(std::string_view button) {
        hold(button);
        step();
        release(button);
        step();
    }

    // The drawn weapon, and a weapon by its object name.
    game::WeaponBehavior* drawn() const { return inventory->CurrentWeaponBehaviorComponent.get(); }
    std::string drawnName() const { return drawn() ? drawn()->object().name() : std::string(); }
    // By the holder's table: the heads-up logos carry the same names.
    game::WeaponBehavior& weapon(const std::string& name) {
        game::WeaponBehavior* w = nullptr;
        for (const auto& entry : inventory->weaponOrder)
            if (entry && entry->name() == name) w = entry->getComponent<game::WeaponBehavior>();
        if (!w) ADD_FAILURE() << "no weapon " << name;
        static game::WeaponBehavior none;
        return w ? *w : none;
    }

    // Turns the view to look at a world point (yaw and pitch of the look component).
    void lookAt(engine::Vec3 point);

    testsupport::SceneStoreFile storeFile{"zedline-weapons"};
    engine::LogCapture log;
    Runtime runtime{RuntimeOptions{.contentRoot = ZED_CONTENT_DIR, .storeFile = storeFile.path}};
    ButtonFeeder feeder{runtime.inputSystem().rig()};

    game::PlayerWeapons* inventory = nullptr;
    game::krelplayer* player = nullptr;
    game::krelRigidBodyWalker* walker = nullptr;
    game::Ironsights* sights = nullptr;
    game::SmoothMouseLook* look = nullptr;
    game::GP_manager* manager = nullptr;
};

inline void WeaponScene::lookAt(engine::Vec3 point) {
    const engine::SceneObject* camera = runtime.world().find("Main Camera");
    ASSERT_NE(camera, nullptr);
    const engine::Vec3 d = point - camera->transform().position();
    const float yaw = std::atan2(d.x, d.z) * 57.29578f;
    const float pitch = std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * 57.29578f;
    look->rotationX = yaw;
    look->rotationY = pitch;
    // Let the look's smoothing arrive.
    run(0.5);
}

}  // namespace weapontest
