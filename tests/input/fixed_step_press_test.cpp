// A press reaches exactly one fixed step, whatever the frame rate, and frame code sees it in
// its own frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/type_registry.h"
#include "input_fixture.h"

namespace input_test {
namespace {

// Counts sprint taps the way a walker reads them: in its fixed step.
struct TapCounter : Component {
    int stepDowns = 0, stepUps = 0, frameDowns = 0;
    bool downThisFrame = false;
    void onFixedUpdate() override {
        const InputRig& rig = InputSystem::rigOf(world());
        if (rig.getButtonDown("Sprint")) ++stepDowns;
        if (rig.getButtonUp("Sprint")) ++stepUps;
    }
    void onUpdate() override {
        downThisFrame = InputSystem::rigOf(world()).getButtonDown("Sprint");
        if (downThisFrame) ++frameDowns;
    }
};

TapCounter& addCounter(InputWorld& w) {
    registerType<TapCounter>("FixedStepTapCounter");
    return w.world.createObject("Walker").addComponent<TapCounter>();
}

TEST(FixedStepPress, EveryTapReachesOneFixedStepAtAnyFrameRate) {
    constexpr int kTaps = 20;
    for (const int hz : {30, 60, 144, 240}) {
        SCOPED_TRACE(std::to_string(hz) + " Hz");
        InputWorld w;
        TapCounter& counter = addCounter(w);
        const double frame = 1.0 / hz;
        // Taps a quarter of a second apart at odd offsets, so they fall on every phase of the
        // 0.02 s step; every other one goes down and up within a single frame.
        std::vector<long long> tapFrames;
        for (int i = 0; i < kTaps; ++i) tapFrames.push_back(std::lround((0.1 + 0.253 * i) / frame));
        const long long frames = tapFrames.back() + hz;
        std::size_t next = 0;
        bool releaseDue = false;
        for (long long f = 0; f < frames; ++f) {
            std::vector<InputEvent> events;
            if (releaseDue) events.push_back(key(Key::LeftShift, false));
            releaseDue = false;
            const bool tap = next < tapFrames.size() && tapFrames[next] == f;
            if (tap) {
                events.push_back(key(Key::LeftShift, true));
                if (next % 2 == 1)
                    events.push_back(key(Key::LeftShift, false));
                else
                    releaseDue = true;
                ++next;
            }
            w.step(events, frame);
            EXPECT_EQ(counter.downThisFrame, tap) << "frame " << f;
        }
        EXPECT_EQ(counter.stepDowns, kTaps);
        EXPECT_EQ(counter.stepUps, kTaps);
        EXPECT_EQ(counter.frameDowns, kTaps);
    }
}

TEST(FixedStepPress, APressMadeWhilePausedDoesNotReachPlay) {
    InputWorld w;
    TapCounter& counter = addCounter(w);
    w.world.clock().setTimeScale(0.0f);
    w.step({key(Key::LeftShift, true)});
    w.step({key(Key::LeftShift, false)});
    EXPECT_EQ(counter.frameDowns, 1) << "the paused interface still sees it";
    w.world.clock().setTimeScale(1.0f);
    for (int i = 0; i < 10; ++i) w.step();
    EXPECT_EQ(counter.stepDowns, 0);
    EXPECT_EQ(counter.stepUps, 0);
}

}  // namespace
}  // namespace input_test
