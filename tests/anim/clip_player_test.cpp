/*
 * Plays generated clips on a ClipPlayer and checks the resulting pose, play state, weights, events
 * and log output. The fixture supplies a world, one object and its player; a test adds clips,
 * starts them, lets simulated frames pass and then reads the object back. Ramp and hold clips
 * drive the object's local x unless told otherwise, so x() shows which clip won and how far it has
 * run. Clips reach the player directly through addClip() or by name from the shared animation
 * library, which is emptied after each test.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/clip_player.h"
#include "engine/core/log.h"

namespace {

using animtest::holdClip;
using animtest::kFrame;
using animtest::rampClip;
using engine::ClipPlayer;
using engine::WrapMode;

class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override { animtest::registerTestTypes(); }
    // The library is reached through a free function and outlives the fixture, so a clip left in
    // it would still be found by later tests.
    void TearDown() override { engine::animationLibrary().clear(); }

    float x() const { return rig.transform().localPosition().x; }
    // Time passes in frame-sized steps, so play heads stop near the requested time and not exactly
    // on it; that is why most checks use a tolerance.
    void seconds(double s) { world.run(s, kFrame); }

    // Declaration order matters: rig is created in world and player on rig, so world has to be
    // constructed first and destroyed last.
    engine::World world;
    engine::SceneObject& rig = world.createObject("Rig");
    ClipPlayer& player = rig.addComponent<ClipPlayer>();
};

TEST_F(ClipPlayerTest, OnceClipPlaysToItsEndThenStopsAndRewinds) {
    player.addClip(rampClip("ramp", 1.0f, WrapMode::Once));
    ASSERT_TRUE(player.play("ramp"));
    seconds(0.5);
    EXPECT_NEAR(x(), 0.5f, 1e-3f);
    EXPECT_TRUE(player.isPlaying("ramp"));
    // The total is now 1.1 s on a 1 s clip. The end value has to be written before the stop
    // rewinds the head, or x would fall back to 0.
    seconds(0.6);
    EXPECT_FLOAT_EQ(x(), 1.0f) << "the end pose stays";
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.state("ramp")->time(), 0.0);
}

TEST_F(ClipPlayerTest, LoopWrapsAndNormalizedTimeCountsLoops) {
    player.addClip(rampClip("ramp", 1.0f, WrapMode::Loop));
    player.play("ramp");
    seconds(1.5);
    // The state keeps the unwrapped head, 1.5 loops, while the pose is sampled at the wrapped time
    // 0.5.
    EXPECT_NEAR(player.state("ramp")->normalizedTime(), 1.5, 1e-3);
    EXPECT_NEAR(x(), 0.5f, 1e-3f);
    EXPECT_TRUE(player.isPlaying("ramp"));
}

TEST_F(ClipPlayerTest, ClampForeverHoldsTheEndAndKeepsPlaying) {
    player.addClip(rampClip("ramp", 1.0f, WrapMode::ClampForever));
    player.play("ramp");
    seconds(2.0);
    EXPECT_FLOAT_EQ(x(), 1.0f);
    EXPECT_TRUE(player.isPlaying("ramp"));
}

TEST_F(ClipPlayerTest, NegativeSpeedPlaysBackwards) {
    player.addClip(rampClip("loop", 1.0f, WrapMode::Loop));
    auto& state = *player.state("loop");
    state.speed = -1.0f;
    // A backward play needs a head start at the end: from 1.0, 0.25 s at speed -1 leads to 0.75.
    // One more second gives -0.25, which wraps to 0.75 again.
    state.setNormalizedTime(1.0);
    player.play("loop");
    seconds(0.25);
    EXPECT_NEAR(x(), 0.75f, 1e-3f);
    seconds(1.0);
    EXPECT_NEAR(x(), 0.75f, 1e-3f) << "a backward loop wraps past the start";

    player.addClip(rampClip("once", 1.0f, WrapMode::Once, 10.0f, 20.0f));
    auto& once = *player.state("once");
    // At speed -2, 0.25 s moves the head from 1.0 to 0.5, halfway between 10 and 20. The next 0.5
    // s would take it to -0.5, so it is held at the start and the play ends.
    once.speed = -2.0f;
    once.setNormalizedTime(1.0);
    player.play("once");
    seconds(0.25);
    EXPECT_NEAR(x(), 15.0f, 1e-2f);
    seconds(0.5);
    EXPECT_FLOAT_EQ(x(), 10.0f) << "a backward play ends at the start";
    EXPECT_FALSE(player.isPlaying("once"));
}

TEST_F(ClipPlayerTest, PlayDoesNotRestartAPlayingClipButRewindDoes) {
    player.addClip(rampClip("ramp", 2.0f, WrapMode::Loop, 0.0f, 2.0f));
    player.play("ramp");
    seconds(0.5);
    player.play("ramp");
    // time() is in seconds: half a second into this 2 s clip reads 0.5, where the normalized time
    // would be 0.25.
    EXPECT_NEAR(player.state("ramp")->time(), 0.5, 1e-3);
    player.rewind("ramp");
    EXPECT_EQ(player.state("ramp")->time(), 0.0);
    player.stop("ramp");
    EXPECT_FALSE(player.isPlaying("ramp"));
}

TEST_F(ClipPlayerTest, CrossFadeMovesWeightsLinearlyAndStopsTheFadedClip) {
    player.addClip(holdClip("low", 0.0f));
    player.addClip(holdClip("high", 10.0f));
    player.play("low");
    // One frame lets "low" play alone before the fade begins.
    world.step(kFrame);
    ASSERT_TRUE(player.crossFade("high", 0.5f));

    struct Sample {
        double at;  // seconds since the fade began
        float low, high, x;
    };
    // Both clips hold constants, so x is just the weighted sum: at 0.4 s of a 0.5 s fade the
    // weights are 0.2 and 0.8, giving 0.2 * 0 + 0.8 * 10 = 8.
    const Sample samples[] = {{0.25, 0.5f, 0.5f, 5.0f}, {0.4, 0.2f, 0.8f, 8.0f}};
    double elapsed = 0.0;
    for (const auto& s : samples) {
        // Sample times count from the start of the fade, so only the difference is run: 0.25 s,
        // then 0.15 s.
        seconds(s.at - elapsed);
        elapsed = s.at;
        EXPECT_NEAR(player.state("low")->weight(), s.low, 0.02f) << "at " << s.at;
        EXPECT_NEAR(player.state("high")->weight(), s.high, 0.02f) << "at " << s.at;
        EXPECT_NEAR(x(), s.x, 0.2f) << "at " << s.at;
    }
    // This brings the fade to 0.55 s, just past its 0.5 s length.
    seconds(0.15);
    EXPECT_FALSE(player.isPlaying("low"));
    EXPECT_FLOAT_EQ(player.state("high")->weight(), 1.0f);
    EXPECT_FLOAT_EQ(x(), 10.0f);
}

TEST_F(ClipPlayerTest, PlayModeDecidesWhetherOtherLayersStop) {
    player.addClip(holdClip("walk", 1.0f));
    // addClip() returns the clip's state, which is where the layer is set. This clip drives y, so
    // it does not compete with the others for x.
    player.addClip(holdClip("aim", 1.0f, 1.0f, WrapMode::Loop, "localPosition.y"))->layer = 1;
    player.addClip(holdClip("run", 2.0f));
    player.play("walk");
    player.play("aim");
    // Without a play mode, the fade replaces clips on its own layer only. The 0.2 s run outlasts
    // the 0.1 s fade.
    player.crossFade("run", 0.1f);
    seconds(0.2);
    EXPECT_FALSE(player.isPlaying("walk"));
    EXPECT_TRUE(player.isPlaying("aim")) << "another layer plays on";

    player.crossFade("walk", 0.1f, engine::PlayMode::StopAll);
    seconds(0.2);
    EXPECT_TRUE(player.isPlaying("walk"));
    EXPECT_FALSE(player.isPlaying("run"));
    EXPECT_FALSE(player.isPlaying("aim"));
}

TEST_F(ClipPlayerTest, HigherLayersOverrideByWeightPerProperty) {
    auto base = holdClip("base", 1.0f);
    // The base clip drives x and y, the overlay x alone, so y shows that layers are blended
    // property by property.
    base->bindings.push_back(animtest::binding("localPosition.y", engine::AnimationCurve::constant(0, 1, 3.0f)));
    player.addClip(base);
    player.addClip(holdClip("overlay", 5.0f))->layer = 1;
    player.play("base");
    player.play("overlay");
    seconds(0.1);
    EXPECT_FLOAT_EQ(x(), 5.0f);
    EXPECT_FLOAT_EQ(rig.transform().localPosition().y, 3.0f) << "the overlay does not animate y";

    // The lower layer fills what the upper leaves: 0.25 * 5 + 0.75 * 1 = 2.
    player.state("overlay")->setWeight(0.25f);
    seconds(0.1);
    EXPECT_NEAR(x(), 0.25f * 5.0f + 0.75f * 1.0f, 1e-5f);
}

TEST_F(ClipPlayerTest, WeightsBelowOneBlendWithTheRestValue) {
    // The position set before the clip plays is the rest value: 0.5 * 10 + 0.5 * 2 = 6. Blending
    // over the previous frame's result instead would drift, to 8 on the second frame and on
    // towards 10.
    rig.transform().setLocalPosition({2.0f, 0.0f, 0.0f});
    player.addClip(holdClip("hold", 10.0f));
    player.blend("hold", 0.5f, 0.0f);
    seconds(0.1);
    EXPECT_NEAR(x(), 6.0f, 1e-5f);
}

TEST_F(ClipPlayerTest, ClipDrivesAComponentFieldOnADescendant) {
    auto& arm = world.createObject("Arm", &rig);
    auto& probe = arm.addComponent<animtest::Probe>();
    auto clip = rampClip("bob", 1.0f, WrapMode::Loop, 0.0f, 4.0f, "Probe.amount");
    // Binding paths are relative to the player's object, so both curves act on the child. A
    // quarter of the way through they give 4 * 0.25 = 1 and 40 * 0.25 = 10.
    clip->bindings[0].path = "Arm";
    clip->bindings.push_back(animtest::binding("localEulerAngles.z", engine::AnimationCurve::linear(0, 0, 1, 40), "Arm"));
    player.addClip(clip);
    player.play("bob");
    seconds(0.25);
    EXPECT_NEAR(probe.amount, 1.0f, 1e-2f);
    EXPECT_NEAR(arm.transform().localEulerAngles().z, 10.0f, 0.1f);
}

TEST_F(ClipPlayerTest, MissingTargetsAreWarnedAndSkipped) {
    engine::LogCapture log;
    // The two bindings fail differently: the rig has no Probe component, and no descendant is
    // called "Nobody". Each leaves its own warning.
    auto clip = rampClip("broken", 1.0f, WrapMode::Loop, 0.0f, 1.0f, "Probe.amount");
    clip->bindings.push_back(animtest::binding("localPosition.x", engine::AnimationCurve::linear(0, 0, 1, 1), "Nobody"));
    player.addClip(clip);
    player.play("broken");
    seconds(0.5);
    EXPECT_TRUE(animtest::logged(log, "Probe.amount"));
    EXPECT_TRUE(animtest::logged(log, "\"Nobody\""));
    EXPECT_FALSE(player.play("missing"));
    EXPECT_TRUE(animtest::logged(log, "no clip \"missing\""));
    // A null clip yields a null state and is not counted, so "broken" stays the sole clip.
    EXPECT_EQ(player.addClip(nullptr), nullptr);
    EXPECT_EQ(player.clipCount(), 1u);
}

TEST_F(ClipPlayerTest, EventsFireOncePerCrossingAcrossLoopsAndBigSteps) {
    auto& probe = rig.addComponent<animtest::Probe>();
    auto clip = holdClip("walk", 0.0f);
    animtest::addEvent(*clip, 0.0f, "Count", 0);
    animtest::addEvent(*clip, 0.5f, "Tag", std::string("step"));
    player.addClip(clip);
    player.play("walk");
    // The head passes 0, 0.5, 1.0, 1.5 and 2.0, and the event at 0 fires again at each loop start.
    seconds(2.2);
    const std::vector<std::string> expected = {"Count:0", "Tag:step", "Count:0", "Tag:step", "Count:0"};
    EXPECT_EQ(probe.calls, expected);

    probe.calls.clear();
    // From 2.2 to 4.2 the head meets 2.5, 3.0, 3.5 and 4.0, in that order, within a single call.
    player.advance(2.0f);  // over two loop wraps at once
    const std::vector<std::string> big = {"Tag:step", "Count:0", "Tag:step", "Count:0"};
    EXPECT_EQ(probe.calls, big);
}

// Stops the player, or destroys its object, from an animation event.
struct Stopper : engine::Component {
    // Static, so the count can still be read once the component that raised it has been destroyed.
    static inline int tallies = 0;
    void Halt() { object().getComponent<ClipPlayer>()->stop(); }
    void Vanish() { world().destroy(object()); }
    void Tally() { ++tallies; }
    static void describe(engine::TypeBuilder<Stopper>& t) {
        // Animation events name their operation by string, so a handler has to be registered here
        // to be reachable.
        t.operation("Halt", &Stopper::Halt).operation("Vanish", &Stopper::Vanish).operation("Tally", &Stopper::Tally);
    }
};

TEST_F(ClipPlayerTest, AnEventHandlerMayStopThePlayerOrDestroyItsObject) {
    engine::registerType<Stopper>("AnimTestStopper");
    rig.addComponent<Stopper>();
    // The count is shared by all Stopper instances and would carry over if the test ran again in
    // the same process.
    Stopper::tallies = 0;
    auto clip = holdClip("c", 0.0f);
    // Both events share one time and are thus crossed in the same step, with Halt delivered ahead
    // of Tally.
    animtest::addEvent(*clip, 0.2f, "Halt");
    animtest::addEvent(*clip, 0.2f, "Tally");
    player.addClip(clip);
    player.play("c");
    seconds(0.5);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(Stopper::tallies, 1) << "events already crossed in that step still arrive";

    auto& doomed = world.createObject("Doomed");
    doomed.addComponent<Stopper>();
    auto& doomedPlayer = doomed.addComponent<ClipPlayer>();
    auto vanishing = holdClip("v", 0.0f);
    animtest::addEvent(*vanishing, 0.2f, "Vanish");
    animtest::addEvent(*vanishing, 0.2f, "Tally");
    doomedPlayer.addClip(vanishing);
    // Same arrangement, but the first handler destroys the object. The references to it must not
    // be used after the next run, hence the lookup by name at the end.
    doomedPlayer.play("v");
    seconds(0.5);
    EXPECT_EQ(Stopper::tallies, 1) << "nothing reaches a destroyed object";
    EXPECT_EQ(world.find("Doomed"), nullptr);
}

TEST_F(ClipPlayerTest, TimeScaleZeroHoldsUnlessOnUnscaledTime) {
    player.addClip(rampClip("ramp", 1.0f, WrapMode::Loop));
    player.play("ramp");
    world.clock().setTimeScale(0.0f);
    seconds(0.5);
    EXPECT_NEAR(x(), 0.0f, 1e-6f);
    // The half second spent at scale 0 is not caught up: x reaches 0.5, not 1.0.
    player.unscaledTime = true;
    seconds(0.5);
    EXPECT_NEAR(x(), 0.5f, 1e-2f);
}

TEST_F(ClipPlayerTest, ContentClipsComeFromTheLibraryAndPlayAutomatically) {
    engine::animationLibrary().addClip(rampClip("lib_ramp", 1.0f, WrapMode::Loop));
    auto detached = world.createDetached("FromContent");
    auto& p = detached->addComponent<ClipPlayer>();
    // The clip is set by name while the object is still outside the world; the name has been
    // resolved by the time adopt() returns.
    p.clip = {"lib_ramp"};
    std::vector<std::unique_ptr<engine::SceneObject>> objects;
    objects.push_back(std::move(detached));
    engine::SceneObject& joined = *world.adopt(std::move(objects)).at(0);
    EXPECT_TRUE(p.hasClip("lib_ramp"));
    // Joining the world loads the clip but does not start it, so the pose is untouched until a
    // frame runs.
    EXPECT_FALSE(p.isPlaying()) << "play starts with the first frame";
    seconds(0.5);
    EXPECT_TRUE(p.isPlaying("lib_ramp"));
    EXPECT_GT(joined.transform().localPosition().x, 0.4f);
}

}  // namespace
