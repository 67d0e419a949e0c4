/*
 * Checks the functions in game::perception that decide what a character notices, when it may
 * shoot, and how it moves, turns and patrols. They take plain values, with the current time passed
 * in as a number, so no world or clock is needed and a limit can be hit exactly. Tables place
 * their rows on or close beside the limits. Where a table starts from a base case, a row changes
 * one field of a fresh copy, so a failure points at one rule.
 */
#include <gtest/gtest.h>

#include "game/enemies/perception.h"

namespace {

using namespace game::perception;
using engine::Vec3;

TEST(Perception, HurtWindowWidensTheRangeSixfold) {
    struct Case { double now, attackedTime; float expected; };
    // The window lasts 6 s and leaves out its end. At 10.9 the hit is 5.9 s old and 30 becomes
    // 180; at 11 it is exactly 6 s old and the range is 30 again.
    for (const Case c : {Case{0, -16, 30}, Case{10, 5, 180}, Case{10.9, 5, 180}, Case{11, 5, 30}, Case{20, 5, 30}})
        EXPECT_FLOAT_EQ(perceptionRange(30, c.now, c.attackedTime), c.expected) << c.now << " " << c.attackedTime;
}

TEST(Perception, FactionOneIgnoresThePlayerUntilHurt) {
    EXPECT_FALSE(fightsPlayer(1, false));
    EXPECT_TRUE(fightsPlayer(1, true));
    for (int faction : {0, 2, 3, 7}) EXPECT_TRUE(fightsPlayer(faction, false)) << faction;
}

// A calm character does not see a player behind it; anything that alerts it does.
TEST(Perception, PlayerBehindOnlyFoolsACalmCharacter) {
    constexpr double now = 100;
    BackCheck calm;
    // The base case faces +z with the player towards -z, a dot product of -1, and nothing has
    // alerted it.
    calm.targetIsPlayer = true;
    calm.forward = {0, 0, 1};
    calm.toTarget = {0, 0, -1};
    EXPECT_TRUE(playerBehind(calm, now));

    struct Case { const char* what; BackCheck check; bool behind; };
    // Takes the change to a copy, so calm stays as it is for the next row.
    auto with = [&](auto change) { BackCheck c = calm; change(c); return c; };
    // The vectors have a length of about 1, so -z is the dot product and the limit lies between
    // -0.44 and -0.46. Hits 5 s and 7 s old lie on either side of the six-second window.
    const Case cases[] = {
        {"to the side (dot 0)", with([](BackCheck& c) { c.toTarget = {1, 0, 0}; }), false},
        {"just behind the line (dot -0.44)", with([](BackCheck& c) { c.toTarget = Vec3{0.898f, 0, -0.44f}; }), false},
        {"behind the line (dot -0.46)", with([](BackCheck& c) { c.toTarget = Vec3{0.888f, 0, -0.46f}; }), true},
        {"hunter", with([](BackCheck& c) { c.hunter = true; }), false},
        {"still pursuing", with([](BackCheck& c) { c.timeout = now + 1; }), false},
        {"hurt 5 s ago", with([](BackCheck& c) { c.attackedTime = now - 5; }), false},
        {"hurt 7 s ago", with([](BackCheck& c) { c.attackedTime = now - 7; }), true},
        {"heard him", with([](BackCheck& c) { c.heardPlayer = true; }), false},
        {"sprinting", with([](BackCheck& c) { c.playerSprinting = true; }), false},
        {"another character", with([](BackCheck& c) { c.targetIsPlayer = false; }), false},
    };
    for (const Case& c : cases) EXPECT_EQ(playerBehind(c.check, now), c.behind) << c.what;
}

TEST(Perception, GunfireIsHeardWithinTwoSecondsOfAShot) {
    const double now = 50;
    // The base case is heard: 20 m within a range of 30, weapon drawn, one second after the shot.
    // A row below spoils one condition.
    GunfireHearing h;
    h.distance = 20;
    h.listenRange = 30;
    h.weaponDrawn = true;
    h.shootStartTime = now - 1;
    EXPECT_TRUE(hearsGunfire(h, now));

    struct Case { const char* what; void (*change)(GunfireHearing&); };
    // Two rows sit exactly on a limit: a shot at 48 is 2 s old at time 50, and a distance of 30
    // equals the range. Both are deaf, so the limits themselves are outside.
    const Case deaf[] = {
        {"silent weapon", [](GunfireHearing& x) { x.silentShots = true; }},
        {"shot 2 s ago", [](GunfireHearing& x) { x.shootStartTime = 48; }},
        {"beyond listen range", [](GunfireHearing& x) { x.distance = 30; }},
        {"weapon dropped 2 s ago", [](GunfireHearing& x) { x.dropTime = 48; }},
        {"fighting another character", [](GunfireHearing& x) { x.targetIsPlayerOrNone = false; }},
        {"already heard", [](GunfireHearing& x) { x.heardPlayer = true; }},
        {"hunter", [](GunfireHearing& x) { x.hunter = true; }},
        {"empty hands", [](GunfireHearing& x) { x.weaponDrawn = false; }},
    };
    for (const Case& c : deaf) {
        // A fresh copy for each row; otherwise an earlier change would keep later rows deaf
        // whatever they test.
        GunfireHearing x = h;
        c.change(x);
        EXPECT_FALSE(hearsGunfire(x, now)) << c.what;
    }
}

TEST(Perception, SightRayHits) {
    EXPECT_EQ(classifySightHit(true, false, false, false), SightHit::Target);
    EXPECT_EQ(classifySightHit(false, true, false, false), SightHit::Passes);
    EXPECT_EQ(classifySightHit(false, false, false, false), SightHit::Blocks);
    // A friendly character not yet hurt sees nothing of the player through his own body.
    EXPECT_EQ(classifySightHit(true, false, true, true), SightHit::Blocks);
    // The third flag alone does not block. It takes the third and fourth together to turn a hit on
    // the target into a block.
    EXPECT_EQ(classifySightHit(true, false, true, false), SightHit::Target);
}

TEST(Perception, ShootsOnlyInReachAndFacing) {
    const Vec3 eye{0, 0.4f, 0};
    EXPECT_NEAR(aimAngle({0, 0, 1}, eye, {0, 5, 10}), 0.0f, 1e-4f);  // height does not count
    // Seen from above the target is 10 to the side and 10 ahead, hence 45 degrees; the eye's
    // height drops out.
    EXPECT_NEAR(aimAngle({0, 0, 1}, eye, {10, 0, 10}), 45.0f, 1e-3f);
    EXPECT_EQ(aimAngle({0, 0, 1}, eye, {0, 3, 0}), 0.0f);  // straight above: no heading
    struct Case { float d, angle; bool finished, shoots; };
    // Distance and angle must be strictly below 15 and 3, so the rows at exactly 15 and exactly 3
    // do not shoot. The last row is well within both and fails on the finished flag alone.
    for (const Case c : {Case{14.9f, 2.9f, true, true}, Case{15, 0, true, false}, Case{5, 3, true, false},
                         Case{5, 1, false, false}})
        EXPECT_EQ(mayShoot(c.d, 15, c.angle, 3, c.finished), c.shoots) << c.d << " " << c.angle;
}

TEST(Perception, OffMeshLinkSpeed) {
    EXPECT_FLOAT_EQ(agentSpeed(6, true), 6 * 4.2f);
    EXPECT_FLOAT_EQ(agentSpeed(6, false), 6);
}

TEST(Perception, GaitTable) {
    struct Case { bool mecanim; float speed; bool path, inAttack, over; std::string_view play; bool clear; Pace pace; };
    // An empty name means that no clip is to be played. While attacking at speed 6 the two
    // animation kinds differ: with mecanim set the character drops to a walk, without it the pace
    // stays Run and no clip is named.
    const Case cases[] = {
        {true, 6, true, false, true, "Run", false, Pace::Run},
        {true, 6, true, true, true, "Walk", false, Pace::Walk},
        {true, 1, true, false, true, "Walk", false, Pace::Walk},
        {true, 6, false, false, true, "Idle", false, Pace::Stand},
        {true, 0, true, false, false, "Attack", false, Pace::Stand},
        {false, 6, true, false, true, "Run", false, Pace::Run},
        {false, 6, true, true, true, "", false, Pace::Run},
        {false, 1, true, false, true, "Walk", false, Pace::Walk},
        {false, 0, true, false, true, "", true, Pace::Stand},
        {false, 0, true, true, true, "", false, Pace::Stand},
    };
    for (const Case& c : cases) {
        // The third field is 1 in every row. Speed 1 walks and 6 runs, unless an attack or a
        // missing path changes that.
        const Gait g = chooseGait({c.mecanim, c.speed, 1, c.path, c.inAttack, c.over});
        EXPECT_EQ(g.play, c.play) << c.mecanim << " " << c.speed << " " << c.path << " " << c.inAttack;
        EXPECT_EQ(g.clearAttacking, c.clear);
        EXPECT_EQ(g.pace, c.pace);
    }
}

TEST(Perception, PatrolGoesBackAndForth) {
    // A, B, C: A B C B A B C
    std::vector<int> visited{0};
    WaypointStep at{0, false};
    for (int i = 0; i < 6; ++i) {
        // The direction has to be fed back with the index: at B, index 1, the index alone cannot
        // tell whether C or A comes next.
        at = pickNextWaypoint(at.index, 3, at.countBackwards);
        visited.push_back(at.index);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 1, 0, 1, 2}));
}

TEST(Perception, YawTurnsAtItsRateAndLands) {
    EXPECT_FLOAT_EQ(stepYaw(0, 90, 0.1f), 18);
    // A full turn step is 18 degrees, as the line above shows, so 80 would reach 98; it stops at
    // 90 instead of swinging past.
    EXPECT_FLOAT_EQ(stepYaw(80, 90, 0.1f), 90);
    EXPECT_FLOAT_EQ(stepYaw(0, -90, 0.1f), -18);
}

}  // namespace
