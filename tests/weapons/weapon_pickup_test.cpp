// Weapon pick-ups on the real rig: a weapon not carried is given and drawn; a carried gun takes a
// magazine's worth; a rack stays and marks its weapon undroppable; a full inventory makes room;
// a character's drop removes itself after its wait, freeing the pooled copies stuck in it.
#include <string>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/enemies/enemy_calls.h"
#include "game/state/player_pref.h"
#include "game/weapons/ammo_pickup.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_calls.h"
#include "game/weapons/weapon_pickup.h"
#include "tests/weapons/pickups_fixture.h"

namespace weapontest {
namespace {

namespace slot = game::weapon_slot;

class WeaponPickups : public PickupScene {
protected:
    int copiesInWorld(std::string_view name) {
        int n = 0;
        for (engine::SceneObject* root : world().roots())
            if (root->name() == name && !root->isDead()) ++n;
        return n;
    }
    void take(engine::SceneObject& pickupObject) { pickup<game::WeaponPickup>(pickupObject).PickUpItem(); }
};

TEST_F(WeaponPickups, AWeaponNotCarriedIsGivenAndDrawn) {
    loadAndSettle();
    const int before = inventory->totalWeapons;
    engine::SceneObject& m4 = placed("M4 Pickup");
    const engine::Ref<engine::SceneObject> kept(&m4);
    const engine::Vec3 at = m4.transform().position();
    take(m4);
    EXPECT_FALSE(kept);
    EXPECT_EQ(soundsAt(at, "pickup_weapon"), 1);
    EXPECT_TRUE(weapon("M4").haveWeapon);
    EXPECT_FALSE(weapon("M4").dropWillDupe);
    EXPECT_EQ(inventory->totalWeapons, before + 1);
    run(1.0);
    EXPECT_EQ(drawnName(), "M4");
}

struct CarriedCase {
    std::string name;
    std::string drop;
    std::string weapon;
    int ammoBefore, ammoAfter;
    bool taken;
};

class CarriedWeapon : public WeaponPickups, public ::testing::WithParamInterface<CarriedCase> {};

TEST_P(CarriedWeapon, GivesAMagazineOfRoundsUpToTheMaximum) {
    const CarriedCase& c = GetParam();
    loadAndSettle();
    game::WeaponBehavior& carried = weapon(c.weapon);
    ASSERT_TRUE(carried.haveWeapon);
    carried.ammo = c.ammoBefore;
    engine::SceneObject& drop = fresh(c.drop, {1, 0.5f, 2});
    const engine::Ref<engine::SceneObject> kept(&drop);
    const engine::Vec3 at = drop.transform().position();
    take(drop);
    EXPECT_EQ(carried.ammo, c.ammoAfter);
    EXPECT_EQ(!kept, c.taken);
    EXPECT_EQ(soundsAt(at, "pickup_weapon"), c.taken ? 1 : 0);
    EXPECT_EQ(soundsAt(at, "pickup_refused"), c.taken ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CarriedWeapon,
    ::testing::Values(CarriedCase{"AddsFifteenToThePistol", "weapons/drops/m9_drop", "M9", 100, 115, true},
                      CarriedCase{"StopsAtTheMaximum", "weapons/drops/m9_drop", "M9", 175, 180, true},
                      CarriedCase{"StaysWhenTheGunIsFull", "weapons/drops/m9_drop", "M9", 180, 180, false},
                      CarriedCase{"StaysForACarriedBlade", "weapons/drops/katana_drop", "Katana", 0, 0, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(WeaponPickups, ARackStaysAndItsWeaponMayNotBeDropped) {
    loadAndSettle();
    engine::SceneObject& racked = placed("Rack Shotgun");
    const engine::Ref<engine::SceneObject> kept(&racked);
    take(racked);
    game::WeaponBehavior& shotgun = weapon("Shotgun");
    EXPECT_TRUE(kept);
    EXPECT_TRUE(shotgun.haveWeapon);
    EXPECT_TRUE(shotgun.dropWillDupe);
    run(1.0);
    EXPECT_EQ(drawnName(), "Shotgun");

    shotgun.ammo = 10;
    take(racked);
    EXPECT_TRUE(kept);
    EXPECT_EQ(shotgun.ammo, 10) << "a rack gives the weapon, never rounds";
    EXPECT_EQ(soundsAt(racked.transform().position(), "pickup_refused"), 1);
}

// The inventory is full when it counts its maximum. Mission 1 carries the M9 (in hand) and the
// katana; the knife is the backup, never droppable.
struct FullCase {
    std::string name;
    std::string take;  // what is picked up
    int inHand;
    bool knifeCarried;
    bool katanaDroppable;
    bool m9Carried;
    bool m9FromRack;     // the M9 came from a rack: dropping it would duplicate it
    int staleChoice;     // weaponToDrop left from an earlier pick-up
    int maxBelowCount;   // the maximum, this far below the count
    std::string leaves;  // the weapon that leaves the inventory; empty for none
    bool copyThrown;     // and its drop lands in the world
};

class FullInventory : public WeaponPickups, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullInventory, MakesRoomForTheNewWeapon) {
    const FullCase& c = GetParam();
    loadAndSettle();
    weapon("Knife").haveWeapon = c.knifeCarried;
    weapon("Katana").droppable = c.katanaDroppable;
    draw(c.inHand);
    weapon("M9").haveWeapon = c.m9Carried;
    weapon("M9").dropWillDupe = c.m9FromRack;
    inventory->UpdateTotalWeapons();
    inventory->maxWeapons = inventory->totalWeapons - c.maxBelowCount;
    engine::SceneObject& taken = placed(c.take);
    pickup<game::WeaponPickup>(taken).weaponToDrop = c.staleChoice;
    const std::string given = c.take == "M4 Pickup" ? "M4" : "Shotgun";

    take(taken);

    EXPECT_TRUE(weapon(given).haveWeapon);
    for (const char* name : {"M9", "Katana"})
        EXPECT_EQ(weapon(name).haveWeapon, name != c.leaves && (std::string(name) != "M9" || c.m9Carried)) << name;
    for (const char* name : {"M9", "Katana"})
        EXPECT_EQ(copiesInWorld(std::string(name) + " Drop"), c.copyThrown && name == c.leaves ? 1 : 0) << name;
    run(1.0);
    EXPECT_EQ(drawnName(), given);
}

INSTANTIATE_TEST_SUITE_P(Cases, FullInventory,
                         ::testing::Values(FullCase{"DropsTheGunInHand", "M4 Pickup", slot::M9, false, true, true,
                                                    false, 0, 0, "M9", true},
                                           FullCase{"ARackSwapsTheGunInHandWithoutACopy", "Rack Shotgun", slot::M9,
                                                    false, true, true, false, 0, 0, "M9", false},
                                           FullCase{"WithTheBackupInHandDropsTheFirstDroppableAfterIt", "M4 Pickup",
                                                    slot::KNIFE, true, true, true, false, 0, 0, "M9", true},
                                           FullCase{"OrTheFirstFromTheStart", "M4 Pickup", slot::KATANA, false, false,
                                                    true, false, 0, 0, "M9", true},
                                           FullCase{"PastFullCountsAsFull", "M4 Pickup", slot::M9, false, true, true,
                                                    false, 0, 1, "M9", true},
                                           FullCase{"NothingDroppableThrowsNoStaleChoice", "M4 Pickup", slot::KNIFE,
                                                    true, false, false, false, slot::M9, 0, "", false},
                                           FullCase{"ARackWeaponChosenToMakeRoomLeavesWithoutACopy", "M4 Pickup",
                                                    slot::KNIFE, true, false, true, true, 0, 0, "M9", false}),
                         [](const auto& info) { return info.param.name; });

// A character's dropped gun is told by name (the enemies sit above the weapons) to go after its wait.
TEST_F(WeaponPickups, ACharactersDropGoesAfterItsWaitAndFreesThePooledCopiesStuckInIt) {
    static_assert(game::enemy_calls::DestroyWeapon == game::weapon_calls::DestroyWeapon);
    loadAndSettle();
    engine::SceneObject& drop = fresh("weapons/drops/ak47_drop", {2, 0.3f, 3});
    const engine::Ref<engine::SceneObject> kept(&drop);
    game::KrelObjectPool* pool = game::KrelObjectPool::instance(world());
    ASSERT_NE(pool, nullptr);
    engine::SceneObject* stuck = pool->objRegistry[0].pooledObjs.back().get();
    ASSERT_NE(stuck, nullptr);
    const engine::Ref<engine::SceneObject> stuckKept(stuck);
    stuck->setParent(&drop);
    stuck->setActive(true);

    ASSERT_TRUE(engine::callOn(&drop, game::enemy_calls::DestroyWeapon, 5.0f));
    run(4.9);
    EXPECT_TRUE(kept);
    run(0.2);
    EXPECT_FALSE(kept);
    step();
    ASSERT_TRUE(stuckKept) << "the pool's copy outlives the pick-up";
    EXPECT_EQ(stuck->parent(), &pool->object());
    EXPECT_FALSE(stuck->activeSelf());
}

// Every pick-up of the test level lets the player walk through it, and none is drawn on the
// weapon camera's layer.
TEST_F(WeaponPickups, TheLevelsPickupsLetThePlayerThroughAndBelongToTheWorld) {
    loadAndSettle();
    const engine::PhysicsWorld* physics = engine::PhysicsWorld::of(world());
    ASSERT_TRUE(physics && walker->capsule);
    const engine::SceneObject* group = world().find("Pickups");
    ASSERT_NE(group, nullptr);
    int usable = 0;
    for (const engine::Collider* collider : group->getComponentsInChildren<engine::Collider>(true)) {
        if (!collider->object().compareTag("Usable")) continue;
        ++usable;
        EXPECT_TRUE(physics->isIgnoringCollision(*collider, *walker->capsule)) << collider->object().name();
    }
    EXPECT_GE(usable, 12);
    std::vector<const engine::SceneObject*> open{group};
    while (!open.empty()) {
        const engine::SceneObject* next = open.back();
        open.pop_back();
        EXPECT_NE(next->layer(), 8) << next->name();
        for (const engine::SceneObject* child : next->children()) open.push_back(child);
    }
}

}  // namespace
}  // namespace weapontest

namespace weapontest {
namespace {

// A number that names no weapon of the inventory (a broken template, a stale shared index) takes
// nothing and leaves the pick-up where it is.
TEST_F(WeaponPickups, ANumberThatNamesNoWeaponTakesNothing) {
    loadAndSettle();
    engine::SceneObject& drop = fresh("weapons/drops/m9_drop", {1, 0.5f, 2});
    game::WeaponPickup& given = pickup<game::WeaponPickup>(drop);
    given.weaponNumber = 42;
    given.weaponObj.reset();
    const engine::Ref<engine::SceneObject> dropKept(&drop);
    const int carried = inventory->totalWeapons;
    given.PickUpItem();
    EXPECT_TRUE(dropKept);
    EXPECT_EQ(inventory->totalWeapons, carried);

    engine::SceneObject& box = placed("Ammo Box");
    const engine::Ref<engine::SceneObject> boxKept(&box);
    game::PlayerPref::CurrentGunIndex = 42;
    pickup<game::AmmoPickup>(box).PickUpItem();
    EXPECT_TRUE(boxKept);
}

}  // namespace
}  // namespace weapontest
