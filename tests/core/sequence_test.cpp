/*
 * Checks coroutines that a component starts and the world resumes when their wait ends.
 * startSequence runs the body up to its first co_await; after that the world's frames decide when
 * it goes on, by game time, real time, frame stage, a condition or the end of another sequence.
 * The tests start sequences of Scripted, move the world forward and look for their notes in the
 * shared journal.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using namespace engine;
using coretest::journal;
using coretest::Recorder;

namespace {

// A component whose sequences write into the journal.
struct Scripted : Recorder {
    Sequence waitGame(double s) {
        note("begin");
        co_await wait::GameSeconds{s};
        note("after game wait");
    }
    Sequence waitReal(double s) {
        co_await wait::RealSeconds{s};
        note("after real wait");
    }
    Sequence frames() {
        note("frame " + std::to_string(world().clock().frameCount()));
        co_await wait::NextFrame{};
        note("frame " + std::to_string(world().clock().frameCount()));
    }
    Sequence endOfFrame() {
        co_await wait::EndOfFrame{};
        note("end of frame");
    }
    // The flag is held by reference in the waiting coroutine, so the caller's variable must
    // outlive the sequence.
    Sequence until(const bool& flag) {
        co_await wait::Until{[&flag] { return flag; }};
        note("condition met");
    }
    Sequence child() {
        note("child begins");
        co_await wait::GameSeconds{1.0};
        note("child ends");
    }
    Sequence parent() {
        co_await child();
        note("parent resumes");
    }
    Sequence forever() {
        for (;;) co_await wait::NextFrame{};
    }
    void onLateUpdate() override { note("late"); }
};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override { coretest::resetJournal(); }
    bool has(const std::string& entry) const {
        return std::find(journal().begin(), journal().end(), "r:" + entry) != journal().end();
    }
    World world;
    // Must follow world, since members are initialised in order. It is built before SetUp runs, so
    // its create and enable entries are already gone from the journal when a test begins.
    Scripted& s = world.createObject("O").addComponent<Scripted>();
};

TEST_F(SequenceTest, RunsAtOnceUntilItsFirstWaitThenWaitsGameTime) {
    s.startSequence(s.waitGame(1.0));
    EXPECT_TRUE(has("begin"));
    world.run(0.9);
    EXPECT_FALSE(has("after game wait"));
    world.clock().setTimeScale(0.0f);
    world.run(5.0);
    EXPECT_FALSE(has("after game wait"));
    world.clock().setTimeScale(1.0f);
    world.run(0.2);
    EXPECT_TRUE(has("after game wait"));
    EXPECT_EQ(world.sequences().count(), 0u);
}

TEST_F(SequenceTest, RealTimeWaitsEndDuringAPause) {
    world.clock().setTimeScale(0.0f);
    s.startSequence(s.waitReal(1.0));
    world.run(0.95);
    EXPECT_FALSE(has("after real wait"));
    world.run(0.1);
    EXPECT_TRUE(has("after real wait"));
}

TEST_F(SequenceTest, NextFrameAndEndOfFrame) {
    // One frame goes by first, so the frame number is 1 and the start hook does not appear in the
    // entries compared below.
    world.step(1.0 / 60);
    s.startSequence(s.frames());
    s.startSequence(s.endOfFrame());
    EXPECT_TRUE(has("frame 1"));
    journal().clear();
    world.step(1.0 / 60);
    // Next-frame waits resume after the frame hooks; end-of-frame after the after-frame hooks.
    const std::vector<std::string> expected = {"r:update", "r:frame 2", "r:late"};
    // Fixed steps are left out because a 0.02 s step does not fall into every 1/60 s frame; the
    // end-of-frame note is checked on its own as the last entry.
    std::vector<std::string> got;
    for (const auto& j : journal())
        if (j != "r:end of frame" && j != "r:fixed") got.push_back(j);
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(has("end of frame"));
    EXPECT_EQ(journal().back(), "r:end of frame");
}

TEST_F(SequenceTest, WaitsOnAConditionAndOnAnotherSequence) {
    bool flag = false;
    s.startSequence(s.until(flag));
    s.startSequence(s.parent());
    EXPECT_TRUE(has("child begins"));
    world.run(0.5);
    EXPECT_FALSE(has("condition met"));
    flag = true;
    world.step(1.0 / 60);
    EXPECT_TRUE(has("condition met"));
    // 0.5 s, one frame and 0.6 s make about 1.12 s, past the child's 1 s wait.
    world.run(0.6);
    EXPECT_TRUE(has("child ends"));
    EXPECT_TRUE(has("parent resumes"));
}

TEST_F(SequenceTest, StoppedByNameOrAllAtOnce) {
    s.startSequence(s.waitGame(1.0), "SlowMo");
    s.startSequence(s.forever(), "Loop");
    s.stopSequence("SlowMo");
    EXPECT_EQ(world.sequences().count(), 1u);
    world.run(2.0);
    EXPECT_FALSE(has("after game wait"));
    s.stopAllSequences();
    EXPECT_EQ(world.sequences().count(), 0u);
}

TEST_F(SequenceTest, EndWithTheOwnersDeactivationOrDestruction) {
    s.startSequence(s.waitGame(0.5));
    // Deactivation removes the sequence at once and does not just pause it.
    s.object().setActive(false);
    EXPECT_EQ(world.sequences().count(), 0u);
    world.run(1.0);
    EXPECT_FALSE(has("after game wait"));

    s.object().setActive(true);
    EXPECT_EQ(s.startSequence(s.parent()) != 0, true);
    world.destroy(s.object());
    EXPECT_EQ(world.sequences().count(), 0u) << "the child ends with its parent";
    world.run(2.0);
    EXPECT_FALSE(has("parent resumes"));
}

TEST_F(SequenceTest, CannotStartOnAnInactiveObject) {
    s.object().setActive(false);
    // A refused start returns 0, which is why a nonzero result counts as success in the test
    // above.
    EXPECT_EQ(s.startSequence(s.forever()), 0u);
    EXPECT_EQ(world.sequences().count(), 0u);
}

TEST_F(SequenceTest, ASequenceMayStopItselfAndStartOthers) {
    struct SelfStopper : Recorder {
        Sequence run() {
            // Waiting one frame makes the rest run while the world is resuming sequences, so one
            // is added and one removed in the middle of that work.
            co_await wait::NextFrame{};
            startSequence(other(), "other");
            stopSequence("self");
            note("not reached after stopping");
        }
        Sequence other() {
            note("other started");
            co_return;
        }
    };
    SelfStopper& c = world.createObject("S").addComponent<SelfStopper>();
    c.startSequence(c.run(), "self");
    world.run(0.1);
    EXPECT_TRUE(has("other started"));
    EXPECT_EQ(world.sequences().count(), 0u);
}

}  // namespace

// Ended sequences hand their frames and runner entries to the next ones: a reused entry must
// start clean (running, its own name, its own wait), however many went before it.
TEST_F(SequenceTest, AnEndedSequencesPlaceServesTheNextClean) {
    for (int round = 0; round < 3; ++round) {
        // Cleared in each round so that a note from the round before cannot satisfy the check.
        coretest::resetJournal();
        s.startSequence(s.waitGame(1.0), "first");
        s.stopSequence("first");
        s.startSequence(s.waitGame(0.5), "second");
        s.stopSequence("first");  // the old name no longer reaches the entry it left
        EXPECT_EQ(world.sequences().count(), 1u);
        // 40 frames are about 0.67 s: enough for the new 0.5 s wait, too short if the reused entry
        // had kept the old 1 s wait.
        for (int i = 0; i < 40; ++i) world.step(1.0 / 60.0);
        EXPECT_TRUE(has("after game wait")) << "round " << round;
        EXPECT_EQ(world.sequences().count(), 0u);
    }
}
