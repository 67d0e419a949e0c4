#include "game/player/ammo_text.h"
#include "tests/weapons/weapon_draw.h"

namespace weapontest {
namespace {

using Handling = DrawnWeaponScene;

class SprintScene : public DrawnWeaponScene {
protected:
    void walkForward() {
        holdButton("Forward");
        run(0.3);
    }
    bool startSprint() {
        tap("Sprint");
        for (double t = 0; t < 1.5; t += frame) {
            step();
            if (walker->sprintActive && walker->moving) return true;
        }
        return false;
    }
    void stopSprint() { releaseButton("Forward"); }
};

// A magazine reload cut by a sprint before half its time is undone; past half it is complete at
// once, whether the button or an empty magazine started it, and it fills the magazine once.
TEST_F(SprintScene, SprintCancelsAMagazineReload) {
    struct Case {
        const char* name;
        bool byButton;
        double fraction;
        int expectLeft, expectAmmo;
    } const cases[] = {
        {"button, before half", true, 0.3, 5, 100},
        {"button, past half", true, 0.6, 30, 75},
        {"empty magazine, before half", false, 0.3, 0, 100},
        {"empty magazine, past half", false, 0.6, 30, 70},
    };
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = draw("MP5");
    for (const Case& c : cases) {
        // The last case's magazine refills by itself once the sprint is over; let it finish.
        for (double t = 0; t < 3 && sights->reloading; t += frame) step();
        mp5.bulletsLeft = c.byButton ? 5 : 0;
        mp5.ammo = 100;
        mp5.shootStartTime = -16;
        walkForward();
        if (c.byButton) tap("Reload");
        else step();
        ASSERT_TRUE(sights->reloading) << c.name;
        const double started = mp5.reloadStartTime;
        while (now() < started + c.fraction * mp5.reloadTime) step();
        ASSERT_TRUE(startSprint()) << c.name;
        EXPECT_FALSE(sights->reloading) << c.name;
        EXPECT_EQ(mp5.bulletsLeft, c.expectLeft) << c.name;
        EXPECT_EQ(mp5.ammo, c.expectAmmo) << c.name;
        stopSprint();
        run(mp5.reloadTime);
        EXPECT_EQ(mp5.bulletsLeft, c.expectLeft) << c.name << ": no second fill";
        EXPECT_EQ(mp5.ammo, c.expectAmmo) << c.name << ": no second fill";
        walker->staminaForSprintAmt = walker->staminaForSprint;
    }
}

// A reload the player starts while sprinting (the walker allows it) keeps its flag up in the
// sprint pose; hidden past half its time it still counts as done.
TEST_F(SprintScene, ReloadStartedInASprintCompletesWhenHiddenPastHalf) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = draw("MP5");
    walker->sprintReload = true;
    mp5.bulletsLeft = 5;
    mp5.ammo = 100;
    walkForward();
    ASSERT_TRUE(startSprint());
    tap("Reload");
    ASSERT_TRUE(sights->reloading);
    const double started = mp5.reloadStartTime;
    while (now() < started + 0.6 * mp5.reloadTime) step();
    ASSERT_TRUE(mp5.sprintReloadState);
    walker->holdingObject = true;
    step();
    EXPECT_FALSE(sights->reloading);
    EXPECT_EQ(mp5.bulletsLeft, 30);
    EXPECT_EQ(mp5.ammo, 75);
    walker->holdingObject = false;
    stopSprint();
}

// In the sprint pose the weapon may not fire; once it is back, a rifle waits 0.4 s and a
// pistol 0.2 s from the moment the pose ended.
TEST_F(SprintScene, RecoveryAfterTheSprintPose) {
    loadAndSettle(2);
    for (const auto& [name, recovery] : {std::pair{"MP5", 0.4f}, std::pair{"M9", 0.2f}}) {
        game::WeaponBehavior& w = draw(name);
        EXPECT_FLOAT_EQ(w.recoveryTimeAmt, recovery) << name;
        walkForward();
        ASSERT_TRUE(startSprint()) << name;
        step();
        EXPECT_FALSE(w.canShoot) << name;
        EXPECT_FALSE(w.sprintState) << name;
        EXPECT_TRUE(w.sprintAnimState) << name;
        stopSprint();
        double ended = -1;
        for (double t = 0; t < 2 && ended < 0; t += frame) {
            step();
            if (w.canShoot) ended = now();
        }
        ASSERT_GT(ended, 0) << name;
        EXPECT_TRUE(w.sprintState) << name;
        EXPECT_NEAR(w.recoveryTime, ended, 1e-4) << name;
        run(1.0);
    }
}

// Drawing starts the ready delay: 0.6 s, or 0.24 s when the weapon comes back after an
// off-hand throw; the first seconds of a level draw at once.
TEST_F(Handling, ReadyDelayAfterDrawing) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = draw("MP5");
    inventory->switching = true;
    mp5.InitializeWeapon();
    EXPECT_FLOAT_EQ(mp5.readyTimeAmt, 0.6f);
    EXPECT_FLOAT_EQ(mp5.startTime, now());
    mp5.isOffhandThrow = true;
    mp5.InitializeWeapon();
    EXPECT_NEAR(mp5.readyTimeAmt, 0.24f, 1e-6);
    EXPECT_FALSE(mp5.isOffhandThrow);
    inventory->switching = false;
}

