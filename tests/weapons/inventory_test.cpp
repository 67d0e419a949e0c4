// The player's arsenal on the real rig: the mission loadout, cycling, the switch and its input
// block, drops, death, the grenade display and the off-hand throw, and the paused weapon sound.
#include <string>
#include <vector>

#include "engine/audio/audio_clip_field.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input_script.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "tests/weapons/weapons_fixture.h"

namespace weapontest {
namespace {

using game::PlayerPref;

class Inventory : public WeaponScene {
protected:
    // A tap the way an input script makes one: down in the next frame, up in the one after,
    // so the frame code sees the press edge.
    void tapNow(std::string_view button) {
        engine::ScriptEvent tap;
        tap.action = engine::ScriptAction::Tap;
        tap.name = std::string(button);
        runtime.inputSystem().script().start(engine::InputScript{"tap", {tap}});
        step();
    }
    void tap(std::string_view button) {
        tapNow(button);
        step();
    }
    // A tap, then long enough for any switch it started to finish and unblock input.
    void pressAndSwitch(std::string_view button) {
        tap(button);
        run(0.9);
    }
    bool carried(const std::string& name) { return weapon(name).haveWeapon; }
    int savedGrenades() { return runtime.store().getInt(game::keys::TotalGarnade); }
    std::size_t objectsNamed(std::string_view name) {
        std::size_t n = 0;
        for (engine::SceneObject* root : world().roots())
            if (root->name() == name && !root->isDead()) ++n;
        return n;
    }
    // Climbing lowers the weapon: the walker's own rule, from its next physics step.
    void setClimbing(bool climbing) {
        walker->climbing = climbing;
        run(0.1);
        ASSERT_EQ(walker->hideWeapon, climbing);
    }
};

// ---- The mission loadout.

struct LoadoutCase {
    int mission;
    bool dark;
    std::string drawn;
    std::vector<std::string> carried, notCarried;
};

class Loadout : public Inventory, public ::testing::WithParamInterface<LoadoutCase> {};

TEST_P(Loadout, TheMissionNumberDecidesTheWeaponsInHand) {
    const LoadoutCase& c = GetParam();
    load(c.mission, c.dark);
    EXPECT_EQ(drawnName(), c.drawn);
    EXPECT_EQ(inventory->weaponOrder[static_cast<std::size_t>(inventory->currentWeapon)]->name(), c.drawn);
    EXPECT_EQ(PlayerPref::CurrentWeaponName, c.drawn);
    EXPECT_EQ(PlayerPref::CurrentGunIndex, inventory->currentWeapon);
    EXPECT_EQ(PlayerPref::CurrentGun.get(), &drawn()->object());
    EXPECT_TRUE(drawn()->object().activeSelf());
    for (const std::string& name : c.carried) EXPECT_TRUE(carried(name)) << name;
    for (const std::string& name : c.notCarried) EXPECT_FALSE(carried(name)) << name;
    int active = 0;
    for (const auto& w : inventory->weaponOrder) active += w->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1) << "one weapon out at a time";
}

INSTANTIATE_TEST_SUITE_P(
    Missions, Loadout,
    ::testing::Values(LoadoutCase{1, false, "M9", {"M9", "Katana"}, {"MP5", "Shotgun", "Knife", "Grenade"}},
                      LoadoutCase{2, false, "MP5", {"MP5", "Shotgun", "Katana"}, {"M9", "AK47", "M4", "Sniper"}},
                      LoadoutCase{5, false, "MP5", {"MP5", "Shotgun", "Katana"}, {"M9", "AK47"}},
                      LoadoutCase{6, false, "AK47", {"AK47", "Shotgun", "Katana"}, {"MP5", "M4"}},
                      LoadoutCase{9, false, "M4", {"M4", "Shotgun", "Katana"}, {"MP5", "AK47"}}));

TEST_F(Inventory, ADarkMissionGivesTheSpareBulletsAndBothFlashlights) {
    load(3, true);
    EXPECT_EQ(drawnName(), "MP5");
    EXPECT_EQ(inventory->meleeWeaponIdx, 0);
    EXPECT_EQ(weapon("MP5").ammo, 900);
    EXPECT_EQ(weapon("MP5").maxAmmo, 900);
    for (const char* name : {"MP5", "Shotgun"}) {
        EXPECT_TRUE(carried(name)) << name;
        EXPECT_TRUE(weapon(name).useLight) << name;
        EXPECT_TRUE(weapon(name).lightOn) << name;
    }
    EXPECT_FALSE(carried("Katana"));
    EXPECT_EQ(weapon("Shotgun").ammo, 40) << "only the primary gets the spare bullets";
}

// ---- Cycling and selecting.

TEST_F(Inventory, CyclingSkipsWhatIsNotCarriedAndWrapsBothWays) {
    loadAndSettle(2);
    for (const char* expected : {"Shotgun", "Katana", "MP5"}) {
        pressAndSwitch("Select Next Weapon");
        EXPECT_EQ(drawnName(), expected) << "next";
    }
    for (const char* expected : {"Katana", "Shotgun", "MP5"}) {
        pressAndSwitch("Select Previous Weapon");
        EXPECT_EQ(drawnName(), expected) << "previous";
    }
}

// Past the campaign's loadouts only the katana is carried; here the pistol is taken away and the
// hands drawn, as such a loadout starts.
TEST_F(Inventory, FromEmptyHandsPreviousWrapsToTheHighestCarried) {
    loadAndSettle(1);
    weapon("M9").haveWeapon = false;
    for (int i = 0; i < static_cast<int>(inventory->weaponOrder.size()); ++i)
        if (inventory->weaponOrder[static_cast<std::size_t>(i)]->name() == "Hands") inventory->startSelectWeapon(i, false, false);
    run(2.0);
    ASSERT_EQ(drawnName(), "Hands");
    pressAndSwitch("Select Previous Weapon");
    EXPECT_EQ(drawnName(), "Katana");
    pressAndSwitch("Select Next Weapon");
    EXPECT_EQ(drawnName(), "Katana") << "nothing else to go to: empty hands are never cycled to";
}

// The switch puts the weapon away, draws the next 0.2 s later and holds the input for 0.87 s.
TEST_F(Inventory, ASwitchDrawsAfterAFifthOfASecondAndBlocksInputFor087Seconds) {
    loadAndSettle(2);
    tapNow("Select Next Weapon");
    const float started = inventory->switchTime;
    ASSERT_NEAR(started, now(), 1e-4f);
    EXPECT_EQ(drawnName(), "MP5");
    EXPECT_FALSE(weapon("Shotgun").object().activeSelf());
    EXPECT_TRUE(inventory->switching);
    while (drawnName() == "MP5" && now() < started + 1) step();
    EXPECT_NEAR(now() - started, 0.2f, 1.5f * frame);
    EXPECT_EQ(drawnName(), "Shotgun");
    EXPECT_FALSE(weapon("MP5").object().activeSelf());

    tap("Select Next Weapon");  // inside the block: ignored
    while (inventory->switching && now() < started + 2) step();
    EXPECT_NEAR(now() - started, 0.87f, 1.5f * frame);
    run(0.3);
    EXPECT_EQ(drawnName(), "Shotgun");
    pressAndSwitch("Select Next Weapon");
    EXPECT_EQ(drawnName(), "Katana");
}

// A heads-up toggle stays on; the slot is taken once and a cycle away is not undone.
TEST_F(Inventory, TheDirectSelectButtonsAreTakenOnce) {
    loadAndSettle(2);
    game::InputControl& input = *world().findComponent<game::InputControl>(true);
    input.OnSecondaryWeaponToggle(true);
    run(0.9);
    EXPECT_EQ(drawnName(), "Shotgun");
    EXPECT_FALSE(input.selectWeap3Press);
    pressAndSwitch("Select Next Weapon");
    EXPECT_EQ(drawnName(), "Katana");
    input.OnMeleeWeaponToggle(true);  // the slot already drawn
    run(0.9);
    EXPECT_EQ(drawnName(), "Katana");
    input.OnPrimaryWeaponToggle(true);
    run(0.9);
    EXPECT_EQ(drawnName(), "MP5");
}

// Slots from the scene or a caller outside the table are refused, not followed.
TEST_F(Inventory, SlotsOutsideTheTableAreRefused) {
    loadAndSettle(2);
    for (const int slot : {-1, 10, 42}) {
        inventory->startSelectWeapon(slot, false, false);
        inventory->DropWeapon(slot);
    }
    inventory->meleeWeaponIdx = 17;
    world().findComponent<game::InputControl>(true)->OnMeleeWeaponToggle(true);
    run(0.9);
    EXPECT_EQ(drawnName(), "MP5");
    EXPECT_EQ(PlayerPref::CurrentGunIndex, 3);
    EXPECT_EQ(inventory->weaponAt(10), nullptr);
    EXPECT_EQ(inventory->weaponAt(-1), nullptr);
}

// ---- Dropping and death.

TEST_F(Inventory, ADropThrowsTheWeaponAndMovesUpwardPastTheBackup) {
    loadAndSettle(2);
    pressAndSwitch("Select Previous Weapon");
    ASSERT_EQ(drawnName(), "Katana");
    weapon("Knife").haveWeapon = true;  // picked up: below the katana, first in a plain wrap
    tap("Drop Weapon");
    EXPECT_FALSE(carried("Katana"));
    ASSERT_EQ(objectsNamed("Katana Drop"), 1u);
    run(0.9);
    EXPECT_EQ(drawnName(), "MP5") << "the walk wraps from the last slot and skips the backup knife";
    for (engine::SceneObject* root : world().roots())
        if (root->name() == "Katana Drop") {
            const engine::Rigidbody* body = root->getComponent<engine::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_GT((root->transform().position() - world().find("Main Camera")->transform().position()).magnitude(),
                      0.5f)
                << "thrown away from the view";
            // On the ground it is the world's, drawn by the main camera, not over walls by the weapon camera.
            const engine::Camera* main = world().find("Main Camera")->getComponent<engine::Camera>();
            for (const engine::MeshRenderer* part : root->getComponentsInChildren<engine::MeshRenderer>(true))
                EXPECT_TRUE(main->drawsLayer(part->object().layer())) << part->object().name();
        }
}

struct LastDropCase {
    bool knifeCarried;
    float hitPoints;
    std::string fallback;
};

class LastDrop : public Inventory, public ::testing::WithParamInterface<LastDropCase> {};

TEST_P(LastDrop, TheLastDroppableWeaponFallsBackToTheBackupAboveOneHealth) {
    const LastDropCase& c = GetParam();
    loadAndSettle(1);
    weapon("Knife").haveWeapon = c.knifeCarried;
    tap("Drop Weapon");
    run(0.9);
    ASSERT_EQ(drawnName(), "Katana");
    player->hitPoints = c.hitPoints;
    tap("Drop Weapon");
    run(0.9);
    EXPECT_EQ(drawnName(), c.fallback);
    EXPECT_EQ(inventory->totalWeapons, 0);
    EXPECT_FALSE(carried("M9"));
    EXPECT_FALSE(carried("Katana"));
}

INSTANTIATE_TEST_SUITE_P(Fallbacks, LastDrop,
                         ::testing::Values(LastDropCase{true, 200, "Knife"}, LastDropCase{true, 1, "Hands"},
                                           LastDropCase{false, 200, "Hands"}));

// Hidden while climbing: no drop (the switch after it would be refused and leave the dropped
// weapon drawn), and a refused switch leaves the shared current weapon as it is.
TEST_F(Inventory, WhileTheWeaponIsHiddenNothingIsDroppedAndTheCurrentWeaponStands) {
    loadAndSettle(2);
    setClimbing(true);
    tap("Drop Weapon");
    EXPECT_TRUE(carried("MP5"));
    EXPECT_EQ(objectsNamed("MP5 Drop"), 0u);
    pressAndSwitch("Select Next Weapon");
    EXPECT_EQ(drawnName(), "MP5");
    EXPECT_EQ(PlayerPref::CurrentGunIndex, 3);
    EXPECT_EQ(PlayerPref::CurrentWeaponName, "MP5");
    EXPECT_EQ(PlayerPref::CurrentGun.get(), &weapon("MP5").object());
    setClimbing(false);
    pressAndSwitch("Select Next Weapon");
    EXPECT_EQ(drawnName(), "Shotgun");
    EXPECT_EQ(PlayerPref::CurrentWeaponName, "Shotgun");
}

TEST_F(Inventory, DeathDropsTheWeaponOnceAndLeavesEmptyHandsForGood) {
    loadAndSettle(2);
    player->hitPoints = 0;
    step();
    EXPECT_TRUE(inventory->deadDropped);
    EXPECT_FALSE(carried("MP5"));
    run(0.9);
    EXPECT_EQ(drawnName(), "Hands");
    EXPECT_TRUE(inventory->finishedDeadDrop);
    pressAndSwitch("Select Next Weapon");
    inventory->startSelectWeapon(7, false, false);
    run(0.9);
    EXPECT_EQ(drawnName(), "Hands");
    EXPECT_EQ(objectsNamed("MP5 Drop"), 1u);
    EXPECT_TRUE(carried("Shotgun"));
}

// ---- Grenades.

TEST_F(Inventory, GrenadeSelectWithNoneLeftDoesNothing) {
    loadAndSettle(2, false, 0);
    EXPECT_FALSE(carried("Grenade"));
    tap("Select Next Grenade");
    for (int i = 0; i < 90; ++i) {
        step();
        ASSERT_EQ(drawnName(), "MP5");
    }
    EXPECT_FALSE(inventory->displayingGrenade);
}

TEST_F(Inventory, GrenadeSelectShowsTheGrenadeForASecondThenTheWeaponReturns) {
    loadAndSettle(2, false, 3);
    ASSERT_TRUE(carried("Grenade"));
    EXPECT_EQ(weapon("Grenade").ammo, 3);
    tapNow("Select Next Grenade");
    const float shown = inventory->grenDisplayTime;
    EXPECT_TRUE(inventory->displayingGrenade);
    run(0.3);
    EXPECT_EQ(drawnName(), "Grenade");
    while (drawnName() == "Grenade" && now() < shown + 3) step();
    EXPECT_NEAR(now() - shown, 1.2f, 2 * frame) << "back a second later, after the put-away";
    EXPECT_EQ(drawnName(), "MP5");
    EXPECT_EQ(savedGrenades(), 3) << "showing spends nothing";
}

// The grenade is spent from the saved stock as the pull starts, and once it has left the hand
// the previous weapon returns with a shorter input block.
TEST_F(Inventory, AnOffhandThrowSpendsOneGrenadeAndSwitchesBack) {
    loadAndSettle(2, false, 3);
    tap("Throw Grenade");
    EXPECT_TRUE(inventory->offhandThrowActive);
    EXPECT_TRUE(inventory->pullGrenadeState);
    EXPECT_EQ(savedGrenades(), 2);
    EXPECT_EQ(PlayerPref::TotalGrenade, 2);
    run(0.3);
    EXPECT_EQ(drawnName(), "Grenade");
    EXPECT_EQ(inventory->prevWepToGrenIndex, 3);

    // The grenade leaves the hand (the grenade weapon's own release).
    inventory->grenadeThrownState = true;
    step();
    EXPECT_FALSE(inventory->offhandThrowActive);
    EXPECT_FALSE(inventory->pullGrenadeState);
    EXPECT_FALSE(inventory->grenadeThrownState);
    while (drawnName() == "Grenade" && now() < inventory->switchTime + 1) step();
    EXPECT_EQ(drawnName(), "MP5");
    const float drawnAt = now();
    while (inventory->switching && now() < drawnAt + 2) step();
    EXPECT_NEAR(now() - drawnAt, 0.37f, 1.5f * frame);
    EXPECT_EQ(savedGrenades(), 2) << "one grenade per throw";
    pressAndSwitch("Select Next Weapon");
    EXPECT_EQ(drawnName(), "Shotgun");
}

// A throw that cannot draw the grenade neither starts nor spends; a pull broken off by climbing
// gives the weapon back instead of locking every later switch.
TEST_F(Inventory, AThrowWhileHiddenIsRefusedAndAPullEndedByHidingUnlocksSwitching) {
    loadAndSettle(2, false, 3);
    setClimbing(true);
    tap("Throw Grenade");
    EXPECT_FALSE(inventory->pullGrenadeState);
    EXPECT_EQ(savedGrenades(), 3);
    setClimbing(false);

    tap("Throw Grenade");
    ASSERT_TRUE(inventory->pullGrenadeState);
    run(0.3);
    ASSERT_EQ(drawnName(), "Grenade");
    setClimbing(true);
    EXPECT_FALSE(inventory->pullGrenadeState);
    EXPECT_FALSE(inventory->offhandThrowActive);
    setClimbing(false);
    run(0.9);
    EXPECT_EQ(drawnName(), "MP5");
    pressAndSwitch("Select Next Weapon");
    EXPECT_EQ(drawnName(), "Shotgun");
}

// A grenade that leaves the hand while the weapon is lowered (an empty grenade lowers itself until
// the walker's next step) still brings the previous weapon back, once it is in view.
TEST_F(Inventory, TheReturnAfterAThrowWaitsForTheWeaponToBeInView) {
    loadAndSettle(2, false, 3);
    tap("Throw Grenade");
    run(0.3);
    ASSERT_EQ(drawnName(), "Grenade");
    // Lowered in the very frame the grenade leaves the hand.
    walker->climbing = walker->hideWeapon = true;
    inventory->grenadeThrownState = true;
    step();
    EXPECT_FALSE(inventory->grenadeThrownState);
    EXPECT_FALSE(inventory->offhandThrowActive);
    run(0.5);
    EXPECT_EQ(drawnName(), "Grenade");
    setClimbing(false);
    run(0.7);
    EXPECT_EQ(drawnName(), "MP5");
    pressAndSwitch("Select Next Weapon");
    EXPECT_EQ(drawnName(), "Shotgun");
}

// ---- The holder's sound and pose.

TEST_F(Inventory, ThePauseHoldsTheLoopingWeaponSoundAndPlayResumesIt) {
    loadAndSettle(1);
    ASSERT_GE(inventory->aSources.size(), 3u);
    engine::AudioSource& looping = *inventory->aSources[1];
    looping.clip = engine::findSound("ui_click");
    looping.loop = true;
    looping.play();
    step();
    world().clock().setTimeScale(0);
    step();
    EXPECT_TRUE(inventory->audioPaused);
    EXPECT_TRUE(looping.isPaused());
    step();
    world().clock().setTimeScale(1);
    step();
    EXPECT_FALSE(inventory->audioPaused);
    EXPECT_TRUE(looping.isPlaying());
}

TEST_F(Inventory, TheHolderTakesTheViewsPositionAndRotationAfterEveryFrame) {
    loadAndSettle(1);
    lookAt(world().find("Main Camera")->transform().position() + engine::Vec3{3, 1, 2});
    const engine::Transform& camera = world().find("Main Camera")->transform();
    EXPECT_LT((inventory->transform().position() - camera.position()).magnitude(), 1e-4f);
    const engine::Vec3 holderForward = inventory->transform().forward(), cameraForward = camera.forward();
    EXPECT_LT((holderForward - cameraForward).magnitude(), 1e-4f);
}

}  // namespace
}  // namespace weapontest
