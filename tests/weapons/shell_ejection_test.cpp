// Ejected cases: when they leave the gun, their life on a stepped clock, and the pool's turns.
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "game/state/player_pref.h"
#include "tests/weapons/muzzle_probe.h"

namespace weapontest {
namespace {

using Shells = MuzzleScene;

TEST(ShellDetach, FollowsThePlatformBulletTimeAimAndMovementRules) {
    struct Case {
        const char* what;
        game::ShellRideState state;
        bool detach, inherit;
    };
    using S = game::ShellRideState;
    const Case cases[] = {
        {"standing, early", S{.sinceEjection = 0.4f}, false, false},
        {"standing, past the parent time", S{.sinceEjection = 0.55f}, true, false},
        {"bullet time holds it only its own time", S{.sinceEjection = 0.25f, .bulletTimeActive = true}, true, false},
        {"bullet time, early", S{.sinceEjection = 0.15f, .bulletTimeActive = true}, false, false},
        {"dead-zone aiming", S{.sinceEjection = 0.15f, .dzAiming = true}, true, false},
        {"switching lets go at once", S{.sinceEjection = 0.0f, .switching = true}, true, false},
        {"sprinting lets go at once, keeping none of the run",
         S{.sinceEjection = 0.0f, .sprintActive = true, .canRun = false, .moving = true}, true, false},
        {"a cancelled sprint holds on", S{.sinceEjection = 0.1f, .sprintActive = true, .cancelSprint = true}, false,
         false},
        {"prone and crawling", S{.sinceEjection = 0.0f, .prone = true, .moving = true}, true, false},
        {"moving when it cannot run takes the player's speed",
         S{.sinceEjection = 0.6f, .canRun = false, .moving = true}, true, true},
        {"moving with a run in hand does not", S{.sinceEjection = 0.6f, .canRun = true, .moving = true}, true, false},
        {"on a platform, early, even sprinting", S{.sinceEjection = 0.1f, .playerParented = true, .sprintActive = true},
         false, false},
        {"on a platform it always takes the player's speed", S{.sinceEjection = 0.6f, .playerParented = true}, true,
         true},
        {"on a platform in bullet time", S{.sinceEjection = 0.25f, .playerParented = true, .bulletTimeActive = true},
         true, true},
    };
    for (const Case& c : cases) {
        const game::ShellDetach d = game::shellDetach(c.state, {0.5f, 0.2f, 0.1f});
        EXPECT_EQ(d.detach, c.detach) << c.what;
        EXPECT_EQ(d.inheritVelocity, c.inherit) << c.what;
    }
}

// One shot of the MP5: the case rides with the gun, lets go, lands with one sound however often
// it bounces, and is back in the pool when its time is up.
TEST_F(Shells, ACaseRidesDetachesLandsOnceAndGoesBack) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = arm("MP5");
    ASSERT_TRUE(mp5.spawnShell);
    clickFire();
    ASSERT_EQ(mp5.shotsFired, 1);
    engine::SceneObject* shell = mp5.shell.get();
    ASSERT_NE(shell, nullptr);
    auto* ejection = shell->getComponent<game::ShellEjection>();
    ASSERT_NE(ejection, nullptr);
    EXPECT_EQ(shell, entry(mp5.shellRBPoolIndex).pooledObjs.front().get()) << "the entry's first copy";
    EXPECT_TRUE(shell->activeSelf());
    EXPECT_EQ(shell->layer(), 12);
    EXPECT_EQ(shell->parent(), mp5.weaponMesh.get()) << "riding with the weapon model";
    ASSERT_TRUE(ejection->caseModel);
    EXPECT_EQ(ejection->caseModel->layer(), 8) << "drawn with the gun while it rides";
    // The push outlives the reset of the copy: the case leaves the gun sideways, with its spin.
    const engine::Rigidbody* body = ejection->RigidbodyComponent.get();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(engine::dot(body->velocity(), mp5.transform().right()), 1.0f);
    EXPECT_GT(body->angularVelocity().magnitude(), 1.0f);

    const std::vector<engine::AudioClipRef>& landing = ejection->shellSounds;
    ASSERT_FALSE(landing.empty());
    int sounds = newSoundsOf(landing);
    const float ejected = ejection->startTime;
    while (now() < ejected + inventory->shellParentTime - frame) {
        step();
        sounds += newSoundsOf(landing);
        ASSERT_EQ(shell->parent(), mp5.weaponMesh.get()) << "let go early, at " << now() - ejected;
    }
    run(2 * frame);
    EXPECT_FALSE(ejection->parentState);
    EXPECT_EQ(shell->parent(), nullptr) << "out in the world";
    EXPECT_EQ(ejection->caseModel->layer(), 12);

