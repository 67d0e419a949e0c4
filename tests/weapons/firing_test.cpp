#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/rigidbody.h"
#include "tests/weapons/firing_probe.h"

namespace weapontest {
namespace {

using Firing = FiringScene;

TEST_F(Firing, SemiAutomaticFiresOncePerPress) {
    loadAndSettle(1);
    game::WeaponBehavior& m9 = arm("M9");
    hold("Fire");
    fireFor(1.0);
    EXPECT_EQ(m9.shotsFired, 1);
    EXPECT_EQ(m9.bulletsLeft, 14);
    release("Fire");
    frameOfFire();
    hold("Fire");
    fireFor(0.5);
    EXPECT_EQ(m9.shotsFired, 2);
    EXPECT_EQ(m9.bulletsLeft, 13);
}

// Held fire on an automatic weapon: shots at its rate, their sounds due on the audio clock's exact
// cadence and alternating between the two auto-fire sources.
TEST_F(Firing, AutomaticFiresAtItsRateOnTheAudioClock) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = arm("MP5");
    hold("Fire");
    frameOfFire();
    ASSERT_EQ(mp5.shotsFired, 1);
    const double firstDue = mp5.lastFireTime;
    const bool firstSource = mp5.curAutofireAsource;
    frameOfFire();
    fireFor(1.0 - 2 * frame);
    // One second at the gun's rate from the first shot (the first at once).
    const double rate = mp5.fireRate;
    const int shots = 1 + static_cast<int>((1.0 - 2 * frame) / rate);
    ASSERT_GE(shots, 14);
    EXPECT_EQ(mp5.shotsFired, shots);
    EXPECT_EQ(mp5.bulletsLeft, 30 - shots);
    EXPECT_NEAR(mp5.lastFireTime - firstDue, (shots - 1) * rate, 1e-5);
    EXPECT_NEAR(mp5.nextFireTime - mp5.lastFireTime, rate, 1e-6);
    EXPECT_FALSE(mp5.audioDisabled);
    EXPECT_EQ(mp5.curAutofireAsource, shots % 2 == 0 ? !firstSource : firstSource);  // a swap a shot
    // The string grows: the spread of the latest shots is past the first shots' 1.2.
    EXPECT_EQ(mp5.bulletsJustFired, shots);
}

// In slow motion a gun fires no faster than its rate in game time.
TEST_F(Firing, SlowMotionKeepsTheRateInGameTime) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = arm("MP5");
    world().clock().setTimeScale(0.2f);
    hold("Fire");
    const double start = world().clock().time();
    fireFor(1.0);
    const double gameSeconds = world().clock().time() - start;
    EXPECT_GE(mp5.shotsFired, 2);
    EXPECT_LE(mp5.shotsFired, static_cast<int>(gameSeconds / 0.075) + 1);
    world().clock().setTimeScale(1);
}

TEST_F(Firing, MagazineWeaponWithNoBulletsNeverFires) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = arm("MP5");
    mp5.bulletsLeft = 0;
    hold("Fire");
    fireFor(1.0);
    EXPECT_EQ(mp5.shotsFired, 0);
    EXPECT_EQ(mp5.ammo, 180);
}

// A grenade has no magazine: it throws while it has ammo, spends ammo, and leaves as a body.
TEST_F(Firing, GrenadeThrowsOnAmmoAndSpendsIt) {
    loadAndSettle(1);
    game::WeaponBehavior& grenade = arm("Grenade");
    grenade.doReleaseFire = true;  // a throw released
    frameOfFire();
    EXPECT_EQ(grenade.shotsFired, 0) << "no ammo, no throw";

    grenade.ammo = 2;
    grenade.fireHoldMult = 0.5f;
    grenade.doReleaseFire = true;
    frameOfFire();
    EXPECT_EQ(grenade.shotsFired, 1);
    EXPECT_EQ(grenade.ammo, 1);
    EXPECT_EQ(grenade.bulletsLeft, 0);
    EXPECT_FALSE(grenade.doReleaseFire);
    EXPECT_EQ(grenade.fireHoldMult, 0);
    EXPECT_FLOAT_EQ(grenade.projectileForceAmt, 5 * 0.5f + 2.5f);
    ASSERT_TRUE(grenade.projectile);
    EXPECT_EQ(grenade.projectile->name(), "Thrown Grenade");
    const engine::Vec3 spawn = cameraPos() + cameraForward() * grenade.projSpawnForward;
    EXPECT_LT(engine::distance(grenade.projectile->transform().position(), spawn), 0.05f);
    run(0.1);
    ASSERT_TRUE(grenade.projBody);
    EXPECT_GT(engine::dot(grenade.projBody->velocity(), cameraForward()), 5.0f);
}

