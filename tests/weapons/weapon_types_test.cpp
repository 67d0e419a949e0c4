#include <gtest/gtest.h>

#include "engine/core/type_registry.h"
#include "game/weapons/register_weapons.h"

namespace {

// Every weapon type registers under its own name, once.
TEST(WeaponTypes, RegisterUnderTheirNames) {
    game::registerWeaponTypes();
    game::registerWeaponTypes();
    for (const char* name : {"PlayerWeapons", "AutoWeaponToggleGUISetter", "WeaponBehavior", "Ironsights", "WeaponPivot",
                             "GunSway", "AmmoText"})
        EXPECT_NE(engine::types().find(name), nullptr) << name;
}

}  // namespace
