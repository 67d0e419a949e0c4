#include "tests/weapons/weapon_draw.h"

namespace weapontest {
namespace {

using Reload = DrawnWeaponScene;

// A magazine of 30 with 5 left and 10 spare holds 15 after reloadTime, and not a frame before.
TEST_F(Reload, MagazineMovesBulletsOnlyAtTheEnd) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = draw("MP5");
    mp5.bulletsLeft = 5;
    mp5.ammo = 10;
    tap("Reload");
    const double started = now();
    EXPECT_TRUE(sights->reloading);
    const double filled = untilMagazineChanges(mp5, mp5.reloadTime + 0.5);
    EXPECT_NEAR(filled - started, mp5.reloadTime, 2 * frame);
    EXPECT_EQ(mp5.bulletsLeft, 15);
    EXPECT_EQ(mp5.ammo, 0);
    EXPECT_FALSE(sights->reloading);
}

// The shotgun loads its first shell at once and the other five one reloadTime apart; the last
// one starts the closing action.
TEST_F(Reload, ShotgunLoadsShellByShell) {
    loadAndSettle(2);
    game::WeaponBehavior& shotgun = draw("Shotgun");
    shotgun.bulletsLeft = 2;
    tap("Reload");
    EXPECT_EQ(shotgun.bulletsLeft, 3);
    double last = now();
    for (int shell = 4; shell <= 8; ++shell) {
        const double loaded = untilMagazineChanges(shotgun, 2 * shotgun.reloadTime);
        ASSERT_GT(loaded, 0) << shell;
        EXPECT_NEAR(loaded - last, shotgun.reloadTime, 2 * frame) << shell;
        EXPECT_EQ(shotgun.bulletsLeft, shell);
        last = loaded;
    }
    EXPECT_EQ(shotgun.ammo, 40 - 6);
    EXPECT_NEAR(shotgun.reloadLastStartTime, last, frame);
    step();
    EXPECT_TRUE(shotgun.lastReload);
    EXPECT_FALSE(sights->reloading);
    run(2 * shotgun.reloadTime);
    EXPECT_EQ(shotgun.bulletsLeft, 8);
    EXPECT_EQ(shotgun.bulletsReloaded, 0);
}

// Spare shells that run out end the chain with what was left.
TEST_F(Reload, ShotgunRunningDryStops) {
    loadAndSettle(2);
    game::WeaponBehavior& shotgun = draw("Shotgun");
    shotgun.bulletsLeft = 2;
    shotgun.ammo = 2;
    tap("Reload");
    run(4 * shotgun.reloadTime);
    EXPECT_EQ(shotgun.bulletsLeft, 4);
    EXPECT_EQ(shotgun.ammo, 0);
    EXPECT_FALSE(sights->reloading);
}

// Fire held after two shells and one interval cuts the chain, at any moment of the wait for the
// next shell, not only in the frame the third would load; with one shell in it does not.
TEST_F(Reload, FireCutsAShellReloadAfterTwoShells) {
    loadAndSettle(2);
    game::WeaponBehavior& shotgun = draw("Shotgun");
    shotgun.bulletsLeft = 2;
    tap("Reload");
    const double started = now();
    run(0.5 * shotgun.reloadTime);
    holdButton("Fire");
    step();
    EXPECT_TRUE(sights->reloading) << "one shell in: fire waits";
    releaseButton("Fire");
    while (now() < started + 1.5 * shotgun.reloadTime) step();
    ASSERT_EQ(shotgun.bulletsLeft, 4);
    holdButton("Fire");
    step();
    EXPECT_FALSE(sights->reloading);
    EXPECT_EQ(shotgun.bulletsReloaded, 0);
    releaseButton("Fire");
    const int left = shotgun.bulletsLeft;
    run(3 * shotgun.reloadTime);
    EXPECT_LE(shotgun.bulletsLeft, left) << "no shell loads after the cut";
}

// The sniper leaves the scope view when a reload starts (in the scope the buttons are not read,
// so the reload that starts there is the one of an emptied magazine).
TEST_F(Reload, SniperLeavesTheZoom) {
    loadAndSettle(2);
    game::WeaponBehavior& sniper = draw("Sniper");
    game::PlayerPref::CurrentWeaponName = "Sniper";
    manager->Zoom_in1();
    ASSERT_TRUE(game::PlayerPref::IsZoom);
    player->zoomed = true;
    sniper.bulletsLeft = 0;
    step();
    EXPECT_TRUE(sights->reloading);
    EXPECT_FALSE(game::PlayerPref::IsZoom);
    EXPECT_FALSE(player->zoomed);
}

// An empty magazine reloads by itself once fireRate has passed since the last shot and the
// weapon is ready; not during the ready delay after drawing, nor without spare ammunition.
TEST_F(Reload, EmptyMagazineReloadsByItself) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = draw("MP5");
    mp5.ammo = 0;
    mp5.bulletsLeft = 0;
    run(0.5);
    EXPECT_FALSE(sights->reloading) << "no spare";

    mp5.ammo = 60;
    mp5.startTime = now();
    mp5.readyTimeAmt = mp5.readyTime;
    run(mp5.readyTime - 0.1);
    EXPECT_FALSE(sights->reloading) << "still drawing";
    run(0.2);
    EXPECT_TRUE(sights->reloading);

    mp5.shootStartTime = now();
    run(mp5.reloadTime + 0.1);
    EXPECT_EQ(mp5.bulletsLeft, 30);
    mp5.bulletsLeft = 0;
    mp5.shootStartTime = now();
    step();
    EXPECT_FALSE(sights->reloading) << "inside fireRate of the last shot";
    run(mp5.fireRate + 0.05);
    EXPECT_TRUE(sights->reloading);
}

}  // namespace
}  // namespace weapontest

namespace weapontest {
namespace {

// A batch setting of zero is taken as one shell: otherwise each step would load nothing and
// chain the next at once, without end.
TEST_F(Reload, ZeroBatchLoadsOneShellAtATime) {
    loadAndSettle(2);
    weapon("Shotgun").bulletsToReload = 0;
    game::WeaponBehavior& shotgun = draw("Shotgun");
    EXPECT_EQ(shotgun.bulletsToReload, 1);
    shotgun.bulletsLeft = 6;
    tap("Reload");
    EXPECT_EQ(shotgun.bulletsLeft, 7);
    run(shotgun.reloadTime * 3);
    EXPECT_EQ(shotgun.bulletsLeft, 8);
    EXPECT_FALSE(sights->reloading);
}

}  // namespace
}  // namespace weapontest
