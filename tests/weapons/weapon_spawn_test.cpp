// The test level's weapon spawn: its first weapon at once, the next one its spawn time after the
// last was taken, on the stepped clock.
#include "engine/core/world.h"
#include "game/weapons/weapon_pickup.h"
#include "game/weapons/weapon_spawn.h"
#include "tests/weapons/pickups_fixture.h"

namespace weapontest {
namespace {

TEST_F(PickupScene, AWeaponSpawnShowsItsWeaponAtOnceAndAnotherThirtySecondsAfterItIsTaken) {
    load();
    game::WeaponSpawn& spawn = pickup<game::WeaponSpawn>(placed("Weapon Spawn"));
    ASSERT_FLOAT_EQ(spawn.spawnTime, 30.0f);
    engine::SceneObject* first = spawn.gunInstance.get();
    ASSERT_NE(first, nullptr) << "made in the first frame";
    EXPECT_EQ(first->name(), "AK47 Pickup");
    EXPECT_LT((first->transform().position() - spawn.transform().position()).magnitude(), 0.05f);

    run(5);
    EXPECT_EQ(spawn.gunInstance.get(), first) << "one copy at a time";
    const float restsAt = first->transform().position().y;
    EXPECT_TRUE(restsAt > 0.05f && restsAt < 0.3f) << "on its pad, at " << restsAt;
    pickup<game::WeaponPickup>(*first).PickUpItem();
    EXPECT_TRUE(weapon("AK47").haveWeapon);
    run(29.9);
    EXPECT_FALSE(spawn.gunInstance);
    run(0.2);
    ASSERT_TRUE(spawn.gunInstance);
    EXPECT_EQ(spawn.gunInstance->name(), "AK47 Pickup");
}

}  // namespace
}  // namespace weapontest
