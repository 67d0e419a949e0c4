// The player's frame: slow motion and bullet time, menu and pause, sight zoom, the crosshair and
// hit marker, and the use ray.
#include "vitals_fixture.h"

namespace vitalstest {
namespace {

// Real time: a frame of 1/60 s of the wall clock, whatever the time scale.
TEST_F(VitalsFixture, HeadShotSlowsTimeForThreeRealSeconds) {
    game::krelplayer& player = spawn(false);
    player.OnHeadshotregistry(false);
    EXPECT_TRUE(log.contains("Headshot has been registered for the krel script to do more now"));
    EXPECT_TRUE(log.contains("SlowMOEffect is true"));
    EXPECT_TRUE(log.contains("Starting slowmo effect"));
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.2f);
    run(2.95);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 0.2f);
    // run() counts wall-clock seconds while the game clock advances by scaled time: 2.95 s at 0.2
    // is 0.59 s. Had the effect been timed on the game clock, its three seconds would last 15 real
    // ones.
    EXPECT_NEAR(world.clock().time(), 2.95 * 0.2, 0.01);
    EXPECT_FALSE(log.contains("Ending slowmo effect"));
    run(0.1);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), 1.0f);
    EXPECT_TRUE(log.contains("Ending slowmo effect"));
}

struct HeadshotCase {
    const char* name;
    bool effectOn;
    bool probablistic;
    std::uint64_t draw;  // raw bits: 0 gives r = 0, all ones r = 99
    bool slows;
};

class Headshot : public VitalsFixture, public ::testing::WithParamInterface<HeadshotCase> {};

TEST_P(Headshot, SlowsOnlyWhenTheEffectIsOnAndTheChanceHits) {
    const HeadshotCase& c = GetParam();
    game::krelplayer& player = spawn(false);
    // The only draw is fixed before the headshot is registered. scripted is declared ahead of
    // useScripted, so it is destroyed after the override built on it.
    engine::ScriptedRandom scripted({c.draw});
    engine::GlobalRandomOverride useScripted(scripted);
    PlayerPref::IsSlowMOEffect = c.effectOn;
    player.OnHeadshotregistry(c.probablistic);
    EXPECT_EQ(log.contains("Starting slowmo effect"), c.slows);
    EXPECT_FLOAT_EQ(world.clock().timeScale(), c.slows ? 0.2f : 1.0f);
}

