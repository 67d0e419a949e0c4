#include "engine/ui/text.h"
#include "game/player/ammo_text.h"
#include "tests/weapons/weapons_fixture.h"

namespace weapontest {
namespace {

using WeaponRig = WeaponScene;

// The holder carries the ten weapons in slot order under the names the saved statistics use,
// every one on the player's own layer so no shot of the player's can hit them.
TEST_F(WeaponRig, TenWeaponsInSlotOrder) {
    load(1);
    const char* names[] = {"Hands", "Knife", "M9", "MP5", "Sniper", "AK47", "M4", "Shotgun", "Grenade", "Katana"};
    ASSERT_EQ(inventory->weaponOrder.size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const engine::SceneObject* object = inventory->weaponOrder[i].get();
        ASSERT_NE(object, nullptr) << i;
        EXPECT_EQ(object->name(), names[i]);
        EXPECT_EQ(object->layer(), 8) << names[i];
        EXPECT_NE(object->getComponent<game::WeaponBehavior>(), nullptr) << names[i];
    }
    ASSERT_EQ(inventory->grenadeOrder.size(), 1u);
    EXPECT_EQ(inventory->grenadeOrder[0].get(), inventory->weaponOrder[8].get());
}

}  // namespace
}  // namespace weapontest

namespace weapontest {
namespace {

// The ammunition counter hides while the katana is drawn, and only the counter: the heads-up
// display, its weapon buttons with it, stays, so the player can switch back.
TEST_F(WeaponRig, TheKatanaHidesTheAmmunitionCounterAlone) {
    loadAndSettle(1);
    inventory->startSelectWeapon(game::weapon_slot::KATANA, false, false);
    run(1.0);
    ASSERT_EQ(drawnName(), "Katana");
    EXPECT_TRUE(world().find("/Canvas_Main")->activeInHierarchy());
    EXPECT_TRUE(world().find("/Canvas_Main/WeaponToggles/PrimaryWeapon")->activeInHierarchy());
    EXPECT_FALSE(world().find("/Canvas_Main/AmmoCounter")->activeInHierarchy());
    inventory->startSelectWeapon(game::weapon_slot::M9, false, false);
    run(1.0);
    ASSERT_EQ(drawnName(), "M9");
    EXPECT_TRUE(world().find("/Canvas_Main/AmmoCounter")->activeInHierarchy());
}

}  // namespace
}  // namespace weapontest

namespace weapontest {
namespace {

// One ammunition counter shows: the manager's. The player's own text is kept current but, with
// the rig's showAmmo off, not drawn, so the heads-up never shows the count twice.
TEST_F(WeaponRig, OneAmmunitionCounterShows) {
    loadAndSettle(1);
    const engine::SceneObject* gui = inventory->ammoGuiObjInstance.get();
    ASSERT_NE(gui, nullptr);
    for (const game::AmmoText* text : gui->getComponentsInChildren<game::AmmoText>(true)) {
        ASSERT_NE(text->guiTextComponent.get(), nullptr);
        EXPECT_FALSE(text->guiTextComponent->enabled()) << text->object().name();
        EXPECT_EQ(text->ammoGui2, 90);
    }
    const auto* counter = world().find("/Canvas_Main/AmmoCounter/TxtAmmo")->getComponent<engine::Text>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text, "15/90");
}

}  // namespace
}  // namespace weapontest
