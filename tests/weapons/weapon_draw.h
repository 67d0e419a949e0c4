#pragma once
// Puts one weapon in the player's hands the way a finished switch leaves it (the others put
// away, the holder and the player pointing at it, the weapon drawn), and works its buttons.
#include "tests/weapons/weapons_fixture.h"

namespace weapontest {

class DrawnWeaponScene : public WeaponScene {
protected:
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
};

}  // namespace weapontest
