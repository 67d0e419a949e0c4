// Apples hang without gravity until the first shot, blast or bump, then fall with a rustle once.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/rigidbody.h"
#include "game/weapons/apple_fall.h"
#include "game/weapons/weapon_hit.h"
#include "tests/weapons/pickups_fixture.h"

namespace weapontest {
namespace {

// Both accessors dereference the component lookup directly, so a test may pass only an apple that
// carries a Rigidbody and an AudioSource.
class Apples : public PickupScene {
protected:
    static engine::Rigidbody& body(engine::SceneObject& apple) { return *apple.getComponent<engine::Rigidbody>(); }
    static engine::AudioSource& voice(engine::SceneObject& apple) { return *apple.getComponent<engine::AudioSource>(); }
    // What a weapon, arrow or blast delivers: the hit through its row of the dispatch table.
    static void hit(engine::SceneObject& apple) {
        game::WeaponHit shot;
        shot.damage = 20;
        // The shot goes only to a receiver whose row is AppleFall. An apple without one gets no
        // hit, and the gravity check after the call then fails.
        for (game::WeaponHitReceiver* receiver : apple.getComponents<game::WeaponHitReceiver>())
            if (receiver->hitRow() == game::HitRow::AppleFall) receiver->receiveWeaponHit(shot);
    }
};

TEST_F(Apples, HangUntilHitThenFallWithOneRustle) {
    loadAndSettle();
    engine::SceneObject& apple = placed("Apple 1");
    const engine::Vec3 hanging = apple.transform().position();
    run(2);
    EXPECT_LT((apple.transform().position() - hanging).magnitude(), 1e-3f);
    EXPECT_FALSE(voice(apple).isPlaying());

    // No frame runs between the hit and the checks below, so gravity and sound must both be
    // switched on within the receiver's call.
    hit(apple);
    EXPECT_TRUE(body(apple).useGravity);
    EXPECT_TRUE(voice(apple).isPlaying());
    EXPECT_GE(voice(apple).pitch, 0.75f);
    EXPECT_LE(voice(apple).pitch, 1.0f);
    // This wait must outlast the fall and the rustle, because a silent source is what lets the
    // second hit show a replay.
    run(1.5);
    EXPECT_LT(apple.transform().position().y, 0.2f) << "on the ground";
    EXPECT_FALSE(voice(apple).isPlaying());

    hit(apple);
    EXPECT_FALSE(voice(apple).isPlaying()) << "later hits do nothing";
}

TEST_F(Apples, FallWhenThePlayerShootsOne) {
    loadAndSettle();
    engine::SceneObject& apple = fresh("props/pickups/apple", {0.0f, 1.6f, 4.0f});
    lookAt(apple.transform().position());
    hold("Fire");
    run(0.3);
    release("Fire");
    EXPECT_TRUE(body(apple).useGravity);
    run(1.5);
    EXPECT_LT(apple.transform().position().y, 0.2f);
}

TEST_F(Apples, FallWhenSomethingBumpsOne) {
    loadAndSettle();
    engine::SceneObject& apple = fresh("props/pickups/apple", {3.0f, 1.5f, -3.0f});
    // The drop starts 0.6 m above the apple. At 9.81 m/s² it falls about 0.2 m in the first 0.2 s,
    // so the early check comes before contact.
    fresh("weapons/drops/m4_drop", {3.0f, 2.1f, -3.2f});
    run(0.2);
    EXPECT_FALSE(body(apple).useGravity) << "not touched yet";
    run(1.0);
    EXPECT_TRUE(body(apple).useGravity);
}

}  // namespace
}  // namespace weapontest
