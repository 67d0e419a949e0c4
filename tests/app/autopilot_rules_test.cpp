// The autopilot's decisions as tables: how fast it turns, how far its aim misses, whom it
// shoots, when it reloads and switches, where it walks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/autopilot/aiming.h"
#include "app/autopilot/navigation.h"
#include "app/autopilot/perception.h"
#include "app/autopilot/weapon_hand.h"

namespace autopilot {
namespace {

// Table-driven checks of the autopilot's rules, run without a world or a scene: each test builds
// plain values, calls one or two functions and compares the answer with a row of expected results.
// The rules for targets, weapons and movement are pure choices, so their rows stand alone. The
// turning hand and the trigger finger carry state from call to call, so their tests step them
// through frames of a sixtieth of a second and need a fresh object for each run. Distances are in
// metres, angles in degrees, with yaw 0 along +z and yaw 90 along +x.
constexpr float kFrame = 1.0f / 60.0f;

// Treats yaw and pitch as a flat plane, so a cap on this length limits both axes together: a step
// of 3 in yaw and 4 in pitch counts as 5.
float length(ViewAngles a) { return std::sqrt(a.yaw * a.yaw + a.pitch * a.pitch); }

// The hand turns a view that follows it exactly; returns the view after `seconds`, checking the
// caps on every frame.
TEST(Turning, NeverFasterThanTheCapAndSettlesWithoutOvershoot) {
    struct Case {
        ViewAngles error;
    };
    // The rows cover a tiny error, a mixed one, a quarter turn, almost a half turn with pitch, and
    // pitch alone. The longest, {-179, 40}, is about 183 degrees, which takes at least 0.76 s at
    // 240 degrees a second and so fits into the 90 frames.
    const Case cases[] = {{{0.5f, 0}}, {{10, -3}}, {{90, 0}}, {{-179, 40}}, {{0, -60}}};
    const TurnLimits limits;
    for (const Case& c : cases) {
        TurnHand hand;
        ViewAngles left = c.error;
        ViewAngles lastRate{};
        float overshoot = 0;
        for (int frame = 0; frame < 90; ++frame) {
            const ViewAngles step = turnStep(hand, left, kFrame, limits);
            // The cap holds for the combined step, not for each axis; the small slack only absorbs
            // float rounding.
            EXPECT_LE(length(step), limits.maxDegreesPerSecond * kFrame + 1e-3f) << c.error.yaw;
            // The change of rate is measured as a vector, so a swing from yaw to pitch at constant
            // speed counts as acceleration too. Since lastRate begins at zero, the first frame
            // also checks that the hand starts from rest.
            const ViewAngles change{hand.rate.yaw - lastRate.yaw, hand.rate.pitch - lastRate.pitch};
            EXPECT_LE(length(change), limits.maxDegreesPerSecondSquared * kFrame + 1e-2f) << c.error.yaw;
            lastRate = hand.rate;
            // The view obeys each step in full, so the remaining error shrinks by exactly what the
            // hand returned and feeds the next call.
            left = {left.yaw - step.yaw, left.pitch - step.pitch};
            // Past the mark means the sign of the error flipped.
            if (left.yaw * c.error.yaw < 0) overshoot = std::max(overshoot, std::fabs(left.yaw));
        }
        EXPECT_LT(length(left), 0.5f) << "error " << c.error.yaw << ", " << c.error.pitch << " after 1.5 s";
        EXPECT_LT(overshoot, 2.0f) << c.error.yaw;
    }
}

TEST(Turning, AHalfTurnTakesAPersonsTimeNotAFrame) {
    TurnHand hand;
    const TurnLimits limits;
    ViewAngles left{180, 0};
    int frames = 0;
    // The frame limit ends the loop after 10 s of game time, so a hand that never arrives fails
    // the upper bound below instead of hanging the test.
    while (length(left) > 1 && frames < 600) {
        const ViewAngles step = turnStep(hand, left, kFrame, limits);
        left = {left.yaw - step.yaw, left.pitch - step.pitch};
        ++frames;
    }
    // 180 degrees at 240 a second is 0.75 s at the very least.
    EXPECT_GE(frames, 45);
    // The upper bound is 2 s, which leaves 1.25 s beyond the bare minimum for speeding up and
    // slowing down.
    EXPECT_LE(frames, 120);
    // The hand still carries the rate of the turn it has just made, yet a frame of zero length
    // must move nothing at all.
    EXPECT_EQ(length(turnStep(hand, {30, 0}, 0, limits)), 0) << "no time, no turn";
}

TEST(Turning, LookUnitsAreDegreesAtTheFirstRunSetting) {
    const engine::Vec2 units = lookUnits({2.5f, -1});
    EXPECT_FLOAT_EQ(units.x, 2.5f);
    EXPECT_FLOAT_EQ(units.y, -1);
    // The setting divides: 2 degrees at half the sensitivity need 2 / 0.5 = 4 units, so that the
    // view still turns by 2.
    EXPECT_FLOAT_EQ(lookUnits({2, 0}, 0.5f).x, 4);
}

TEST(Angles, TowardAPointAndTheShortWayRound) {
    const ViewAngles ahead = anglesToward({0, 1, 0}, {0, 1, 10});
    EXPECT_NEAR(ahead.yaw, 0, 1e-4);
    EXPECT_NEAR(ahead.pitch, 0, 1e-4);
    // The point lies 1 to the east and 1 up: yaw 90, and a rise of 1 over a level distance of 1
    // gives a pitch of 45. Positive pitch is up.
    const ViewAngles rightUp = anglesToward({0, 0, 0}, {1, 1, 0});
    EXPECT_NEAR(rightUp.yaw, 90, 1e-3);
    EXPECT_NEAR(rightUp.pitch, 45, 1e-3);
    // The error runs from the first angle to the second: -170 - 170 = -340, and adding a full
    // circle gives 20. Without the wrap the view would spin the long way round.
    EXPECT_NEAR(angleError({170, 0}, {-170, 0}).yaw, 20, 1e-3);
    EXPECT_NEAR(angleError({-170, 0}, {170, 0}).yaw, -20, 1e-3);
}

TEST(AimError, StaysInsideItsDiscAndFollowsTheSeed) {
    for (std::uint64_t seed : {1u, 2u, 3u, 12345u}) {
        AimError error(seed, 1.1f);
        // The second generator shares the seed and is redrawn in step with the first; both must
        // agree exactly at each draw, which makes a run repeatable.
        AimError again(seed, 1.1f);
        float widest = 0;
        for (int i = 0; i < 2000; ++i) {
            // The first pass reads the error before any redraw, so the constructor itself must
            // already leave a valid point inside the disc.
            EXPECT_LE(length(error.current()), 1.1f + 1e-5f) << "seed " << seed;
            EXPECT_EQ(error.current().yaw, again.current().yaw);
            EXPECT_EQ(error.current().pitch, again.current().pitch);
            widest = std::max(widest, length(error.current()));
            error.redraw();
            again.redraw();
        }
        EXPECT_GT(widest, 0.9f) << "the disc is used, not only its middle";
    }
    AimError one(1), two(2);
    EXPECT_NE(one.current().yaw, two.current().yaw);
    // A radius of zero turns the error off completely, whatever the seed.
    EXPECT_EQ(length(AimError(7, 0).current()), 0);
}

TEST(AimError, TriggerWaitsForTheCrosshairOnTheMark) {
    struct Case {
        ViewAngles error;
        float radius, distance;
        bool fire;
    };
    // A radius of 0.12 m seen from 20 m spans about 0.34 degrees, from 2 m about 3.4. The first
    // row is 0.42 degrees off, slightly more than the bare 0.34, so it passes only because the
    // rule grants some tolerance; 1 degree at 20 m is already too much.
    const Case cases[] = {
        {{0.3f, 0.3f}, 0.12f, 20, true},   // inside the tolerance
        {{1.0f, 0}, 0.12f, 20, false},     // a head at 20 m is small
        {{1.0f, 0}, 0.12f, 2, true},       // the same error on a head at arm's length
        {{10, 0}, 0.12f, 2, false},
    };
    for (const Case& c : cases) EXPECT_EQ(onTarget(c.error, c.radius, c.distance), c.fire) << c.error.yaw << " at " << c.distance;
}

// Sets just what the choice of target looks at; the other fields keep their defaults.
SeenEnemy enemy(float distance, bool inView, bool inClear) {
    SeenEnemy e;
    e.distance = distance;
    e.inView = inView;
    e.inClear = inClear;
    return e;
}

TEST(Targets, TheNearestTheScreenShowsAndNoWallHides) {
    struct Case {
        const char* name;
        std::vector<SeenEnemy> enemies;
        std::optional<std::size_t> target;
    };
    // The answer is an index into the list, not a distance. An enemy must be both in view and in
    // the clear before distance counts: in the wall case the one at 4 m drops out, which leaves
    // the one at 12 m, index 0.
    const Case cases[] = {
        {"none", {}, std::nullopt},
        {"nearest of two", {enemy(12, true, true), enemy(6, true, true)}, 1},
        {"the nearer one is behind a wall", {enemy(12, true, true), enemy(4, true, false)}, 0},
        {"the nearer one is off screen", {enemy(3, false, true), enemy(9, true, true)}, 1},
        {"all hidden", {enemy(3, false, true), enemy(5, true, false)}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseTarget(c.enemies), c.target) << c.name;

    // Hearing ignores the view but still needs a clear line. Within 14 m the one at 3 m is cut
    // off, so index 1 at 10 m wins; within 5 m only the cut-off one remains and there is no
    // answer.
    const std::vector<SeenEnemy> behind = {enemy(3, false, false), enemy(10, false, true), enemy(30, false, true)};
    EXPECT_EQ(nearestHeard(behind, 14), 1u) << "one off screen in the clear is heard and turned to";
    EXPECT_EQ(nearestHeard(behind, 5), std::nullopt);
}

TEST(Targets, InsideTheFieldOfView) {
    const ViewAngles view{0, 0};
    // 65 degrees high at 16:9 is about 97 wide.
    EXPECT_TRUE(insideView(view, {40, 0}, 65, 16.0f / 9));
    // The half width is atan(tan(32.5) * 16 / 9), about 48.6 degrees, so 40 is inside and 55 is
    // not. Upward the half height is just 32.5, which is why 40 fails there.
    EXPECT_FALSE(insideView(view, {55, 0}, 65, 16.0f / 9));
    EXPECT_FALSE(insideView(view, {0, 40}, 65, 16.0f / 9));
    EXPECT_TRUE(insideView({170, 0}, {-170, 10}, 65, 16.0f / 9)) << "across the wrap";
}

// A drawn semi-automatic in slot 2 with a magazine of 15; tests start from it and change the
// fields their case is about.
HandState gun(int magazine, int spare) {
    HandState h;
    h.drawn = true;
    h.magazine = magazine;
    h.magazineSize = 15;
    h.spare = spare;
    h.semiAuto = true;
    h.fireInterval = 0.16f;
    h.slot = 2;
    return h;
}

TEST(WeaponHand, ReloadsWhenEmptyOrLowAndSafe) {
    HandState blade = gun(0, 0);
    blade.melee = true;
    HandState busy = gun(0, 30);
    busy.reloading = true;
    HandState switching = gun(0, 30);
    switching.drawn = false;
    struct Case {
        const char* name;
        HandState hand;
        bool threatNear;
        bool reload;
    };
    // An empty magazine is reloaded even under threat, since the gun is useless otherwise. A low
    // one, 4 of 15, waits until no threat is near, and 8 of 15 does not count as low.
    const Case cases[] = {
        {"empty, a zombie near", gun(0, 30), true, true},
        {"low and safe", gun(4, 30), false, true},
        {"low with a zombie near", gun(4, 30), true, false},
        {"half full and safe", gun(8, 30), false, false},
        {"full", gun(15, 30), false, false},
        {"no spare rounds", gun(0, 0), false, false},
        {"a blade", blade, false, false},
        {"already reloading", busy, false, false},
        {"being drawn", switching, false, false},
    };
    // The rows with a blade, a running reload and a weapon being drawn all have an empty magazine,
    // so the state of the hand must be what stops the reload.
    for (const Case& c : cases) EXPECT_EQ(shouldReload(c.hand, c.threatNear), c.reload) << c.name;
}

TEST(WeaponHand, SwitchesWhenDryAndBackWhenAGunHasRounds) {
    // The fields are slot, name, whether it is a melee weapon, and the rounds left for it.
    const CarriedWeapon katana{9, "Katana", true, 0};
    const CarriedWeapon m9{2, "M9", false, 0};
    const CarriedWeapon mp5{3, "MP5", false, 60};
    const CarriedWeapon shotgun{7, "Shotgun", false, 12};
    HandState blade = gun(0, 0);
    blade.melee = true;
    blade.slot = 9;
    HandState dryMp5 = gun(0, 0);
    dryMp5.slot = 3;
    HandState switching = gun(0, 0);
    switching.drawn = false;
    // Empty hands are a state of their own: unlike a blade, which stays out when no gun has
    // rounds, they accept the blade as a last resort.
    HandState emptyHands = gun(0, 0);
    emptyHands.empty = true;
    emptyHands.slot = 0;
    struct Case {
        const char* name;
        HandState hand;
        std::vector<CarriedWeapon> carried;
        std::optional<int> draw;
    };
    // The answer is a slot number, not an index into the carried list. With the MP5 dry, the list
    // offers a blade, 12 shotgun shells and the MP5's own 0 rounds, so slot 7 is drawn. Spare
    // rounds for the gun in hand rule out a switch, because reloading comes first.
    const Case cases[] = {
        {"rounds left", gun(3, 0), {m9, katana}, std::nullopt},
        {"empty magazine with spare: reload instead", gun(0, 20), {m9, mp5}, std::nullopt},
        {"dry pistol, the blade", gun(0, 0), {m9, katana}, 9},
        {"dry, the gun with most rounds before the blade", dryMp5, {katana, shotgun, {3, "MP5", false, 0}}, 7},
        {"dry, nothing else", gun(0, 0), {m9}, std::nullopt},
        {"blade, a gun with rounds", blade, {katana, mp5}, 3},
        {"blade, every gun dry", blade, {katana, m9}, std::nullopt},
        {"mid-switch", switching, {m9, katana}, std::nullopt},
        {"empty hands, a gun with rounds", emptyHands, {katana, mp5}, 3},
        {"empty hands, only a blade", emptyHands, {katana, m9}, 9},
    };
    for (const Case& c : cases) EXPECT_EQ(weaponToDraw(c.hand, c.carried), c.draw) << c.name;
}

// Frame by frame: which frames "Fire" is held.
std::vector<int> heldFrames(TriggerFinger& finger, const HandState& hand, int frames) {
    std::vector<int> held;
    // The trigger is wanted on each frame and the hand never changes, so the magazine does not run
    // down and the gaps come from the finger alone. Time starts at 0 on each call, hence a new
    // finger for each run.
    for (int f = 0; f < frames; ++f)
        if (finger.update(true, hand, f * kFrame)) held.push_back(f);
    return held;
}

TEST(WeaponHand, TapsASemiAutomaticNoFasterThanItFires) {
    TriggerFinger finger;
    const std::vector<int> held = heldFrames(finger, gun(15, 30), 60);
    // At 0.16 s a shot, 9.6 frames round up to 10 between taps, so one second has room for six;
    // five are enough to pass.
    ASSERT_GE(held.size(), 5u);
    for (std::size_t i = 1; i < held.size(); ++i) {
        EXPECT_GT(held[i] - held[i - 1], 1) << "a frame up between taps";
        EXPECT_GE((held[i] - held[i - 1]) * kFrame, 0.16f - 1e-4f) << "no faster than the weapon";
    }
}

TEST(WeaponHand, HoldsAnAutomaticInBursts) {
    HandState mp5 = gun(30, 60);
    mp5.semiAuto = false;
    mp5.fireInterval = 0.0667f;
    TriggerFinger finger;
    const std::vector<int> held = heldFrames(finger, mp5, 120);
    ASSERT_FALSE(held.empty());
    // A run counts neighbouring held frames and a break in the numbers is one release. Since run
    // starts at 1 for the first held frame, the second frame in a row makes it 2.
    int longest = 0, run = 1, gaps = 0;
    for (std::size_t i = 1; i < held.size(); ++i) {
        if (held[i] == held[i - 1] + 1) {
            longest = std::max(longest, ++run);
        } else {
            run = 1;
            ++gaps;
        }
    }
    // 0.3 s is 18 frames, far longer than a tap.
    EXPECT_GE(longest * kFrame, 0.3f) << "held, not tapped";
    // One extra frame is allowed because a burst is counted in whole frames and both its first and
    // its last frame are held.
    EXPECT_LE(longest * kFrame, kBurstSeconds + kFrame);
    EXPECT_GE(gaps, 1) << "let go between bursts";
    TriggerFinger empty;
    EXPECT_TRUE(heldFrames(empty, gun(0, 30), 30).empty()) << "no trigger on an empty magazine";
}

TEST(Navigation, WhatToDoNext) {
    // Starts from a default situation and applies the row's change, so each row names only what
    // differs. The defaults must describe a quiet level, or the first row would not roam.
    const auto situation = [](auto change) {
        MoveSituation s;
        change(s);
        return s;
    };
    struct Case {
        const char* name;
        MoveSituation s;
        MoveMode mode;
    };
    // The rows fix the order of the rules. With a gun, 3 m means back away, 12 m hold and 40 m
    // close in; a blade closes in from 6 m and holds at 1 m. A needed pickup goes before hunting,
    // but an enemy at 5 m cancels the errand.
    const Case cases[] = {
        {"nothing about", situation([](MoveSituation&) {}), MoveMode::Roam},
        {"a zombie to find", situation([](MoveSituation& s) { s.enemyToHunt = true; }), MoveMode::Hunt},
        {"one in sight and in range", situation([](MoveSituation& s) { s.targetSeen = true, s.targetDistance = 12, s.nearestEnemy = 12; }), MoveMode::Hold},
        {"one in sight far off", situation([](MoveSituation& s) { s.targetSeen = true, s.targetDistance = 40, s.nearestEnemy = 40; }), MoveMode::CloseIn},
        {"one in reach", situation([](MoveSituation& s) { s.targetSeen = true, s.targetDistance = 3, s.nearestEnemy = 3; }), MoveMode::BackAway},
        {"one in reach, unseen", situation([](MoveSituation& s) { s.nearestEnemy = 2; }), MoveMode::BackAway},
        {"a blade and a zombie in sight", situation([](MoveSituation& s) { s.meleeInHand = true, s.targetSeen = true, s.targetDistance = 6, s.nearestEnemy = 6; }), MoveMode::CloseIn},
        {"a blade at arm's length", situation([](MoveSituation& s) { s.meleeInHand = true, s.targetSeen = true, s.targetDistance = 1, s.nearestEnemy = 1; }), MoveMode::Hold},
        {"hurt, health in the level", situation([](MoveSituation& s) { s.healthFraction = 0.3f, s.healthPickupKnown = true, s.enemyToHunt = true; }), MoveMode::FetchPickup},
        {"hurt, a zombie close", situation([](MoveSituation& s) { s.healthFraction = 0.3f, s.healthPickupKnown = true, s.nearestEnemy = 5; }), MoveMode::Roam},
        {"short of rounds, ammunition in the level", situation([](MoveSituation& s) { s.ammunitionLow = true, s.ammunitionPickupKnown = true; }), MoveMode::FetchPickup},
        {"healthy, health in the level", situation([](MoveSituation& s) { s.healthPickupKnown = true, s.enemyToHunt = true; }), MoveMode::Hunt},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseMove(c.s), c.mode) << c.name;
}

TEST(Navigation, BacksAwayFromTheZombieAndNotThroughAWall) {
    const engine::Vec3 from{0, 0, 0};
    const std::vector<engine::Vec3> zombie = {{0, 0, 3}};  // ahead, north
    const std::vector<engine::Vec3> spots = retreatCandidates(from, 5);
    ASSERT_EQ(spots.size(), 12u);
    std::vector<RetreatSpot> open;
    // A path of 5 m equals the straight distance on this circle, so none of these spots costs a
    // detour.
    for (const auto& s : spots) open.push_back({s, true, 5});
    // The result is an index into the spots passed in, which is why the position is looked up in
    // the same list.
    const auto best = chooseRetreat(from, zombie, open);
    ASSERT_TRUE(best);
    EXPECT_LT(open[*best].position.z, -4.9f) << "straight back, away from it";

    // A wall behind: the spots south are cut off or only reached the long way round.
    std::vector<RetreatSpot> walled = open;
    for (auto& s : walled)
        if (s.position.z < -2) s.reachable = false;
    walled[4].pathLength = 30;  // east-south-east: reachable, round the wall
    const auto aside = chooseRetreat(from, zombie, walled);
    ASSERT_TRUE(aside);
    EXPECT_GE(walled[*aside].position.z, -2.0f);
    EXPECT_NE(*aside, 4u) << "a long detour is no way out";
    // On a circle of 5 m, more than 4 m sideways leaves at most 3 m north or south.
    EXPECT_GT(std::fabs(walled[*aside].position.x), 4.0f) << "to the side, not into the zombie";

    for (auto& s : walled) s.reachable = false;
    // With no spot reachable there is no retreat, rather than the least bad one.
    EXPECT_EQ(chooseRetreat(from, zombie, walled), std::nullopt);
}

TEST(Navigation, ShootsAStrandedZombieFromTheNearestSpotThatSeesIt) {
    const engine::Vec3 roof{10, 3, 10};
    const float rings[] = {3, 6};
    // Eight spots for each ring, the inner ring first, all at the height of the stranded zombie.
    const std::vector<engine::Vec3> spots = vantageCandidates(roof, rings, 8);
    ASSERT_EQ(spots.size(), 16u);
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const float radius = i < 8 ? 3.0f : 6.0f;
        EXPECT_NEAR(std::hypot(spots[i].x - roof.x, spots[i].z - roof.z), radius, 1e-4) << i;
        EXPECT_FLOAT_EQ(spots[i].y, roof.y);
    }
    // More than 1 m sideways on a 6 m radius puts this spot at least 9.6 degrees off the
    // north-south line through the centre.
    EXPECT_GT(std::fabs(spots[8].x - roof.x), 1.0f) << "the outer ring is turned from the inner one";

    struct Case {
        const char* name;
        std::vector<VantageSpot> spots;
        std::optional<std::size_t> best;
    };
    // A spot needs both flags. In the second row the walks of 2 and 1 are shortest but each lacks
    // one flag, so 7 beats 12 and the answer is index 1.
    const Case cases[] = {
        {"none", {}, std::nullopt},
        {"the shortest walk of those that see it",
         {{{}, true, true, 12}, {{}, true, true, 7}, {{}, false, true, 2}, {{}, true, false, 1}}, 1},
        {"seen only from where no path leads", {{{}, true, false, 3}, {{}, false, true, 4}}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseVantage(c.spots), c.best) << c.name;
}

TEST(Navigation, StepsRoundWhereTheWayWasFoundBlocked) {
    struct Case {
        const char* name;
        std::vector<engine::Vec3> blocked;
        float preferredSide;
        std::optional<engine::Vec3> via;
    };
    // Walking north from the origin to 10 m, keeping 0.9 m from each blocked spot.
    const Case cases[] = {
        {"nothing blocked", {}, 1, std::nullopt},
        {"blocked well aside", {{2, 0, 5}}, 1, std::nullopt},
        {"blocked behind", {{0, 0, -1}}, 1, std::nullopt},
        {"blocked dead ahead: the preferred side, right", {{0, 0, 5}}, 1, engine::Vec3{1.4f, 0, 5}},
        {"blocked dead ahead: left", {{0, 0, 5}}, -1, engine::Vec3{-1.4f, 0, 5}},
        {"passing it on its right: further right", {{-0.4f, 0, 5}}, -1, engine::Vec3{1.0f, 0, 5}},
        {"the nearer of two", {{0.3f, 0, 8}, {0.2f, 0, 3}}, 1, engine::Vec3{-1.2f, 0, 3}},
    };
    for (const Case& c : cases) {
        // The via point lies level with the blocked spot, 1.4 m to one side: the clearance of 0.9
        // plus half a metre. The preferred side decides only when the spot is dead ahead; a spot
        // at x = -0.4 is already being passed on its right, so the detour goes to -0.4 + 1.4 = 1.0
        // although left was preferred.
        const auto via = detourAround({0, 0, 0}, {0, 0, 10}, c.blocked, 0.9f, c.preferredSide);
        ASSERT_EQ(via.has_value(), c.via.has_value()) << c.name;
        // Both sides are empty here, as the assertion above has shown, so there is no point to
        // compare.
        if (!via) continue;
        EXPECT_NEAR(via->x, c.via->x, 1e-4) << c.name;
        EXPECT_NEAR(via->z, c.via->z, 1e-4) << c.name;
    }
}

TEST(Navigation, FollowsThePathCornerByCorner) {
    const std::vector<engine::Vec3> corners = {{0, 0, 0}, {0, 0, 5}, {5, 0, 5}};
    EXPECT_EQ(nextCorner(corners, {0, 1, 0.1f}), 1u) << "the start is passed; height does not count";
    // Corner 1 is 0.2 m away and counts as reached, so the next one is returned.
    EXPECT_EQ(nextCorner(corners, {0, 0, 4.8f}), 2u);
    // Corner 1 is 2 m away and the goal 3 m, so going to the nearest corner would turn back; the
    // leg walked on decides instead.
    EXPECT_EQ(nextCorner(corners, {2, 0, 5}), 2u) << "on the second leg, never back to the start";
    EXPECT_EQ(nextCorner(corners, {2, 0, 6}), 2u) << "off the path beside the second leg";
    EXPECT_EQ(nextCorner(corners, {4.9f, 0, 5}), std::nullopt) << "arrived";
    EXPECT_EQ(nextCorner(std::vector<engine::Vec3>{}, {0, 0, 0}), std::nullopt);
}

TEST(Navigation, TheStickPushesTowardTheWayInTheViewsFrame) {
    struct Case {
        engine::Vec3 direction;
        float yaw;
        engine::Vec2 stick;
    };
    // Stick x is right and y is forward. Only the direction matters: a vector of length 3 still
    // gives 0.8. Facing east, north is at 0 - 90 = -90 degrees, so the stick goes to x = -0.8. The
    // vertical row has no level part to normalise and must give zero.
    const Case cases[] = {
        {{0, 0, 1}, 0, {0, 0.8f}},      // ahead
        {{0, 0, -3}, 0, {0, -0.8f}},    // behind: backwards
        {{1, 0, 0}, 0, {0.8f, 0}},      // to the right
        {{0, 0, 1}, 90, {-0.8f, 0}},    // facing east, north is on the left
        {{1, 0, 0}, 90, {0, 0.8f}},
        {{0, 5, 0}, 0, {0, 0}},         // straight up is nowhere to walk
    };
    for (const Case& c : cases) {
        const engine::Vec2 s = stickToward(c.direction, c.yaw);
        EXPECT_NEAR(s.x, c.stick.x, 1e-4) << c.yaw;
        EXPECT_NEAR(s.y, c.stick.y, 1e-4) << c.yaw;
        // Below the rim that would sprint and lower the weapon.
        EXPECT_LE(std::sqrt(s.x * s.x + s.y * s.y), 0.8f + 1e-4f);
    }
}

}  // namespace
}  // namespace autopilot
