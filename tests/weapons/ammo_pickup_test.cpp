// The ammunition box on the real rig: it serves the weapon in hand up to its maximum, stays when
// that weapon is full or takes no rounds, is taken by looking at it, and a pooled copy goes back.
#include <string>

#include "engine/core/world.h"
#include "game/state/player_pref.h"
#include "game/weapons/ammo_pickup.h"
#include "game/weapons/player_weapons.h"
#include "tests/weapons/pickups_fixture.h"

namespace weapontest {
namespace {

namespace slot = game::weapon_slot;

struct AmmoCase {
    std::string name;
    int inHand;
    int ammoBefore;
    int ammoAfter;
    bool taken;
};

class AmmoBox : public PickupScene, public ::testing::WithParamInterface<AmmoCase> {};

TEST_P(AmmoBox, ServesOnlyTheWeaponInHand) {
    const AmmoCase& c = GetParam();
    loadAndSettle();
    // A carried gun short of rounds that the box must not feed.
    game::WeaponBehavior& shotgun = weapon("Shotgun");
    shotgun.haveWeapon = true;
    shotgun.ammo = 0;
    draw(c.inHand);
    game::WeaponBehavior& held = *inventory->weaponAt(c.inHand);
    held.ammo = c.ammoBefore;
    engine::SceneObject& box = placed("Ammo Box");
    const engine::Ref<engine::SceneObject> kept(&box);
    const engine::Vec3 at = box.transform().position();

    pickup<game::AmmoPickup>(box).PickUpItem();

    EXPECT_EQ(held.ammo, c.ammoAfter);
    EXPECT_EQ(shotgun.ammo, 0);
    EXPECT_EQ(!kept, c.taken);
    EXPECT_EQ(soundsAt(at, "pickup_ammo"), c.taken ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AmmoBox,
                         ::testing::Values(AmmoCase{"AddsItsThirtyRounds", slot::M9, 100, 130, true},
                                           AmmoCase{"StopsAtTheMaximum", slot::M9, 170, 180, true},
                                           AmmoCase{"StaysWhenTheGunInHandIsFull", slot::M9, 180, 180, false},
                                           AmmoCase{"StaysForABladeInHand", slot::KATANA, 0, 0, false},
                                           AmmoCase{"StaysForEmptyHands", slot::NULL_, 0, 0, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PickupScene, AnAmmoBoxIsTakenByLookingAtItWithinReach) {
    loadAndSettle();
    game::WeaponBehavior& m9 = weapon("M9");
    m9.ammo = 100;
    engine::SceneObject& box = fresh("props/pickups/ammo_box", {0.0f, 1.2f, 1.3f});
    const engine::Ref<engine::SceneObject> kept(&box);
    lookAt(box.transform().position());
    EXPECT_FALSE(kept);
    EXPECT_EQ(m9.ammo, 130);
}

// A stuck arrow carries a one-round pick-up that is a pooled copy: taking it gives the gun in hand
// its round and parks the copy under the pool instead of destroying it.
TEST_F(PickupScene, APooledAmmoPickupGoesBackToThePool) {
    loadAndSettle();
    game::WeaponBehavior& m9 = weapon("M9");
    m9.ammo = 100;
    engine::SceneObject& copy = fresh("props/pickups/ammo_box", {2, 1, 2});
    game::AmmoPickup& ammo = pickup<game::AmmoPickup>(copy);
    ammo.ammoToAdd = 1;
    ammo.objectPoolIndex = 12;
    game::KrelObjectPool* pool = game::KrelObjectPool::instance(world());
    ASSERT_NE(pool, nullptr);
    ASSERT_GT(pool->objRegistry.size(), 12u);
    pool->objRegistry[12].pooledObjs.emplace_back(&copy);
    const engine::Ref<engine::SceneObject> kept(&copy);

    ammo.PickUpItem();
    step();

    EXPECT_EQ(m9.ammo, 101);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_EQ(copy.parent(), &pool->object());
}

}  // namespace
}  // namespace weapontest
