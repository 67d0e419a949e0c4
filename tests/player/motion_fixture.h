#pragma once
// A small physics level and the game's own player rig, loaded from its template with its real
// capsule, mass and heights: the player body with its walker, input mapping and vitals, the camera
// rig with the look and the bobs, and the main camera. Tests may load the real test level too.
#include "game/state/sound_table.h"
#include <gtest/gtest.h>

#include "engine/anim/register_anim.h"
#include "engine/audio/register_audio.h"
#include "engine/content/content_library.h"
#include "engine/content/scene_manager.h"
#include "game/player/vertical_bob.h"

#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"
#include "engine/platform/input_frame.h"
#include "engine/render/camera.h"
#include "engine/render/register_render.h"
#include "engine/store/settings.h"
#include "engine/store/settings_store.h"
#include "game/player/camera_control.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/player_bindings.h"
#include "game/player/register_player.h"
#include "game/player/smooth_mouse_look.h"
#include "game/state/player_pref.h"
#include "game/weapons/register_weapons.h"

namespace motiontest {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kWorldLayer = 0;
inline constexpr int kPlayerLayer = 11;

class MotionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        engine::registerAudioTypes();
        engine::registerAnimationTypes();
        engine::addSoundRecipes(game::sounds::table());
        game::registerWeaponTypes();  // the rig carries the weapon holder; this registers the player too
        game::PlayerPref::resetToStartValues();
        game::PlayerPref::Health = 300;
        game::PlayerPref::MaxHealth = 300;
        game::PlayerPref::CurrentGunIndex = 0;
        box("Floor", {0, -0.5f, 0}, {200, 1, 200});
    }

    // A static box of world geometry.
    engine::SceneObject& box(const std::string& name, engine::Vec3 centre, engine::Vec3 size) {
        engine::SceneObject& o = world.createObject(name);
        o.setLayer(kWorldLayer);
        o.transform().setPosition(centre);
        o.addComponent<engine::BoxCollider>().size = size;
        return o;
    }

    // The rig from its template, with the body's feet at `feet`.
    void spawnPlayer(engine::Vec3 feet = {0, 0, 0}) {
        ASSERT_NE(engine::instantiateTemplate(world, library, "player/fps_player"), nullptr);
        playerObj = world.find("FPS Player");
        rigObj = world.find("FPS Camera");
        ASSERT_TRUE(playerObj && rigObj);
        look = rigObj->getComponent<game::SmoothMouseLook>();
        bob = rigObj->getComponent<game::VerticalBob>();
        camera = world.find("Main Camera")->getComponent<game::CameraControl>();
        body = playerObj->getComponent<engine::Rigidbody>();
        capsule = playerObj->getComponent<engine::CapsuleCollider>();
        vitals = playerObj->getComponent<game::krelplayer>();
        controls = playerObj->getComponent<game::InputControl>();
        walker = playerObj->getComponent<game::krelRigidBodyWalker>();
        ASSERT_TRUE(look && camera && body && capsule && vitals && controls && walker);
        // Most tests set the mapping's flags themselves; the walking tests read the rig through it.
        controls->setEnabled(false);
        const engine::Vec3 centre = feet + engine::Vec3{0, capsule->height * 0.5f, 0};
        playerObj->transform().setPosition(centre);
        body->setPosition(centre);
        rigObj->transform().setPosition(centre);
    }

    // The game's test level: stairs, ramps and the crouch and crawl tunnels.
    void loadTestLevel() { ASSERT_NE(engine::instantiateTemplate(world, library, "levels/test_level"), nullptr); }

    // The main camera's height above the floor at `floor`.
    float eyeAbove(float floor = 0.0f) const { return world.find("Main Camera")->transform().position().y - floor; }
    float feet() const { return capsule->bounds().min().y; }

    void run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) world.step(kFrame);
    }
    // One frame with a press flag up, then it falls again, as the input mapping does.
    void press(bool game::InputControl::*flag) {
        controls->*flag = true;
        world.step(kFrame);
        controls->*flag = false;
    }
    // A held button tapped: down for a few frames (so fixed steps see it too), then released.
    void tap(bool game::InputControl::*hold) {
        controls->*hold = true;
        run(0.1);
        controls->*hold = false;
        run(0.1);
    }
    engine::Vec3 position() const { return playerObj->transform().position(); }

    engine::ContentLibrary library{ZED_CONTENT_DIR};
    engine::SettingsStore store = engine::SettingsStore::inMemory();
    engine::UseSettingsStore useStore{store};
    engine::World world;
    engine::PhysicsWorld physics{world};
    engine::InputFrame frame;
    engine::InputSystem input{world, frame, game::playerInputBindings()};

    engine::SceneObject* rigObj = nullptr;
    engine::SceneObject* playerObj = nullptr;
    game::SmoothMouseLook* look = nullptr;
    game::VerticalBob* bob = nullptr;
    game::CameraControl* camera = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    game::InputControl* controls = nullptr;
    game::krelplayer* vitals = nullptr;
    game::krelRigidBodyWalker* walker = nullptr;
};

}  // namespace motiontest
