/*
 * Checks how a world's clock turns frame lengths into game time, real time and fixed steps. The
 * tests drive it through World::run and World::step, then compare clock readings with the hook
 * calls counted by a StepCounter component. Each test builds its own World, so no clock state
 * carries over.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using namespace engine;

namespace {

struct StepCounter : Component {
    int fixedSteps = 0;
    int updates = 0;
    float fixedDelta = 0;
    void onFixedUpdate() override {
        ++fixedSteps;
        fixedDelta = world().clock().deltaTime();
    }
    void onUpdate() override { ++updates; }
};

TEST(ClockTest, FixedStepsFollowGameTime) {
    World world;
    StepCounter& c = world.createObject("O").addComponent<StepCounter>();
    world.run(1.0);  // 60 frames of 1/60 s; steps of 0.02 s
    EXPECT_EQ(c.updates, 60);
    EXPECT_EQ(c.fixedSteps, 50);
    EXPECT_FLOAT_EQ(c.fixedDelta, 0.02f);

    // The shorter step applies from here on: one more second adds 100 steps of 0.01 s to the
    // earlier 50, giving 150.
    world.clock().setFixedDeltaTime(0.01f);
    world.run(1.0);
    EXPECT_EQ(c.fixedSteps, 150);
}

TEST(ClockTest, TimeScaleZeroStopsGameTimeNotRealTime) {
    World world;
    StepCounter& c = world.createObject("O").addComponent<StepCounter>();
    world.run(0.5);
    const double gameBefore = world.clock().time();
    const int stepsBefore = c.fixedSteps;
    world.clock().setTimeScale(0.0f);
    world.run(0.5);
    EXPECT_DOUBLE_EQ(world.clock().time(), gameBefore);
    EXPECT_EQ(world.clock().deltaTime(), 0.0f);
    EXPECT_EQ(c.fixedSteps, stepsBefore);
    // Real and unscaled time also count the paused half: 0.5 s + 0.5 s = 1.0 s.
    EXPECT_NEAR(world.clock().realTime(), 1.0, 1e-9);
    EXPECT_NEAR(world.clock().unscaledTime(), 1.0, 1e-6);
    EXPECT_GT(world.clock().unscaledDeltaTime(), 0.0f);
}

TEST(ClockTest, SlowMotionScalesFrameTime) {
    World world;
    world.clock().setTimeScale(0.2f);
    world.step(0.1);
    EXPECT_NEAR(world.clock().deltaTime(), 0.02f, 1e-6f);
    EXPECT_NEAR(world.clock().unscaledDeltaTime(), 0.1f, 1e-6f);
}

TEST(ClockTest, SmoothedFrameTimeFollowsWithoutJumping) {
    World world;
    world.step(0.01);
    EXPECT_NEAR(world.clock().smoothDeltaTime(), 0.01f, 1e-6f);
    world.step(0.1);
    const float smooth = world.clock().smoothDeltaTime();
    EXPECT_GT(smooth, 0.01f);
    EXPECT_LT(smooth, 0.1f);
    // After 200 equal frames the smoothed value has closed in on 0.1 to within 0.0001.
    for (int i = 0; i < 200; ++i) world.step(0.1);
    EXPECT_NEAR(world.clock().smoothDeltaTime(), 0.1f, 1e-4f);
}

TEST(ClockTest, LongFramesAreCutAndSceneTimeRestarts) {
    World world;
    // A 5 s frame gives game time only 1/3 s, while real time takes the full 5 s.
    world.step(5.0);
    EXPECT_NEAR(world.clock().deltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(world.clock().realTime(), 5.0, 1e-9);
    world.run(1.0);
    world.markSceneLoaded();
    world.run(0.5);
    EXPECT_NEAR(world.clock().timeSinceSceneLoad(), 0.5, 1e-6);
}

}  // namespace
