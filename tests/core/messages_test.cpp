/*
 * Checks operations reached by name: direct calls, messages sent to an object or up its parents,
 * and calls scheduled for later. Where a receiver is found, the call ends in a Recorder's Hit or
 * Damage, whose fields show what arrived. Scheduled calls are held by the world and fire while it
 * runs, so those tests move game time forward and then read the counters.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "recorder.h"

using namespace engine;
using coretest::Recorder;

namespace {

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { coretest::resetJournal(); }
    World world;
};

TEST_F(MessagesTest, OperationsAreCalledByNameWithAnOptionalArgument) {
    Recorder& r = world.createObject("O").addComponent<Recorder>();
    EXPECT_TRUE(r.call("Hit"));
    EXPECT_TRUE(r.call("Damage", 12.5f));
    EXPECT_TRUE(r.call("Damage", 3));  // whole numbers convert
    EXPECT_FALSE(r.call("Missing"));
    EXPECT_EQ(r.hits, 1);
    // The second Damage call replaced 12.5 with the converted 3.
    EXPECT_FLOAT_EQ(r.lastArgument, 3.0f);
    ASSERT_NE(r.type()->field("label"), nullptr);
}

TEST_F(MessagesTest, SendMessageReachesEveryReceiverOnTheObject) {
    SceneObject& o = world.createObject("O");
    Recorder& a = o.addComponent<Recorder>();
    Recorder& b = o.addComponent<Recorder>();
    b.setEnabled(false);  // disabled components still receive messages
    EXPECT_TRUE(o.sendMessage("Hit"));
    // Both Recorders declare the same operation, and the sum shows that the message did not stop
    // at the first.
    EXPECT_EQ(a.hits + b.hits, 2);
}

TEST_F(MessagesTest, ReceiversAreOptionalOnRequest) {
    SceneObject& o = world.createObject("Pickup");
    LogCapture log;
    // The result is false either way; the option only keeps the missing receiver out of the log.
    EXPECT_FALSE(o.sendMessage("PickUpItem", {}, MessageOptions::DontRequireReceiver));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(o.sendMessage("PickUpItem"));
    EXPECT_TRUE(log.contains("Message \"PickUpItem\" sent to \"Pickup\" has no receiver"));
}

TEST_F(MessagesTest, UpwardsMessagesClimbToTheRootAndSkipInactiveObjects) {
    SceneObject& root = world.createObject("Root");
    SceneObject& mid = world.createObject("Mid", &root);
    SceneObject& leaf = world.createObject("Leaf", &mid);
    Recorder& onRoot = root.addComponent<Recorder>();
    Recorder& onLeaf = leaf.addComponent<Recorder>();
    // Mid has no receiver, but the climb goes on past it to Root.
    EXPECT_TRUE(leaf.sendMessageUpwards("Damage", 7.0f));
    EXPECT_FLOAT_EQ(onRoot.lastArgument, 7.0f);
    EXPECT_FLOAT_EQ(onLeaf.lastArgument, 7.0f);
    leaf.setActive(false);
    EXPECT_FALSE(leaf.sendMessage("Hit", {}, MessageOptions::DontRequireReceiver));
    EXPECT_EQ(onLeaf.hits, 0);
}

TEST_F(MessagesTest, ScheduledCallsFireOnceInGameTime) {
    Recorder& r = world.createObject("GP_Manager").addComponent<Recorder>();
    r.invoke("Hit", 4.0f);
    r.invoke("Hit", 4.0f);  // the same name may be pending twice
    EXPECT_TRUE(r.isInvoking("Hit"));
    world.run(3.9);
    EXPECT_EQ(r.hits, 0);
    world.clock().setTimeScale(0.0f);
    world.run(10.0);
    EXPECT_EQ(r.hits, 0) << "calls never fire at scale 0";
    world.clock().setTimeScale(1.0f);
    // 3.9 s before the pause and 0.2 s after it make 4.1 s of game time, past the 4 s delay.
    world.run(0.2);
    EXPECT_EQ(r.hits, 2);
    EXPECT_FALSE(r.isInvoking("Hit"));
}

TEST_F(MessagesTest, RepeatingCallsKeepTheirRateUntilCancelled) {
    Recorder& r = world.createObject("O").addComponent<Recorder>();
    r.invokeRepeating("Hit", 0.5f, 0.25f);
    // Ending a little past 1.5 keeps rounding in the summed frame times from losing the fifth
    // call.
    world.run(1.51);  // due at 0.5, 0.75, 1.0, 1.25, 1.5
    EXPECT_EQ(r.hits, 5);
    r.cancelInvoke("Hit");
    EXPECT_FALSE(r.isInvoking());
    world.run(1.0);
    EXPECT_EQ(r.hits, 5);
}

TEST_F(MessagesTest, CallsOfDestroyedComponentsNeverFire) {
    SceneObject& o = world.createObject("O");
    Recorder& r = o.addComponent<Recorder>();
    r.invoke("Hit", 0.1f);
    world.destroy(o);
    world.run(0.5);
    // The pending call is dropped with its component, not just skipped when due.
    EXPECT_EQ(world.invokes().count(), 0u);
}

TEST_F(MessagesTest, SchedulingAnUnknownOperationIsReportedNotStored) {
    Recorder& r = world.createObject("O").addComponent<Recorder>();
    LogCapture log;
    r.invoke("Nope", 1.0f);
    EXPECT_FALSE(r.isInvoking("Nope"));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Warning);
}

}  // namespace
