#pragma once
// A practice target of the test level: a standing board that counts the hits and damage it
// takes, flashes at each hit, and once its hit points are used up tips over away from the
// shooter and stays down.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/color.h"
#include "game/weapons/weapon_hit.h"

namespace game {

class ShootingTarget : public engine::Component, public WeaponHitReceiver {
public:
    float hitPoints = 100;      // damage it takes before it falls
    float fallSpeed = 1.5f;     // m/s given to its top, away from the shot, when it falls
    float flashTime = 0.12f;    // seconds a hit shows
    engine::Color hitColor{1, 1, 1, 1};
    engine::Color downColor{0.35f, 0.3f, 0.28f, 1};

    // What it has taken so far.
    int hits = 0;
    float damageTaken = 0;
    bool knockedDown = false;

    HitRow hitRow() const override { return HitRow::ShootingTarget; }
    void receiveWeaponHit(const WeaponHit& hit) override;

    void onStart() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<ShootingTarget>& type);

private:
    void fallOver(engine::Vec3 shotDir);
    void showColor(engine::Color color);

    engine::Color standingColor_;
    double flashEndTime_ = -1;
};

}  // namespace game
