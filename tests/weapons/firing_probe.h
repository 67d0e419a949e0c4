#pragma once
// One weapon drawn on the real rig and ready long since, fired through its own frame: the
// weapon's creation finds its references and its frame order runs the fire input.
#include <memory>

#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/core/type_registry.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_colliders.h"
#include "game/player/camera_control.h"
#include "game/weapons/weapon_hit.h"
#include "tests/weapons/weapon_draw.h"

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

class FiringScene : public DrawnWeaponScene {
protected:
    // Draws `name` for firing: drawn as a finished switch leaves it, and ready long since.
    game::WeaponBehavior& arm(const std::string& name) {
        game::WeaponBehavior& w = draw(name);
        w.startTime = w.recoveryTime = -100;
        w.shootStartTime = -16;
        armed = &w;
        return w;
    }

    void frameOfFire() { step(); }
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
