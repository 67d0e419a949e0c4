#include <gtest/gtest.h>

#include <cmath>

#include "game/weapons/weapon_ballistics.h"

namespace {

using namespace game::ballistics;

// A selectable-mode weapon's spread relative to its automatic hip spread: semi is half at the hip,
// a fifth zoomed; automatic is a third zoomed; crouching takes a quarter off each.
TEST(Spread, ByZoomFireModeAndCrouch) {
    struct Case {
        bool zoomed, semi, crouched;
        float expected;
    };
    const float base = 0.06f;
    const Case cases[] = {
        {false, false, false, base},          {false, true, false, base * 0.5f},
        {true, false, false, base / 3},       {true, true, false, base / 5},
        {false, false, true, base * 0.75f},   {false, true, true, base * 0.5f * 0.75f},
        {true, false, true, base / 3 * 0.75f}, {true, true, true, base / 5 * 0.75f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(shotSpreadAmount({base, c.zoomed, c.semi, c.crouched}), c.expected)
            << "zoomed " << c.zoomed << " semi " << c.semi << " crouched " << c.crouched;
}

// Sustained fire: 1.2 for the first shots of a string, 2^0.6 on the 6th shot, 6^0.6 on the 10th
// (bulletsJustFired counts the shots before this one), and 1 without recoil increase.
TEST(Spread, GrowthOverAString) {
    struct Case {
        bool useRecoilIncrease;
        int bulletsJustFired;
        float divisor;
        float expected;
    };
    const Case cases[] = {
        {false, 9, 2, 1.0f},
        {true, 0, 2, 1.2f},  // a fresh string: what the string reset returns to
        {true, 4, 2, 1.2f},
        {true, 5, 2, std::pow(2.0f, 0.6f)},
        {true, 9, 2, std::pow(6.0f, 0.6f)},
        {true, 9, 0, 1.2f},   // a divisor of 0 grows nothing instead of to infinity
        {true, 9, -1, 1.2f},
    };
    for (const Case& c : cases) {
        const float g = recoilGrowth({c.useRecoilIncrease, c.bulletsJustFired, 4, c.divisor});
        EXPECT_TRUE(std::isfinite(g));
        EXPECT_NEAR(g, c.expected, 1e-5f) << "shots " << c.bulletsJustFired << " divisor " << c.divisor;
    }
    EXPECT_NEAR(std::pow(2.0f, 0.6f), 1.5157f, 1e-4f);
    EXPECT_NEAR(std::pow(6.0f, 0.6f), 2.9302f, 1e-4f);
}

TEST(Spread, OffsetsSpanPlusMinusGrowthTimesSpread) {
    EXPECT_FLOAT_EQ(sprayOffset(1.5f, 0.1f, 0, 1).x, 0.15f);
    EXPECT_FLOAT_EQ(sprayOffset(1.5f, 0.1f, 0, 1).y, -0.15f);
    EXPECT_FLOAT_EQ(sprayOffset(1.5f, 0.1f, 0.5f, 0.5f).x, 0);
}

TEST(Kick, StrengthsByPosture) {
    struct Case {
        bool zoomedOrProne, melee, crouchedMoving;
        KickStrengths expected;
    };
    const Case cases[] = {
        {true, false, false, {7, 2, 15}},             // aimed gun: the raw strengths
        {true, true, false, {7 * 1.75f, 2 * 1.75f, 7.5f}},  // a melee weapon keeps the hip factors
        {false, false, false, {7 * 1.75f, 2 * 1.75f, 7.5f}},
        {false, false, true, {7 * 2.75f, 2 * 2.75f, 7.5f}},
    };
    for (const Case& c : cases) {
        const KickStrengths k = kickStrengths({7, 2, 15, c.zoomedOrProne, c.melee, c.crouchedMoving});
        EXPECT_FLOAT_EQ(k.up, c.expected.up);
        EXPECT_FLOAT_EQ(k.side, c.expected.side);
        EXPECT_FLOAT_EQ(k.roll, c.expected.roll);
    }
}

TEST(Kick, Ranges) {
    EXPECT_FLOAT_EQ(kickSideRange(2).min, -4);
    EXPECT_FLOAT_EQ(kickSideRange(2).max, 4);
    EXPECT_FLOAT_EQ(kickUpRange(7).min, 10.5f);
    EXPECT_FLOAT_EQ(kickUpRange(7).max, 14);
    EXPECT_FLOAT_EQ(kickRollRange(10, true).min, 5);
    EXPECT_FLOAT_EQ(kickRollRange(10, true).max, 10);
    EXPECT_FLOAT_EQ(kickRollRange(10, false).min, -10);
    EXPECT_FLOAT_EQ(kickRollRange(10, false).max, -5);
}

TEST(Kick, ViewClimb) {
    ViewClimbInputs in;
    in.up = 12;
    in.side = 2;
    // Without growth: the plain factors.
    RecoilStep step = viewClimb(in);
    EXPECT_FLOAT_EQ(step.y, 12 * 0.125f);
    EXPECT_FLOAT_EQ(step.x, 2 * 0.25f + 0.75f);

    in.useRecoilIncrease = true;
    in.bulletsJustFired = 2;  // early in a string: k = 1.2
    step = viewClimb(in);
    EXPECT_FLOAT_EQ(step.y, 1.2f / 6 * 12 * 0.125f);
    EXPECT_FLOAT_EQ(step.x, 1.2f * 0.5f * (2 * 0.25f + 0.75f));

    in.bulletsJustFired = 7;  // n = 3: k = 4^(1.2 / 1.75)
    EXPECT_NEAR(viewClimbGrowth(in), std::pow(4.0f, 1.2f / 1.75f), 1e-5f);
    in.prone = true;
    EXPECT_FLOAT_EQ(viewClimbGrowth(in), 0.5f);
    in.prone = false;
    in.viewKickIncrease = 0;
    EXPECT_FLOAT_EQ(viewClimbGrowth(in), 1.2f);

    in.viewClimbUp = 0;
    in.viewClimbSide = 0;
    in.viewClimbRight = 0;
    step = viewClimb(in);
    EXPECT_EQ(step.x, 0);
    EXPECT_EQ(step.y, 0);
}

TEST(Hit, PushIsAlongTheUnitDirection) {
    // A first-person direction is about twice a unit vector long; the push is not.
    const engine::Vec3 push = pushForce({0, 0, 2}, 200, 0.02f);
    EXPECT_NEAR(push.z, 200 / (0.02f * 100), 1e-3f);
    EXPECT_NEAR(push.x, 0, 1e-6f);
}

TEST(Projectile, LaunchStrengthFuseAndDraw) {
    // The default force of 0 must give a draw factor, not 0 / 0.
    ProjectileLaunch launch = projectileLaunch({0, false, 1.5f, 0.5f, 2});
    EXPECT_TRUE(std::isfinite(launch.velFactor));
    EXPECT_FLOAT_EQ(launch.velFactor, 0.5f);
    EXPECT_FLOAT_EQ(launch.forceAmt, 0);
    EXPECT_FLOAT_EQ(launch.fuseTimeAmt, 2 * 0.5f + 0.2f);

    launch = projectileLaunch({20, true, 1.5f, 0.25f, 3});
    EXPECT_FLOAT_EQ(launch.forceAmt, 20 * 0.25f + 1.5f);
    EXPECT_FLOAT_EQ(launch.velFactor, 0.25f);
    EXPECT_FLOAT_EQ(projectileLaunch({20, false, 1.5f, 0.25f, 3}).forceAmt, 20);
}

// ---- The cadence gate.

constexpr FireCadence kRifle{0.097, 0.097, 0.1};

// Frames of `frame` seconds on a running clock, fire held throughout: how many shots leave in
// `seconds`, and their due times.
std::vector<double> holdFire(FireClock& clock, const FireCadence& cadence, double start, double seconds, double frame) {
    std::vector<double> due;
    for (double t = start; t < start + seconds - 1e-9; t += frame)
        if (const auto d = releaseShot(clock, cadence, t, false)) due.push_back(*d);
    return due;
}

TEST(Cadence, RunningClockKeepsTheRate) {
    // Frames shorter than the 0.2 x fireRate the gate absorbs give the exact cadence; a 30 Hz frame
    // is longer, so a shot waits for the frame after its due time and starts a fresh string there.
    struct Case {
        double frame;
        double maxSpacing;
    };
    for (const Case c : {Case{1.0 / 60, 0.097}, Case{1.0 / 144, 0.097}, Case{1.0 / 240, 0.097},
                         Case{1.0 / 30, 0.097 + 1.0 / 30}}) {
        FireClock clock;
        const std::vector<double> due = holdFire(clock, kRifle, 10.0, 2.0, c.frame);
        ASSERT_GE(due.size(), 2u);
        for (std::size_t i = 1; i < due.size(); ++i) {
            EXPECT_GE(due[i] - due[i - 1], 0.097 - 1e-9) << "frame " << c.frame;
            EXPECT_LE(due[i] - due[i - 1], c.maxSpacing + 1e-9) << "frame " << c.frame;
        }
        EXPECT_GE(due.size(), static_cast<std::size_t>(2.0 / c.maxSpacing)) << "frame " << c.frame;
    }
}

TEST(Cadence, TooSoonIsRefusedAndAPauseStartsAFreshString) {
    FireClock clock;
    ASSERT_TRUE(releaseShot(clock, kRifle, 5.0, false));
    EXPECT_FALSE(releaseShot(clock, kRifle, 5.0 + 0.097 * 0.79, false));
    // Just after the 0.8 point: released early, due at the exact time.
    const auto early = releaseShot(clock, kRifle, 5.0 + 0.097 * 0.81, false);
    ASSERT_TRUE(early);
    EXPECT_NEAR(*early, 5.097, 1e-9);
    // A pause: the string restarts at the time of the press.
    const auto fresh = releaseShot(clock, kRifle, 9.0, false);
    ASSERT_TRUE(fresh);
    EXPECT_DOUBLE_EQ(*fresh, 9.0);
    EXPECT_DOUBLE_EQ(clock.nextFireTime, 9.097);
}

TEST(Cadence, SlowMotionHoldRefusesButNotesTheString) {
    FireClock clock{1.0, 1.097};
    EXPECT_FALSE(releaseShot(clock, kRifle, 3.0, true));
    EXPECT_DOUBLE_EQ(clock.nextFireTime, 3.0);
    EXPECT_DOUBLE_EQ(clock.lastFireTime, 1.0);
}

TEST(Cadence, FrozenAudioClockFallsBackToItsOwnGameSchedule) {
    FireClocks clocks;
    clocks.audio = {100.0, 100.097};
    clocks.oldTime = 50.0;

    // Running: the audio schedule is used.
    ClockChoice choice = chooseFireClock(clocks, 100.2, 7.0);
    EXPECT_FALSE(choice.onGameTime);
    EXPECT_EQ(choice.clock, &clocks.audio);
    EXPECT_DOUBLE_EQ(choice.t, 100.2);

    // Frozen (reads what the last check read): game time, on a restarted game schedule.
    clocks.oldTime = 100.2;
    clocks.game = {3.0, 3.097};
    choice = chooseFireClock(clocks, 100.2, 7.0);
    EXPECT_TRUE(choice.onGameTime);
    EXPECT_TRUE(clocks.audioDisabled);
    EXPECT_EQ(choice.clock, &clocks.game);
    EXPECT_DOUBLE_EQ(clocks.game.nextFireTime, 0);
    // The audio schedule keeps audio times: the two clocks never meet.
    EXPECT_DOUBLE_EQ(clocks.audio.nextFireTime, 100.097);
    // Weapons keep firing at the rate on game time.
    std::vector<double> due = holdFire(clocks.game, kRifle, 7.0, 1.0, 1.0 / 60);
    EXPECT_GE(due.size(), 10u);
    EXPECT_LE(due.size(), 11u);

    // Still frozen: the game schedule is not restarted again.
    const FireClock before = clocks.game;
    chooseFireClock(clocks, 100.2, 8.0);
    EXPECT_DOUBLE_EQ(clocks.game.nextFireTime, before.nextFireTime);

    // Running again.
    choice = chooseFireClock(clocks, 100.5, 8.1);
    EXPECT_FALSE(clocks.audioDisabled);
    EXPECT_EQ(choice.clock, &clocks.audio);
}

}  // namespace
