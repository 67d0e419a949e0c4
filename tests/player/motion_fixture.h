#pragma once
// A small physics level with the player rig built in code: a floor, the player body with its
// walker, input mapping and vitals, the camera rig with the look, and the main camera.
#include <gtest/gtest.h>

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

namespace motiontest {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kWorldLayer = 0;
inline constexpr int kPlayerLayer = 11;

class MotionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::registerPhysicsTypes();
        engine::registerRenderTypes();
        game::registerPlayerTypes();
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

    // The rig, with the body's feet at `feet`.
    void spawnPlayer(engine::Vec3 feet = {0, 0, 0}) {
        rigObj = &world.createObject("FPS Camera");
        look = &rigObj->addComponent<game::SmoothMouseLook>();
        engine::SceneObject& cam = world.createObject("Main Camera", rigObj);
        cam.setTag("MainCamera");
        cam.addComponent<engine::Camera>();
        camera = &cam.addComponent<game::CameraControl>();

        playerObj = &world.createObject("FPS Player");
        playerObj->setLayer(kPlayerLayer);
        playerObj->setTag("Player");
        playerObj->transform().setPosition(feet + engine::Vec3{0, 1, 0});
        body = &playerObj->addComponent<engine::Rigidbody>();
        body->mass = 1.0f;
        capsule = &playerObj->addComponent<engine::CapsuleCollider>();
        capsule->radius = 0.5f;
        capsule->height = 2.0f;
        vitals = &playerObj->addComponent<game::krelplayer>();
        controls = &playerObj->addComponent<game::InputControl>();
        // Most tests set the mapping's flags themselves; the walking test reads the rig through it.
        controls->setEnabled(false);
        walker = &playerObj->addComponent<game::krelRigidBodyWalker>();
        walker->CameraObj = rigObj;
        walker->clipMask = engine::layerBit(kWorldLayer);
        camera->playerObj = playerObj;
        camera->clipMask = engine::layerBit(kWorldLayer);
    }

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

    engine::SettingsStore store = engine::SettingsStore::inMemory();
    engine::UseSettingsStore useStore{store};
    engine::World world;
    engine::PhysicsWorld physics{world};
    engine::InputFrame frame;
    engine::InputSystem input{world, frame, game::playerInputBindings()};

    engine::SceneObject* rigObj = nullptr;
    engine::SceneObject* playerObj = nullptr;
    game::SmoothMouseLook* look = nullptr;
    game::CameraControl* camera = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::CapsuleCollider* capsule = nullptr;
    game::InputControl* controls = nullptr;
    game::krelplayer* vitals = nullptr;
    game::krelRigidBodyWalker* walker = nullptr;
};

}  // namespace motiontest
