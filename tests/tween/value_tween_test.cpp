/*
 * Checks the life of a value tween: when it starts, what it delivers each frame, when it completes
 * and what ends it early. Each test builds its own TweenWorld, starts tweens on an object, steps a
 * counted number of frames and then reads the gauge's records or the count of running tweens.
 * Because a step is 1/60 s, the frame counts decide exactly which moment is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tween_fixture.h"

namespace tween_test {
namespace {

TEST(ValueTween, RunsItsLengthAndEndsOnTheExactValueThenCompletesOnce) {
    TweenWorld w;
    tweenValue(w.object, TweenWorld::linear(0, 10, 1));
    w.frames(30);
    // The first step already delivers a value, so 30 frames give 30 updates, the last at half way:
    // 10 × 0.5 = 5.
    ASSERT_EQ(w.gauge.values.size(), 30u);
    EXPECT_NEAR(w.gauge.values.back(), 5.0f, 1e-3f);
    EXPECT_EQ(w.gauge.completions, 0);
    w.frames(30);
    EXPECT_EQ(w.gauge.values.size(), 60u);
    EXPECT_EQ(w.gauge.values.back(), 10.0f);
    EXPECT_EQ(w.gauge.completions, 1);
    w.frames(10);
    EXPECT_EQ(w.gauge.values.size(), 60u);
    EXPECT_EQ(w.gauge.completions, 1);
    EXPECT_EQ(tweenCount(w.object), 0u);
}

TEST(ValueTween, DefaultEasingIsExponentialEaseOut) {
    TweenWorld w;
    ValueTween t = TweenWorld::linear(1, 0, 15);
    t.ease = kDefaultEase;
    tweenValue(w.object, t);
    w.frames(450);  // half way
    // 450 frames are 7.5 s of 15. OutExpo has covered 0.96875 by then, so falling from 1 to 0
    // leaves 0.03125.
    EXPECT_NEAR(w.gauge.values.back(), 1.0f - 0.96875f, 1e-4f);
}

// One run of a one-second tween over 60 frames. At scale 0.5 those frames hold just 0.5 s of game
// time, so a game-time tween must still be unfinished.
struct TimeCase {
    const char* label;
    TweenTime time;
    float scale;
    int completionsAfterOneSecond;
};

TEST(ValueTween, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    const std::vector<TimeCase> cases = {
        {"game time at scale 1", TweenTime::Game, 1.0f, 1},
        {"game time at scale 0 stands still", TweenTime::Game, 0.0f, 0},
        {"real time at scale 0 runs on", TweenTime::Real, 0.0f, 1},
        {"game time at scale 0.5 takes twice as long", TweenTime::Game, 0.5f, 0},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.label);
        TweenWorld w;
        w.world.clock().setTimeScale(c.scale);
        ValueTween t = TweenWorld::linear(0, 1, 1);
        t.time = c.time;
        tweenValue(w.object, t);
        w.frames(60);
        EXPECT_EQ(w.gauge.completions, c.completionsAfterOneSecond);
        if (c.completionsAfterOneSecond == 0) {
            EXPECT_LT(w.gauge.values.back(), 1.0f);
        }
    }
}

TEST(ValueTween, ZeroLengthStillDeliversTheFinalValueAndCompletes) {
    TweenWorld w;
    tweenValue(w.object, TweenWorld::linear(3, 7, 0));
    w.frames(1);
    // The start value 3 is never delivered; the single update carries the end value.
    EXPECT_EQ(w.gauge.values, std::vector<float>{7.0f});
    EXPECT_EQ(w.gauge.completions, 1);
    // Even with time stood still.
    w.world.clock().setTimeScale(0.0f);
    tweenValue(w.object, TweenWorld::linear(3, 9, 0));
    w.frames(1);
    EXPECT_EQ(w.gauge.values.back(), 9.0f);
    EXPECT_EQ(w.gauge.completions, 2);
}

TEST(ValueTween, SeveralRunOnOneObjectAtOnce) {
    TweenWorld w;
    tweenValue(w.object, TweenWorld::linear(0, 1, 0.5f));
    ValueTween other = TweenWorld::linear(10, 20, 1);
    other.onUpdate = "SetOther";
    other.onComplete = "OtherDone";
    tweenValue(w.object, other);
    EXPECT_EQ(tweenCount(w.object), 2u);
    w.frames(30);
    EXPECT_EQ(w.gauge.completions, 1);
    EXPECT_EQ(w.gauge.otherCompletions, 0);
    // After 0.5 s the longer tween is half way from 10 to 20, while the shorter one has finished
    // and left the count.
    EXPECT_NEAR(w.gauge.others.back(), 15.0f, 1e-3f);
    EXPECT_EQ(tweenCount(w.object), 1u);
    w.frames(30);
    EXPECT_EQ(w.gauge.otherCompletions, 1);
    EXPECT_EQ(w.gauge.others.back(), 20.0f);
}

TEST(ValueTween, StopAllEndsEveryTweenOfTheObjectOnly) {
    TweenWorld w;
    SceneObject& bystander = w.world.createObject("Bystander");
    Gauge& bystanderGauge = bystander.addComponent<Gauge>();
    tweenValue(w.object, TweenWorld::linear(0, 1, 1));
    tweenValue(w.object, TweenWorld::linear(5, 6, 1));
    tweenValue(bystander, TweenWorld::linear(0, 1, 1));
    w.frames(10);
    stopAllTweens(w.object);
    const std::size_t seen = w.gauge.values.size();
    // 80 frames in all would have completed the stopped tweens, as they do the bystander's, so a
    // zero count here means they were really stopped.
    w.frames(70);
    EXPECT_EQ(w.gauge.values.size(), seen);
    EXPECT_EQ(w.gauge.completions, 0);
    EXPECT_EQ(tweenCount(w.object), 0u);
    EXPECT_EQ(bystanderGauge.completions, 1);
}

TEST(ValueTween, StoppedFromItsOwnUpdateItGoesNoFurther) {
    TweenWorld w;
    ValueTween t = TweenWorld::linear(0, 1, 1);
    t.update = [&](float) { stopAllTweens(w.object); };
    tweenValue(w.object, t);
    w.frames(60);
    // The named Set call and the update function both belong to this tween. Set is recorded for
    // the frame in which the stop happens, and not again.
    EXPECT_EQ(w.gauge.values.size(), 1u);
    EXPECT_EQ(w.gauge.completions, 0);
}

TEST(ValueTween, CompletionCanStartTheNextLinkOfAChain) {
    // The bouncing marker: down over 0.25 s, then up, for ever.
    TweenWorld w;
    int links = 0;
    // Assigning next to t.complete copies the function, but the copy still refers to links and
    // next by reference, so both must outlive the frames that run it.
    std::function<void()> next = [&] {
        ++links;
        ValueTween t = TweenWorld::linear(0, links % 2 ? -5.0f : 0.0f, 0.25f);
        t.complete = next;
        tweenValue(w.object, t);
    };
    next();
    w.frames(60);
    // Each link takes 15 frames, so hand-overs fall on frames 15, 30, 45 and 60. Losing a frame at
    // each would end the fourth link on frame 63, too late for this count.
    EXPECT_EQ(links, 5);  // four links done in one second, the fifth running
    EXPECT_EQ(w.gauge.completions, 4);
    EXPECT_EQ(tweenCount(w.object), 1u);
}

// Starts one tween from its first onUpdate and notes the clock at both ends; -1 means that the
// moment has not come yet.
struct Starter : Component {
    double startedAt = -1;
    double completedAt = -1;
    void onUpdate() override {
        if (startedAt >= 0) return;
        startedAt = world().clock().time();
        ValueTween t;
        t.duration = 1.0f;
        t.complete = [this] { completedAt = world().clock().time(); };
        tweenValue(object(), t);
    }
};

TEST(ValueTween, StartedFromAFrameHookItLastsItsLengthFromThatFrame) {
    TweenWorld w;
    // Moves the clock off zero, so that the length is measured from the starting frame and not
    // from the world's beginning.
    w.frames(3);
    Starter& starter = w.object.addComponent<Starter>();
    w.frames(80);
    ASSERT_GE(starter.completedAt, 0.0);
    // The tolerance is far below one frame of about 0.0167 s, so starting or ending a frame off
    // would fail.
    EXPECT_NEAR(starter.completedAt - starter.startedAt, 1.0, 1e-4);
}

TEST(ValueTween, DelayHoldsTheStart) {
    TweenWorld w;
    ValueTween t = TweenWorld::linear(0, 1, 0.5f);
    t.delay = 0.5f;
    tweenValue(w.object, t);
    // 29 frames are 0.483 s, still inside the delay. The next 31 reach 1 s, which is the delay
    // plus the length.
    w.frames(29);
    EXPECT_TRUE(w.gauge.values.empty());
    w.frames(31);
    EXPECT_EQ(w.gauge.completions, 1);
}

TEST(ValueTween, AReceiverComponentOnAnotherObjectTakesTheCalls) {
    TweenWorld w;
    SceneObject& panel = w.world.createObject("Panel");
    Gauge& panelGauge = panel.addComponent<Gauge>();
    ValueTween t = TweenWorld::linear(0, 2, 0.1f);
    // The tween still belongs to w.object; the receiver changes just who gets Set and Done.
    t.receiver = &panelGauge;
    tweenValue(w.object, t);
    w.frames(10);
    EXPECT_TRUE(w.gauge.values.empty());
    EXPECT_EQ(panelGauge.values.back(), 2.0f);
    EXPECT_EQ(panelGauge.completions, 1);
}

TEST(ValueTween, EndsWithItsObjectOrReceiver) {
    TweenWorld w;
    tweenValue(w.object, TweenWorld::linear(0, 1, 1));
    w.frames(5);
    w.world.clearScene();
    w.frames(60);  // nothing left to call, nothing crashes
    // The object is looked up by name because the reference w.object no longer refers to a living
    // object.
    EXPECT_EQ(w.world.find("GP_Manager"), nullptr);

    TweenWorld v;
    SceneObject& panel = v.world.createObject("Panel");
    Gauge& panelGauge = panel.addComponent<Gauge>();
    ValueTween t = TweenWorld::linear(0, 1, 1);
    t.receiver = &panelGauge;
    tweenValue(v.object, t);
    v.frames(5);
    v.world.destroy(panel);
    v.frames(2);
    // The owner is still alive here: losing the receiver alone is enough to end the tween.
    EXPECT_EQ(tweenCount(v.object), 0u);
}

TEST(ValueTween, AnUpdateNobodyTakesIsLoggedOnce) {
    TweenWorld w;
    ValueTween t = TweenWorld::linear(0, 1, 0.5f);
    t.onUpdate = "UpdateArmor";
    // Gauge has no operation called UpdateArmor. With the completion name cleared, that is the one
    // name left to look up, and it is tried over many frames yet logged once.
    t.onComplete.clear();
    tweenValue(w.object, t);
    LogCapture log;
    w.frames(40);
    EXPECT_EQ(log.count("Tween on \"GP_Manager\": nothing takes \"UpdateArmor\""), 1u);
}

}  // namespace
}  // namespace tween_test
