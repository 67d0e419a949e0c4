// Frame pacing of the window where vsync does not hold the swap back, on a stepped clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/gl/frame_pacer.h"

namespace engine {
namespace {

// Runs frames that each take `work` seconds before their swap, and returns when each started.
std::vector<double> frameStarts(FramePacer& pacer, double work, int frames) {
    std::vector<double> starts;
    double now = 0;
    for (int i = 0; i < frames; ++i) {
        starts.push_back(now);
        now += work;
        now += pacer.waitAfterSwap(now);
    }
    return starts;
}

TEST(FramePacer, WithoutVsyncFramesKeepToTheDisplayRate) {
    struct Case {
        double displayHz;
        double expectedPeriod;
    };
    // An unknown or nonsensical rate counts as 60 a second.
    for (const Case c : {Case{60, 1 / 60.0}, Case{144, 1 / 144.0}, Case{0, 1 / 60.0}, Case{-5, 1 / 60.0},
                         Case{100000, 1 / 60.0}}) {
        FramePacer pacer(c.displayHz, /*vsyncWanted=*/true, /*vsyncGranted=*/false);
        EXPECT_TRUE(pacer.capping());
        const auto starts = frameStarts(pacer, 0.001, 120);
        // The first swap is the first the pacer sees; from there on frames are a period apart.
        for (std::size_t i = 2; i < starts.size(); ++i)
            ASSERT_NEAR(starts[i] - starts[i - 1], c.expectedPeriod, 1e-9) << c.displayHz << " Hz, frame " << i;
    }
}

TEST(FramePacer, VsyncGrantedButNotPacingIsCaughtAndCapped) {
    FramePacer pacer(60, true, true);
    EXPECT_FALSE(pacer.capping());
    const auto starts = frameStarts(pacer, 0.001, FramePacer::fastSwapsToCap + 120);
    EXPECT_TRUE(pacer.capping());
    // The last second of frames runs at the display's rate.
    const double lastSecond = starts.back() - starts[starts.size() - 61];
    EXPECT_NEAR(lastSecond, 1.0, 1e-6);
}

TEST(FramePacer, VsyncThatPacesIsLeftAlone) {
    // The swap itself blocks to the next refresh: frames arrive a period apart, with some jitter.
    FramePacer pacer(60, true, true);
    double now = 0;
    for (int i = 0; i < 600; ++i) {
        now += (i % 2 ? 0.9 : 1.1) / 60.0;
        EXPECT_EQ(pacer.waitAfterSwap(now), 0.0) << "frame " << i;
    }
    EXPECT_FALSE(pacer.capping());
}

TEST(FramePacer, VsyncNotAskedForNeverWaits) {
    FramePacer pacer(60, /*vsyncWanted=*/false, /*vsyncGranted=*/false);
    double now = 0;
    for (int i = 0; i < 100; ++i) EXPECT_EQ(pacer.waitAfterSwap(now += 0.0001), 0.0);
    EXPECT_FALSE(pacer.capping());
}

TEST(FramePacer, ALateFrameIsNotMadeUpInABurst) {
    FramePacer pacer(60, true, false);
    double now = 0;
    for (int i = 0; i < 10; ++i) now += 0.001 + pacer.waitAfterSwap(now + 0.001);
    // One frame of half a second; the frames after it still start a full period apart.
    now += 0.5;
    EXPECT_EQ(pacer.waitAfterSwap(now), 0.0);
    const double start = now;
    now += 0.001;
    EXPECT_NEAR(now + pacer.waitAfterSwap(now) - start, 1 / 60.0, 1e-9);
}

}  // namespace
}  // namespace engine
