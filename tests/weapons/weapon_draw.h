#pragma once
// Puts one weapon in the player's hands the way a finished switch leaves it (the others put
// away, the holder and the player pointing at it, the weapon drawn), and works its buttons.
#include <set>

#include "engine/core/world_system.h"
#include "tests/weapons/weapons_fixture.h"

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

class DrawnWeaponScene : public WeaponScene {
protected:
    DrawnWeaponScene() { world().addSystem(feeder); }
    ~DrawnWeaponScene() override { world().removeSystem(feeder); }

    void holdButton(const std::string& name) { feeder.held.insert(name); }
    void releaseButton(const std::string& name) { feeder.held.erase(name); }
    // Down for one frame, then up.
    void tap(const std::string& name) {
        holdButton(name);
        step();
        releaseButton(name);
    }

    game::WeaponBehavior& draw(const std::string& name) {
        game::WeaponBehavior& w = weapon(name);
        for (const auto& object : inventory->weaponOrder)
            if (object && object.get() != &w.object()) object->setActive(false);
        w.haveWeapon = true;
        w.object().setActive(true);
        inventory->CurrentWeaponBehaviorComponent = &w;
        inventory->currentWeapon = w.weaponNumber;
        player->WeaponBehaviorComponent = &w;
        w.InitializeWeapon();
        step();
        return w;
    }
    // Steps until the weapon's magazine count changes, for at most `seconds`; the time it did.
    double untilMagazineChanges(const game::WeaponBehavior& w, double seconds) {
        const int before = w.bulletsLeft;
        for (double t = 0; t < seconds; t += frame) {
            step();
            if (w.bulletsLeft != before) return now();
        }
        return -1;
    }

    ButtonFeeder feeder{rig()};
};

}  // namespace weapontest