// Holding a grenade cooks it: the hold fraction reaches 1 at maxHoldTime and stays there; a
// maxHoldTime of zero or less cooks nothing.
TEST_F(Handling, HoldToCook) {
    loadAndSettle(2);
    game::WeaponBehavior& grenade = draw("Grenade");
    grenade.ammo = 3;
    walker->hideWeapon = false;
    holdButton("Fire");
    run(1.5);
    EXPECT_NEAR(grenade.fireHoldMult, 1.5f / grenade.maxHoldTime, 0.05f);
    EXPECT_TRUE(grenade.fireOnReleaseState);
    run(grenade.maxHoldTime);
    EXPECT_FLOAT_EQ(grenade.fireHoldMult, 1.0f);
    releaseButton("Fire");
    run(1.5);
    EXPECT_FALSE(grenade.fireOnReleaseState);

    grenade.CancelWeaponPull();
    grenade.fireHoldMult = 0;
    grenade.maxHoldTime = 0;
    holdButton("Fire");
    run(1.0);
    EXPECT_EQ(grenade.fireHoldMult, 0.0f);
    releaseButton("Fire");
}

// The bash goes once per meleeAttackTime, and never while moving prone.
TEST_F(Handling, OffhandBashOncePerInterval) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = draw("MP5");
    mp5.offhandMeleeAttack = true;
    tap("Melee Attack");
    EXPECT_TRUE(mp5.meleeActive);
    const float first = mp5.lastMeleeTime;
    EXPECT_NEAR(first, now(), frame + 1e-4);
    step();
    tap("Melee Attack");
    EXPECT_FLOAT_EQ(mp5.lastMeleeTime, first) << "inside meleeAttackTime";
    while (now() <= first + mp5.meleeAttackTime) step();
    EXPECT_FALSE(mp5.meleeActive);
    tap("Melee Attack");
    EXPECT_GT(mp5.lastMeleeTime, first);

    const float second = mp5.lastMeleeTime;
    holdButton("Prone");
    run(1.5);
    holdButton("Forward");
    run(0.5);
    ASSERT_TRUE(walker->prone && walker->moving);
    tap("Melee Attack");
    EXPECT_FLOAT_EQ(mp5.lastMeleeTime, second) << "moving prone";
    releaseButton("Forward");
    run(0.5);
    ASSERT_FALSE(walker->moving);
    tap("Melee Attack");
    EXPECT_GT(mp5.lastMeleeTime, second) << "lying still";
}