// The draws are picked so that one condition decides each row. EffectOff has probablistic false,
// which slows time in RagdollPathAlways, so only the switch can stop it. RagdollPathAlways gets
// the draw that fails in ChanceMisses, so it passes only if the chance is not consulted.
INSTANTIATE_TEST_SUITE_P(Vitals, Headshot,
                         ::testing::Values(HeadshotCase{"EffectOff", false, false, 0, false},
                                           HeadshotCase{"RagdollPathAlways", true, false, ~0ull, true},
                                           HeadshotCase{"ChanceHits", true, true, 0, true},
                                           HeadshotCase{"ChanceMisses", true, true, ~0ull, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Slow motion that ends behind a pause keeps the game paused, and the pause resumes at full speed.
TEST_F(VitalsFixture, SlowMotionEndingDuringAPauseLeavesThePauseAlone) {
    game::krelplayer& player = spawn(false);
    player.SlowMo(3);
    run(0.5);
    feeder.held = {"Pause"};
    run(kFrame);
    feeder.held.clear();
    EXPECT_TRUE(player.paused);
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
    // 0.5 s plus one frame plus 3 s passes the three-second end while the time scale is 0. The log
    // line below can only appear if slow motion is timed on the real clock, since the game clock
    // stands still.
    run(3.0);
    EXPECT_TRUE(log.contains("Ending slowmo effect"));
    // Ending slow motion must not write 1 over the pause's 0, or the game would run on behind the
    // pause.
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
    feeder.held = {"Pause"};
    run(kFrame);
    EXPECT_FALSE(player.paused);
    EXPECT_EQ(world.clock().timeScale(), 1.0f);
}

// The menu opened during slow motion remembers 0.2; once slow motion has ended, closing the menu
// resumes at full speed rather than slow for good.
TEST_F(VitalsFixture, MenuClosedAfterSlowMotionEndedResumesAtFullSpeed) {
    game::krelplayer& player = spawn(false);
    player.OnHeadshotregistry(false);
    run(0.5);
    feeder.held = {"Main Menu"};
    run(kFrame);
    feeder.held.clear();
    EXPECT_FLOAT_EQ(player.menuTime, 0.2f);
    run(3.0);
    EXPECT_TRUE(log.contains("Ending slowmo effect"));
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
    feeder.held = {"Main Menu"};
    run(kFrame);
    EXPECT_FALSE(player.menuDisplayed);
    EXPECT_EQ(world.clock().timeScale(), 1.0f);
}

TEST_F(VitalsFixture, BulletTimeTogglesAndTimesOut) {
    game::krelplayer& player = spawn(false);
    feeder.held = {"Bullet Time"};
    run(kFrame);
    EXPECT_TRUE(player.bulletTimeActive);
    EXPECT_FLOAT_EQ(walker->moveSpeedMult, 2.0f);
    // Half a second is about 30 frames. Reading the held state instead of the press would flip
    // bullet time on each of them.
    run(0.5);  // held, not pressed again
    EXPECT_TRUE(player.bulletTimeActive);
    feeder.held.clear();
    run(kFrame);
    feeder.held = {"Bullet Time"};
    run(kFrame);
    EXPECT_FALSE(player.bulletTimeActive);
    EXPECT_FLOAT_EQ(walker->moveSpeedMult, 1.0f);

    // The argument is a duration in seconds: bullet time still runs at 0.95 s and has ended by
    // 1.15 s. The button is still down from the step above but is no new press, so it does not
    // interfere.
    player.ActivateBulletTime(1.0f);
    EXPECT_TRUE(player.bulletTimeActive);
    run(0.95);
    EXPECT_TRUE(player.bulletTimeActive);
    run(0.2);
    EXPECT_FALSE(player.bulletTimeActive);
}

TEST_F(VitalsFixture, EffectSourcesFollowTheTimeScale) {
    spawn(false);
    world.clock().setTimeScale(0.2f);
    run(kFrame);
    EXPECT_FLOAT_EQ(effects->pitch, 0.2f);
    EXPECT_FLOAT_EQ(marker->pitch, 0.2f);
    EXPECT_EQ(effects->spatialBlend, 0.0f);
}

// Replaces the whole held set: buttons not listed are released, and an empty list releases all.
// Nothing is sampled until the next run(), so two presses of one button need a frame with it
// released in between.
void press(RigFeeder& feeder, std::initializer_list<std::string> buttons) {
    feeder.held = std::set<std::string>(buttons);
}

// With a gameplay manager the pause press is the manager's: the player's toggle stays out of it.
TEST_F(VitalsFixture, APauseIsLeftToTheGameplayManager) {
    game::krelplayer& player = spawn();
    run(2.5);
    press(feeder, {"Pause"});
    run(kFrame);
    EXPECT_FALSE(player.paused);
    EXPECT_TRUE(manager->isPaused);
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
    // The release is sampled while the time scale is 0, so input has to be read on frames in which
    // game time does not advance; otherwise the second press would not register as new.
    press(feeder, {});
    run(kFrame);
    // A second press on the pause screen is the manager's resume, never the player's own toggle.
    press(feeder, {"Pause"});
    run(kFrame);
    EXPECT_FALSE(player.paused);
    EXPECT_FALSE(manager->isPaused);
    EXPECT_EQ(world.clock().timeScale(), 1.0f);
}

TEST_F(VitalsFixture, MenuStopsTimeAndRestoresIt) {
    game::krelplayer& player = spawn(false);
    press(feeder, {"Main Menu"});
    run(kFrame);
    EXPECT_TRUE(player.menuDisplayed);
    EXPECT_TRUE(menu->enabled());
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
    press(feeder, {"Pause"});  // no pause while the menu is up
    run(kFrame);
    EXPECT_FALSE(player.paused);
    press(feeder, {});
    run(kFrame);
    press(feeder, {"Main Menu"});
    run(kFrame);
    EXPECT_FALSE(player.menuDisplayed);
    EXPECT_FALSE(menu->enabled());
    EXPECT_EQ(world.clock().timeScale(), 1.0f);
}

// One stretch of input, checked at its end. The steps of a case run in order on the same player,
// so each starts from the state the last one left.
struct ZoomStep {
    bool hold;
    double seconds;
    bool zoomed;  // after the step
};

// mode is written to sights->zoomMode: 0 zooms while held, 1 toggles on each press, 2 does both,
// depending on how long the button is down.
struct ZoomCase {
    const char* name;
    int mode;
    std::vector<ZoomStep> steps;
};

class SightZoom : public VitalsFixture, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(SightZoom, FollowsTheSightsMode) {
    spawn(false);
    sights->zoomMode = GetParam().mode;
    int n = 0;
    for (const ZoomStep& step : GetParam().steps) {
        press(feeder, step.hold ? std::initializer_list<std::string>{"Zoom"} : std::initializer_list<std::string>{});
        run(step.seconds);
        EXPECT_EQ(vitals->zoomed, step.zoomed) << "step " << n;
        ++n;
    }
}

// In mode 2 the length of the press decides what the release does: after 0.2 s the zoom stays on,
// after 0.6 s it drops, so the limit lies between. In mode 1 the zoom changes on the press, as the
// third step shows: it is already off while the button is still down.
INSTANTIATE_TEST_SUITE_P(
    Vitals, SightZoom,
    ::testing::Values(ZoomCase{"HoldZoomsWhileHeld", 0, {{true, 0.1, true}, {false, 0.1, false}}},
                      ZoomCase{"ToggleKeepsItUntilTheNextPress",
                               1,
                               {{true, 0.1, true}, {false, 0.5, true}, {true, 0.1, false}, {false, 0.1, false}}},
                      ZoomCase{"BothTapToggles", 2, {{true, 0.2, true}, {false, 0.5, true}, {true, 0.2, false}}},
                      ZoomCase{"BothLongPressUnzoomsOnRelease", 2, {{true, 0.6, true}, {false, 0.1, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VitalsFixture, ProneOrAWeaponThatCannotZoomKeepsTheSightsDown) {
    spawn(false);
    weapon->canZoom = false;
    press(feeder, {"Zoom"});
    run(0.1);
    EXPECT_FALSE(vitals->zoomed);
    weapon->canZoom = true;
    press(feeder, {});
    run(0.1);
    press(feeder, {"Zoom"});
    run(0.1);
    EXPECT_TRUE(vitals->zoomed);
    walker->prone = true;  // and crawling
    walker->inputY = 1.0f;
    run(3 * kFrame);  // the walker sees itself moving, then crawling
    // An ASSERT, because without crawling the next check would say nothing about prone: the Zoom
    // button is still held and the weapon can zoom.
    ASSERT_TRUE(walker->proneMove);
    EXPECT_FALSE(vitals->zoomed);
}

TEST_F(VitalsFixture, CrosshairReturnsNoSoonerThanAFifthOfASecondAfterZooming) {
    spawn(false);
    sights->zoomMode = 0;
    engine::UiImage* cross = vitals->CrosshairGuiTexture.get();
    ASSERT_NE(cross, nullptr);
    press(feeder, {"Zoom"});
    run(0.3);
    EXPECT_FALSE(cross->enabled());
    EXPECT_FALSE(vitals->crosshairVisibleState);
    press(feeder, {});
    // Counted from the release, 0.15 s is inside the 0.2 s delay, and 0.25 s, after the next run,
    // is past it.
    run(0.15);
    EXPECT_FALSE(cross->enabled());
    run(0.1);
    EXPECT_TRUE(cross->enabled());
}

TEST_F(VitalsFixture, HitMarkerShowsForThreeTenthsOfASecond) {
    game::krelplayer& player = spawn(false);
    engine::UiImage* hitMarker = player.hitmarkerGuiTexture.get();
    ASSERT_NE(hitMarker, nullptr);
    EXPECT_FALSE(hitMarker->enabled());
    player.UpdateHitTime();
    run(0.25);
    EXPECT_TRUE(hitMarker->enabled());
    EXPECT_TRUE(player.hitMarkerState);
    run(0.1);
    EXPECT_FALSE(hitMarker->enabled());
    EXPECT_FALSE(player.hitMarkerState);
}

TEST_F(VitalsFixture, CrosshairSizeFollowsTheScreenWidth) {
    game::krelplayer& player = spawn(false);
    player.crosshairSize = 0.05f;
    run(kFrame);
    // The size is a share of the screen width: 64 / 0.05 means a width of 1280 here, and 1920 x
    // 0.05 gives 96 below. x is minus half the width, which centres the rectangle around zero.
    EXPECT_FLOAT_EQ(player.crossRect.width, 64.0f);
    EXPECT_FLOAT_EQ(player.crossRect.x, -32.0f);
    world.screen().width = 1920;
    run(kFrame);
    EXPECT_FLOAT_EQ(player.crossRect.height, 96.0f);
    EXPECT_FLOAT_EQ(player.oldWidth, 1920.0f);
}

// A short tap on the pick-up button while looking at a usable object picks it up, once.
TEST_F(VitalsFixture, TappingUseOnAUsableObjectPicksItUp) {
    game::krelplayer& player = spawn(false);
    engine::SceneObject& crate = boxAhead("Crate", 1.5f);
    crate.setTag("Usable");
    UsableStandIn& usable = crate.addComponent<UsableStandIn>();
    run(0.1);
    EXPECT_TRUE(player.hit.valid());
    EXPECT_TRUE(player.crosshairTextureState);  // the pick-up reticle
    input->pickup();
    run(0.2);
    ASSERT_EQ(usable.pickedUpBy.size(), 1u);
    EXPECT_EQ(usable.pickedUpBy[0], &player.object());
    EXPECT_EQ(usable.activated, 1);
    EXPECT_TRUE(walker->cancelSprint);
    input->pickup();  // locked for a second after the pulse
    run(0.5);
    EXPECT_EQ(usable.pickedUpBy.size(), 1u);
}

// The use key (E, the touch button and the pad button all press the rig's "Use") taps the same way.
TEST_F(VitalsFixture, TappingTheUseKeyOnAUsableObjectPicksItUp) {
    game::krelplayer& player = spawn(false);
    engine::SceneObject& crate = boxAhead("Crate", 1.5f);
    crate.setTag("Usable");
    UsableStandIn& usable = crate.addComponent<UsableStandIn>();
    run(0.1);
    feeder.held = {"Use"};
    run(0.1);
    // Unlike pickup(), the key has to be let go by hand: a tap is a short hold followed by a
    // release, and 0.1 s is short enough.
    feeder.held.clear();
    run(0.2);
    ASSERT_EQ(usable.pickedUpBy.size(), 1u);
    EXPECT_EQ(usable.pickedUpBy[0], &player.object());
    EXPECT_EQ(usable.activated, 1);
    // A long press is no tap: it picks up nothing more.
    run(0.5);
    feeder.held = {"Use"};
    run(1.0);
    EXPECT_EQ(usable.pickedUpBy.size(), 1u);
}

TEST_F(VitalsFixture, NothingInReachRestoresTheAimingReticle) {
    game::krelplayer& player = spawn(false);
    engine::SceneObject& crate = boxAhead("Crate", 1.5f);
    // No UsableStandIn is added: the Usable tag is enough to bring up the pick-up reticle.
    crate.setTag("Usable");
    run(0.1);
    EXPECT_TRUE(player.crosshairTextureState);
    // Destroying the crate while it is the ray's current target also checks that player.hit lets
    // go of an object that no longer exists.
    world.destroy(crate);
    run(0.1);
    EXPECT_FALSE(player.hit.valid());
    EXPECT_FALSE(player.crosshairTextureState);
}

TEST_F(VitalsFixture, TappingUseOnTheGroundSendsFollowersThere) {
    RegistryStandIn& registry = world.createObject("NPC Manager").addComponent<RegistryStandIn>();
    spawn(false);
    boxAhead("Ground", 20.0f, 0);
    run(0.6);  // past the half-second between commands
    EXPECT_TRUE(registry.movedTo.empty());
    input->pickup();
    run(0.1);
    ASSERT_EQ(registry.movedTo.size(), 1u);
    // The order carries the point the ray meets, half a unit nearer than the 20 the box was placed
    // at, and not the box's own position.
    EXPECT_NEAR(registry.movedTo[0].z, 19.5f, 1e-3f);
}

// faction 0 is an enemy and 1 a friend. meleeDelay becomes the weapon's meleeSwingDelay, where a
// value above 0 stands for a melee weapon and 0 for a gun. commanded is the number of commands
// expected after one tap.
struct NpcCase {
    const char* name;
    int faction;
    bool behind;
    float meleeDelay;
    bool backstab;
    int commanded;
};

class NpcInReach : public VitalsFixture, public ::testing::WithParamInterface<NpcCase> {};

TEST_P(NpcInReach, BackstabsEnemiesFromBehindAndCommandsFriends) {
    const NpcCase& c = GetParam();
    spawn(false);
    weapon->meleeSwingDelay = c.meleeDelay;
    engine::SceneObject& body = boxAhead("Character", 1.5f, 13);
    NpcStandIn& npc = body.addComponent<NpcStandIn>();
    body.addComponent<CharacterHealthStandIn>();
    npc.factionNum = c.faction;
    npc.playerIsBehind = c.behind;
    run(0.1);
    EXPECT_EQ(vitals->canBackstab, c.backstab);
    EXPECT_EQ(vitals->crosshairTextureState, c.faction == 1);
    input->pickup();
    run(0.2);
    EXPECT_EQ(npc.commanded, c.commanded);
}

// A backstab needs an enemy, a position behind it and a melee weapon. The second and third rows
// each take away one of these from the first; the last is a friend, and only there does the tap
// give a command.
INSTANTIATE_TEST_SUITE_P(Vitals, NpcInReach,
                         ::testing::Values(NpcCase{"EnemyFromBehindWithAKnife", 0, true, 0.5f, true, 0},
                                           NpcCase{"EnemyFacingUs", 0, false, 0.5f, false, 0},
                                           NpcCase{"EnemyBehindButAGun", 0, true, 0.0f, false, 0},
                                           NpcCase{"FriendIsCommanded", 1, false, 0.0f, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The crosshair is drawn while its object is shown and its image enabled.
bool drawn(const engine::SceneObject& crossHair) {
    return crossHair.activeSelf() && crossHair.getComponent<engine::UiImage>()->enabled();
}

TEST_F(VitalsFixture, SniperZoomHandsTheCrosshairToTheScopeAndBack) {
    spawn();
    engine::SceneObject& crossHair = world.createObject("crossHair1");
    crossHair.addComponent<engine::UiImage>();
    manager->GPMain.crossHair1 = &crossHair;
    run(0.1);
    EXPECT_TRUE(drawn(crossHair));
    PlayerPref::CurrentWeaponName = "Sniper";
    sights->zoomMode = 1;
    press(feeder, {"Zoom"});
    run(0.1);
    EXPECT_TRUE(vitals->zoomed);
    EXPECT_TRUE(PlayerPref::IsZoom);
    EXPECT_FALSE(drawn(crossHair));
    // In toggle mode this release changes nothing; it is there so that the second Zoom is a new
    // press. That press has to get through although PlayerPref::IsZoom now limits which input is
    // read.
    press(feeder, {});
    run(0.1);
    press(feeder, {"Zoom"});
    run(0.1);
    EXPECT_FALSE(vitals->zoomed);
    EXPECT_FALSE(PlayerPref::IsZoom);
    EXPECT_TRUE(drawn(crossHair));
}

// Held sights come down on release; the scope view must come down with them.
TEST_F(VitalsFixture, TheScopeViewEndsWithTheZoomHoweverTheSightsComeDown) {
    spawn();
    PlayerPref::CurrentWeaponName = "Sniper";
    sights->zoomMode = 0;  // hold
    press(feeder, {"Zoom"});
    run(0.1);
    ASSERT_TRUE(PlayerPref::IsZoom);
    press(feeder, {});
    run(0.1);
    EXPECT_FALSE(vitals->zoomed);
    // A flag left set here would keep the input in its scope mode, in which jumpHold, for one, is
    // no longer updated.
    EXPECT_FALSE(PlayerPref::IsZoom);
}

}  // namespace
}  // namespace vitalstest
