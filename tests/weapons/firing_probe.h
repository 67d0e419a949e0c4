#pragma once
// Drives one weapon's fire input on the real rig, frame by frame, with the weapon's own frame hook
// switched off: the references its creation finds are wired here, and the holder is kept on the
// view as the inventory keeps it, so a test sees the firing code and nothing else.
#include <memory>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_colliders.h"
#include "game/player/camera_control.h"
#include "game/weapons/weapon_hit.h"
#include "tests/weapons/weapons_fixture.h"

namespace game {

struct WeaponFiringProbe {
    static void fireModeButton(WeaponBehavior& w) { w.updateFireModeButton(); }
    static void fireInput(WeaponBehavior& w) { w.updateFireInput(); }
};

}  // namespace game

namespace weapontest {

// A receiver of one row of the weapon's table that counts what reached it.
class CountingReceiver : public engine::Component, public game::WeaponHitReceiver {
public:
    game::HitRow row = game::HitRow::ShootingTarget;
    int hits = 0;
    float damage = 0;
    engine::Vec3 lastDir;
    game::HitRow hitRow() const override { return row; }
    void receiveWeaponHit(const game::WeaponHit& hit) override {
        ++hits;
        damage += hit.damage;
        lastDir = hit.attackDir;
    }
    static void describe(engine::TypeBuilder<CountingReceiver>&) {}
    static void registerOnce() {
        static const bool registered = (engine::registerType<CountingReceiver>("CountingReceiver"), true);
        (void)registered;
    }
};

class FiringScene : public WeaponScene {
protected:
    // Draws `name` for firing: active, ready long since, its references wired.
    game::WeaponBehavior& arm(const std::string& name) {
        game::WeaponBehavior& w = weapon(name);
        // No other weapon fires on the same button, and no switch takes this one away.
        for (game::WeaponBehavior* other : world().findComponents<game::WeaponBehavior>(true)) other->setEnabled(false);
        inventory->setEnabled(false);
        w.object().setActive(true);
        engine::SceneObject* holder = world().find("Weapons");
        engine::SceneObject* camera = world().find("Main Camera");
        const auto sources = holder->getComponents<engine::AudioSource>();
        w.playerObj.reset(&player->object());
        w.weaponObj.reset(holder);
        w.FPSPlayerComponent.reset(player);
        w.FPSWalkerComponent.reset(walker);
        w.InputComponent.reset(world().findComponent<game::InputControl>(true));
        w.MouseLookComponent.reset(look);
        w.CameraControlComponent.reset(world().findComponent<game::CameraControl>(true));
        w.IronsightsComponent.reset(sights);
        w.PlayerWeaponsComponent.reset(inventory);
        w.mainCamTransform.reset(camera);
        w.AnimationComponent.reset(w.object().getComponent<engine::ClipPlayer>());
        if (engine::SceneObject* mesh = w.weaponMesh.get())
            w.WeaponAnimationComponent.reset(mesh->getComponent<engine::ClipPlayer>());
        w.capsule = walker->capsule;
        w.firefx.reset(sources.at(0));
        w.otherfx.reset(sources.at(1));
        w.autoFireAsource1.reset(sources.at(0));
        w.autoFireAsource2.reset(sources.at(2));
        w.liquidMask = w.bulletMask & ~engine::layerBit(18);
        w.firingPauseMinimumTime = w.fireRate;
        w.startTime = w.recoveryTime = -100;
        w.shootStartTime = -16;
        armed = &w;
        return w;
    }

    // One frame: the fire-mode button and the fire input after the frame's input, with the holder
    // on the view.
    void frameOfFire() {
        step();
        engine::SceneObject* camera = world().find("Main Camera");
        world().find("Weapons")->transform().setPositionAndRotation(camera->transform().position(),
                                                                   camera->transform().rotation());
        armed->weaponLookDirection = camera->transform().forward();
        game::WeaponFiringProbe::fireModeButton(*armed);
        game::WeaponFiringProbe::fireInput(*armed);
    }
    void fireFor(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += frame) frameOfFire();
    }
    void clickFire() {
        hold("Fire");
        frameOfFire();
        release("Fire");
        frameOfFire();
    }

    engine::Vec3 cameraPos() { return world().find("Main Camera")->transform().position(); }
    engine::Vec3 cameraForward() { return world().find("Main Camera")->transform().forward(); }

    // A box on `layer` `distance` ahead of the camera, with a counting receiver of `row`.
    CountingReceiver& target(float distance, int layer, game::HitRow row, engine::Vec3 size = {2, 2, 0.2f}) {
        engine::SceneObject& box = world().createObject("Test Target");
        box.setLayer(layer);
        box.transform().setPositionAndRotation(cameraPos() + cameraForward() * distance,
                                               engine::Quat::lookRotation(cameraForward()));
        box.addComponent<engine::BoxCollider>().size = size;
        CountingReceiver::registerOnce();
        CountingReceiver& r = box.addComponent<CountingReceiver>();
        r.row = row;
        if (auto* physics = engine::PhysicsWorld::of(world())) physics->syncTransforms();
        return r;
    }

    game::WeaponBehavior* armed = nullptr;
};

}  // namespace weapontest
