// The muzzle side of the real guns: the flash and its light for their window only, the puff of
// smoke at a shot, and the barrel smoke that only sustained fire leaves.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "game/player/camera_control.h"
#include "tests/weapons/muzzle_probe.h"

namespace weapontest {
namespace {

using Muzzle = MuzzleScene;

engine::Light* lightOf(const game::WeaponBehavior& w) {
    return w.muzzleLightObj ? w.muzzleLightObj->getComponent<engine::Light>() : nullptr;
}

// Every gun: a shot lights the muzzle at full strength for the light's delay, then it fades out
// and goes off; the flash shows at its tint and is gone once its strength has run out.
TEST_F(Muzzle, EachGunsFlashAndLightLastTheirWindowOnly) {
    loadAndSettle(2);
    for (const char* name : {"M9", "MP5", "Sniper", "AK47", "M4", "Shotgun"}) {
        SCOPED_TRACE(name);
        game::WeaponBehavior& gun = arm(name);
        engine::Light* light = lightOf(gun);
        ASSERT_NE(light, nullptr);
        engine::SceneObject* flash = gun.muzzleFlash.get();
        ASSERT_NE(flash, nullptr);
        EXPECT_FALSE(light->enabled());
        EXPECT_FALSE(flash->activeSelf());

        const int particlesBefore = emitter(gun.muzzleSmokeParticles).particleCount();
        clickFire();
        ASSERT_EQ(gun.shotsFired, 1);
        EXPECT_GT(emitter(gun.muzzleSmokeParticles).particleCount(), particlesBefore) << "a puff at the shot";
        const float shot = gun.shootStartTime;
        const float lightOut = shot + gun.muzzleLightDelay + 8 / gun.muzzleLightReduction;
        const float flashOut = shot + 0.5f / gun.muzzleFlashReduction;
        bool flashSeen = flash->activeSelf();
        if (flashSeen) {
            const auto* renderer = flash->getComponent<engine::MeshRenderer>();
            const float alpha = renderer->material.getColor("_TintColor").a;
            EXPECT_LE(alpha, 0.5f);
            EXPECT_GT(alpha, 0.0f);
        }
        float flashGone = -1;
        while (now() < std::max(lightOut, flashOut) + 3 * frame) {
            if (now() - shot <= gun.muzzleLightDelay) {
                ASSERT_TRUE(light->enabled()) << "at " << now() - shot;
                EXPECT_FLOAT_EQ(light->intensity, 8) << "at " << now() - shot;
            }
            if (flashGone < 0 && !flash->activeSelf()) flashGone = now() - shot;
            step();
        }
        EXPECT_FALSE(light->enabled()) << "still lit " << now() - shot << " s after the shot";
        EXPECT_TRUE(flashSeen);
        EXPECT_GT(flashGone, 0);
        EXPECT_LE(flashGone, 0.5f / gun.muzzleFlashReduction + 2 * frame);
    }
}

// A view turned to third person with the light still on puts it out along with the flash.
TEST_F(Muzzle, TheThirdPersonViewPutsTheLightOut) {
    loadAndSettle(2);
    game::WeaponBehavior& m4 = arm("M4");
    clickFire();
    engine::Light* light = lightOf(m4);
    ASSERT_TRUE(light && light->enabled());
    m4.CameraControlComponent->thirdPersonActive = true;
    step();
    EXPECT_FALSE(light->enabled());
    EXPECT_FALSE(m4.muzzleFlash->activeSelf());
}

// Under water the flash takes the water tint and there is no light and no smoke.
TEST_F(Muzzle, UnderWaterTheFlashIsTintedWithNoLightOrSmoke) {
    loadAndSettle(2);
    game::WeaponBehavior& m4 = arm("M4");
    walker->holdingBreath = true;
    m4.MuzzFlash();
    const engine::Color water = inventory->waterMuzzleFlashColor;
    EXPECT_FLOAT_EQ(m4.muzzleFlashColor.r, water.r);
    EXPECT_FLOAT_EQ(m4.muzzleFlashColor.g, water.g);
    EXPECT_FLOAT_EQ(m4.muzzleFlashColor.b, water.b);
    EXPECT_TRUE(m4.muzzleFlash->activeSelf());
    EXPECT_FALSE(lightOf(m4)->enabled());
    EXPECT_EQ(emitter(m4.muzzleSmokeParticles).particleCount(), 0);

    walker->holdingBreath = false;
    m4.MuzzFlash();
    EXPECT_FLOAT_EQ(m4.muzzleFlashColor.b, 1) << "white above water";
    EXPECT_TRUE(lightOf(m4)->enabled());
    EXPECT_GT(emitter(m4.muzzleSmokeParticles).particleCount(), 0);
}

// The M4's barrel smokes only after a string of its barrelSmokeShots, in the pause after it,
// never while it is still firing; with the shortest duration (shorter than the wait) never at all.
TEST_F(Muzzle, BarrelSmokeOnlyInThePauseAfterSustainedFire) {
    struct Case {
        const char* what;
        int shots;
        float duration;  // 0: the gun's own
        bool smokes;
    };
    const Case cases[] = {
        {"a short burst", 5, 0, false},
        {"sustained fire", 22, 0, true},
        {"sustained fire, a duration shorter than the wait", 22, 0.35f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadAndSettle(2);
        game::WeaponBehavior& m4 = arm("M4");
        ASSERT_GT(m4.barrelSmokeShots, 5);
        ASSERT_LT(m4.barrelSmokeShots, 22);
        if (c.duration > 0) m4.barrelSmokeDuration = c.duration;
        const engine::ParticleSystem& smoke = emitter(m4.barrelSmokeParticles);

        hold("Fire");
        while (m4.shotsFired < c.shots) {
            step();
            ASSERT_EQ(smoke.particleCount(), 0) << "smoke while firing, shot " << m4.shotsFired;
        }
        release("Fire");
        int most = 0;
        for (double t = 0; t < 2.5; t += frame) {
            step();
            most = std::max(most, smoke.particleCount());
        }
        EXPECT_EQ(most > 0, c.smokes) << most << " particles at most";
        EXPECT_FALSE(m4.barrelSmokeActive) << "the trail has ended";
        run(1.5);
        EXPECT_EQ(smoke.particleCount(), 0) << "and its smoke has cleared";
    }
}

}  // namespace
}  // namespace weapontest
