// With the player's sound setting off, no pick-up is heard: taken, refused, or an apple falling.
#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "game/state/player_pref.h"
#include "game/weapons/ammo_pickup.h"
#include "game/weapons/apple_fall.h"
#include "game/weapons/food_pickup.h"
#include "game/weapons/weapon_pickup.h"
#include "tests/weapons/pickups_fixture.h"

namespace weapontest {
namespace {

TEST_F(PickupScene, NoPickupIsHeardWithSoundOff) {
    loadAndSettle();
    game::PlayerPref::IsSoundOn = false;
    // Starting at 10 leaves room for the box's 30 rounds; the 40 below proves the box was taken,
    // so the silence does not come from a pick-up that did nothing.
    weapon("M9").ammo = 10;

    engine::SceneObject& box = placed("Ammo Box");
    // Kept before the pick-up, as the box may be gone once taken. The refused tin stays, so its
    // position can be read afterwards.
    const engine::Vec3 boxAt = box.transform().position();
    pickup<game::AmmoPickup>(box).PickUpItem();
    EXPECT_EQ(weapon("M9").ammo, 40) << "taken all the same";
    EXPECT_EQ(soundsAt(boxAt, "pickup_ammo"), 0);

    engine::SceneObject& tin = placed("Food Tin");
    pickup<game::FoodPickup>(tin).PickUpItem();  // hunger is not used: refused
    EXPECT_EQ(soundsAt(tin.transform().position(), "pickup_refused"), 0);

    engine::SceneObject& m4 = placed("M4 Pickup");
    const engine::Vec3 m4At = m4.transform().position();
    pickup<game::WeaponPickup>(m4).PickUpItem();
    EXPECT_TRUE(weapon("M4").haveWeapon);
    EXPECT_EQ(soundsAt(m4At, "pickup_weapon"), 0);

    engine::SceneObject& apple = placed("Apple 2");
    // Damage makes the apple drop, seen by gravity coming on. Its sound is looked for on its own
    // audio source, not among the pool's emitters.
    pickup<game::AppleFall>(apple).ApplyDamage(10);
    EXPECT_TRUE(apple.getComponent<engine::Rigidbody>()->useGravity);
    EXPECT_FALSE(apple.getComponent<engine::AudioSource>()->isPlaying());
}

}  // namespace
}  // namespace weapontest