    while (now() < ejected + static_cast<float>(mp5.shellDuration) - frame) {
        step();
        sounds += newSoundsOf(landing);
        ASSERT_TRUE(shell->activeSelf()) << "gone early, at " << now() - ejected;
    }
    EXPECT_EQ(sounds, 1) << "one landing sound";
    EXPECT_LT(shell->transform().position().y, 0.3f) << "it came to rest on the ground";
    EXPECT_TRUE(ejection->settled) << "and lies still, out of the physics step";
    run(3 * frame);
    EXPECT_FALSE(shell->activeSelf());
    EXPECT_EQ(shell->parent(), &pool().object()) << "parked in the pool again";
}

TEST_F(Shells, TheLandingSoundFollowsTheSoundSetting) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        loadAndSettle(2);
        game::PlayerPref::IsSoundOn = soundOn;
        game::WeaponBehavior& mp5 = arm("MP5");
        clickFire();
        ASSERT_TRUE(mp5.shell);
        const auto landing = mp5.shell->getComponent<game::ShellEjection>()->shellSounds;
        int sounds = newSoundsOf(landing);
        for (double t = 0; t < 2.0; t += frame) {
            step();
            sounds += newSoundsOf(landing);
        }
        EXPECT_EQ(sounds, soundOn ? 1 : 0);
        game::PlayerPref::IsSoundOn = true;
    }
}

// Sustained fire past the entry's size: the copies go out in turn and the oldest come back to the
// gun, with no case made or lost on the way.
TEST_F(Shells, SustainedFireTakesTheCopiesInTurn) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = arm("MP5");
    game::MultiDimensionalPool& cases = entry(mp5.shellRBPoolIndex);
    const std::size_t copies = cases.pooledObjs.size();
    ASSERT_EQ(copies, static_cast<std::size_t>(cases.poolSize));
    ASSERT_LT(copies, static_cast<std::size_t>(mp5.bulletsLeft)) << "a magazine outlasts the entry";

    // The first copy lies settled on the ground by the time its turn comes again: the trigger is
    // let go for a second once every copy is out, so however it bounced it has come to rest.
    std::vector<const engine::SceneObject*> handedOut;
    bool firstSettled = false;
    hold("Fire");
    for (double t = 0; t < 4.0 && mp5.bulletsLeft > 0; t += frame) {
        const int before = mp5.shotsFired;
        if (handedOut.size() == copies && !firstSettled) {
            release("Fire");
            run(1.0);
            firstSettled = cases.pooledObjs.front()->getComponent<game::ShellEjection>()->settled;
            hold("Fire");
        }
        step();
        if (mp5.shotsFired != before) handedOut.push_back(mp5.shell.get());
        if (mp5.shotsFired != before && handedOut.size() == copies + 1) {
            const auto* body = mp5.shell->getComponent<engine::Rigidbody>();
            EXPECT_FALSE(body->isKinematic);
            EXPECT_GT(engine::dot(body->velocity(), mp5.transform().right()), 1.0f) << "taken again, it flies again";
        }
    }
    release("Fire");
    EXPECT_TRUE(firstSettled);
    ASSERT_EQ(handedOut.size(), 30u);
    for (std::size_t i = 0; i < handedOut.size(); ++i)
        EXPECT_EQ(handedOut[i], cases.pooledObjs[i % copies].get()) << "shot " << i;
    EXPECT_EQ(cases.pooledObjs.size(), copies);
    EXPECT_EQ(cases.nextActive, static_cast<int>(30 % copies));
    // A copy taken again starts its life again.
    const auto* again = cases.pooledObjs.front()->getComponent<game::ShellEjection>();
    EXPECT_TRUE(again->soundState || now() - again->startTime > 0.3f);
    EXPECT_GT(again->startTime, cases.pooledObjs.back()->getComponent<game::ShellEjection>()->startTime);
}

// A weapon whose index names an entry of something else than cases (here the gore bursts, which
// nothing else in a shot uses) hands that copy straight back, rather than leaving it on at the gun.
TEST_F(Shells, AnIndexOfAnotherEntryHandsItsCopyBack) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = arm("MP5");
    mp5.shellRBPoolIndex = goreBursts;
    clickFire();
    ASSERT_EQ(mp5.shotsFired, 1);
    EXPECT_FALSE(mp5.shell);
    for (const auto& copy : entry(goreBursts).pooledObjs) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->parent(), &pool().object());
    }
}

// A case its entry does not list (a content slip) still switches itself off when its time is up.
TEST_F(Shells, ACaseItsEntryDoesNotKnowStillSwitchesOff) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = arm("MP5");
    clickFire();
    ASSERT_TRUE(mp5.shell);
    engine::SceneObject& shell = *mp5.shell;
    auto& ejection = *shell.getComponent<game::ShellEjection>();
    ejection.RBPoolIndex = mp5.shellRBPoolIndex + 1;
    run(mp5.shellDuration + 0.1);
    EXPECT_FALSE(shell.activeSelf());
}

// In third person the first-person model is hidden by its scale; with no weapon mesh of the
// visible body to eject from, a shot ejects no case rather than one that shrinks away with it.
TEST_F(Shells, AThirdPersonShotEjectsNoCase) {
    loadAndSettle(2);
    game::WeaponBehavior& mp5 = arm("MP5");
    mp5.CameraControlComponent->thirdPersonActive = true;
    clickFire();
    ASSERT_EQ(mp5.shotsFired, 1);
    EXPECT_FALSE(mp5.shell);
    for (const auto& copy : entry(mp5.shellRBPoolIndex).pooledObjs) EXPECT_FALSE(copy->activeSelf());
}

}  // namespace
}  // namespace weapontest