// The heads-up text shows a gun's magazine and spare; a melee weapon shows 5 / 5.
TEST_F(Handling, AmmunitionDisplay) {
    loadAndSettle(2);
    // The holder's heads-up instance: the weapons write its own widget and the one under it.
    engine::SceneObject* gui = inventory->ammoGuiObjInstance.get();
    ASSERT_NE(gui, nullptr);
    game::AmmoText* text = gui->getComponent<game::AmmoText>();
    ASSERT_NE(text, nullptr);
    game::WeaponBehavior& mp5 = draw("MP5");
    mp5.bulletsLeft = 12;
    mp5.ammo = 90;
    step();
    EXPECT_EQ(text->ammoGui, 12);
    EXPECT_EQ(text->ammoGui2, 90);
    EXPECT_TRUE(text->showMags);
    EXPECT_EQ(game::PlayerPref::BulletLeft, 12);
    EXPECT_EQ(game::PlayerPref::Ammo, 90);
    draw("Knife");
    step();
    EXPECT_EQ(text->ammoGui, 5);
    EXPECT_EQ(text->ammoGui2, 5);
}

// Hiding the weapon in the middle of an off-hand throw's pull lets the holder go, so switching
// is not refused for ever after.
TEST_F(Handling, HiddenPullReleasesTheThrow) {
    loadAndSettle(2);
    game::WeaponBehavior& grenade = draw("Grenade");
    grenade.ammo = 2;
    inventory->offhandThrowActive = true;
    inventory->pullGrenadeState = true;
    step();
    walker->holdingObject = true;
    step();
    EXPECT_TRUE(walker->hideWeapon);
    EXPECT_FALSE(inventory->pullGrenadeState);
    EXPECT_FALSE(inventory->offhandThrowActive);
    walker->holdingObject = false;
    step();
    EXPECT_FALSE(grenade.hideAnimState);
}

}  // namespace
}  // namespace weapontest

namespace weapontest {
namespace {

// With nothing to fire, holding fire clicks once per press; while fire is up the weapon samples
// the audio clock every 2 s for the frozen-clock test of its fire timing.
TEST_F(Handling, EmptyClickOncePerPress) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = draw("MP5");
    mp5.bulletsLeft = 0;
    mp5.ammo = 0;
    step();
    EXPECT_TRUE(mp5.cantFireState);
    for (int press = 0; press < 2; ++press) {
        holdButton("Fire");
        step();
        EXPECT_FALSE(mp5.cantFireState) << "clicked, press " << press;
        EXPECT_FALSE(mp5.shooting);
        run(0.5);
        EXPECT_FALSE(mp5.cantFireState) << "no second click while held";
        releaseButton("Fire");
        step();
        EXPECT_TRUE(mp5.cantFireState) << "ready to click again";
    }
    auto nextSample = [&] {
        const float before = mp5.oldTimeChecked;
        for (double t = 0; t < 3 && mp5.oldTimeChecked == before; t += frame) step();
        return mp5.oldTimeChecked;
    };
    const float first = nextSample();
    EXPECT_NEAR(nextSample() - first, 2.0f, 2 * frame);
}

}  // namespace
}  // namespace weapontest

namespace weapontest {
namespace {

// The off-hand throw: the holder's grenade pull starts the pull clip; letting the grenade button
// go releases it, no sooner than pullTime after the pull began, and once releaseTime has passed
// the holder is told the grenade is thrown.
TEST_F(Handling, OffhandThrowHandshake) {
    loadAndSettle(2);
    weapon("Grenade").ammo = 2;
    // As an earlier hide (swimming, climbing) leaves it when the weapon is put away hidden.
    weapon("Grenade").hideAnimState = true;
    inventory->offhandThrowActive = true;
    game::WeaponBehavior& grenade = draw("Grenade");
    inventory->GrenadeWeaponBehaviorComponent = &grenade;
    inventory->pullGrenadeState = true;
    step();
    step();
    EXPECT_TRUE(grenade.fireOnReleaseState);
    EXPECT_FALSE(inventory->pullGrenadeState) << "the grenade button is up: the pull is let go";
    const float pulled = grenade.pullTimer;
    for (double t = 0; t < 2 && !inventory->grenadeThrownState; t += frame) step();
    EXPECT_TRUE(inventory->grenadeThrownState);
    EXPECT_GE(grenade.releaseTimer, pulled + grenade.pullTime);
    EXPECT_FALSE(grenade.fireOnReleaseState);
    inventory->offhandThrowActive = false;
}

}  // namespace
}  // namespace weapontest