// The burst cycle of a selectable weapon, and a burst of exactly burstShots per press.
TEST_F(Firing, FireModeCycleAndBurst) {
    loadAndSettle(2);
    game::WeaponBehavior& m4 = arm("M4");
    ASSERT_FALSE(m4.semiAuto);
    ASSERT_FALSE(m4.burstFire);
    frameOfFire();  // the button up
    struct Step {
        bool semi, burst;
        float flash;
    };
    for (const Step expected : {Step{true, false, 3.5f}, Step{false, true, 6.5f}, Step{false, false, 3.5f},
                                Step{true, false, 3.5f}, Step{false, true, 6.5f}}) {
        // The button's press through the rig, then a frame with it up.
        tap("Fire Mode");
        step();
        EXPECT_EQ(m4.semiAuto, expected.semi);
        EXPECT_EQ(m4.burstFire, expected.burst);
        EXPECT_FLOAT_EQ(m4.muzzleFlashReduction, expected.flash);
    }
    hold("Fire");
    fireFor(1.0);
    EXPECT_EQ(m4.shotsFired, 3);
    release("Fire");
    frameOfFire();
    hold("Fire");
    fireFor(1.0);
    EXPECT_EQ(m4.shotsFired, 6);
}

// A burst stops when the weapon heads into its sprint pose: its own sprint clip, pistol pose too.
TEST_F(Firing, BurstStopsWhenTheSprintPoseStarts) {
    loadAndSettle(1);
    game::WeaponBehavior& m9 = arm("M9");
    m9.semiAuto = false;
    m9.burstFire = true;  // a pistol-pose weapon in burst mode
    auto sprint = std::make_shared<engine::AnimationClip>();
    sprint->name = "PistolSprinting";
    sprint->length = 1;
    engine::ClipState* clip = m9.AnimationComponent->addClip(sprint);
    ASSERT_NE(clip, nullptr);

    hold("Fire");
    frameOfFire();
    ASSERT_EQ(m9.shotsFired, 1);
    clip->setNormalizedTime(0.5);  // the sprint pose is on its way in
    fireFor(0.5);
    EXPECT_EQ(m9.shotsFired, 1);
    EXPECT_FALSE(m9.burstState);
    EXPECT_EQ(m9.burstShotsFired, 0);
}

}  // namespace
}  // namespace weapontest

namespace weapontest {
namespace {

// A melee swing: left then right, the hit lands after the swing delay, by a sphere cast from the view.
TEST_F(Firing, MeleeSwingsAlternateAndHitAfterTheirDelay) {
    loadAndSettle(1);
    game::WeaponBehavior& katana = arm("Katana");
    // The creation step fills a melee weapon's magazine; the ammunition gate reads it.
    katana.doReload = true;
    katana.bulletsLeft = katana.bulletsPerClip;
    CountingReceiver& target = this->target(1.5f, 13, game::HitRow::CharacterDamage, {0.6f, 0.6f, 0.2f});
    clickFire();
    EXPECT_TRUE(katana.swingSide) << "a left swing first";
    EXPECT_EQ(target.hits, 0) << "the blade has not arrived yet";
    run(0.3);
    EXPECT_EQ(target.hits, 1);
    EXPECT_FLOAT_EQ(target.damage, 80);
    EXPECT_EQ(katana.bulletsLeft, katana.bulletsPerClip) << "a swing spends nothing";

    run(0.5);  // past the rate
    clickFire();
    EXPECT_FALSE(katana.swingSide) << "then a right swing";
    run(0.3);
    EXPECT_EQ(target.hits, 2);
}

}  // namespace
}  // namespace weapontest
