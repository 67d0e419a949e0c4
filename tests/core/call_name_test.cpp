// Calls and fields by declared name: each missing name is said once, handles are resolved once
// and go quiet when their target goes, and a handle never binds to a component of another type.
#include <gtest/gtest.h>

#include "engine/core/call_name.h"
#include "engine/core/log.h"
#include "recorder.h"

using namespace engine;
using coretest::Recorder;

namespace {

// A second type with a number field of the same name as nothing on Recorder.
class Gauge : public Component {
public:
    float level = 2.0f;
    int taps = 0;
    void Tap() { ++taps; }
    static void describe(TypeBuilder<Gauge>& t) { t.field("level", &Gauge::level).operation("Tap", &Gauge::Tap); }
};

class CallNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        coretest::resetJournal();
        registerType<Gauge>("CallTestGauge");
    }
    World world;
};

// Each test uses names of its own: a name is said once per process.
TEST_F(CallNameTest, AMissingReceiverOrOperationIsLoggedOnceHoweverOftenItIsCalled) {
    SceneObject& bare = world.createObject("Bare");
    Gauge& gauge = world.createObject("Gauge").addComponent<Gauge>();
    const CallName absentType{"NotBuiltYet", "Open"};
    const CallName absentOperation{"CallTestGauge", "Close"};
    LogCapture log;
    for (int i = 0; i < 50; ++i) {
        EXPECT_FALSE(callOn(&bare, absentType));
        EXPECT_FALSE(callOn(&gauge.object(), absentOperation));
        EXPECT_FALSE(callOperation(&gauge, absentOperation));
    }
    EXPECT_EQ(log.count("Call \"NotBuiltYet.Open\" found no receiver on \"Bare\""), 1u);
    EXPECT_EQ(log.count("Call \"CallTestGauge.Close\" is not an operation of \"CallTestGauge\""), 1u);
    EXPECT_EQ(log.entries().size(), 2u) << testing::PrintToString(log.lines());
}

TEST_F(CallNameTest, ADeclaredNameReachesItsReceiver) {
    Gauge& gauge = world.createObject("Gauge").addComponent<Gauge>();
    const CallName tap{"CallTestGauge", "Tap"};
    LogCapture log;
    EXPECT_TRUE(callOn(&gauge.object(), tap));
    const OperationHandle handle(&gauge, tap);
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle.call());
    EXPECT_EQ(gauge.taps, 2);
    const FieldHandle level(&gauge, FieldName{"CallTestGauge", "level"});
    ASSERT_TRUE(level);
    EXPECT_TRUE(level.set(5.5f));
    EXPECT_FLOAT_EQ(gauge.level, 5.5f);
    EXPECT_FLOAT_EQ(level.number(), 5.5f);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(CallNameTest, HandlesReadTheFallbackAndTakeNoWriteOnceTheTargetIsDestroyed) {
    Gauge& gauge = world.createObject("Gauge").addComponent<Gauge>();
    Gauge& other = world.createObject("Other").addComponent<Gauge>();
    const FieldHandle onObject(&gauge, FieldName{"CallTestGauge", "level"});
    const OperationHandle tapObject(&gauge, CallName{"CallTestGauge", "Tap"});
    const FieldHandle onComponent(&other, FieldName{"CallTestGauge", "level"});
    ASSERT_TRUE(onObject && tapObject && onComponent);

    world.destroy(gauge.object());
    world.destroy(other);
    // Still in memory until the end of the frame, but already gone for every handle.
    for (const FieldHandle* h : {&onObject, &onComponent}) {
        EXPECT_FALSE(*h);
        EXPECT_FLOAT_EQ(h->number(-1.0f), -1.0f);
        EXPECT_TRUE(h->flag(true));
        EXPECT_FALSE(h->set(9.0f));
    }
    EXPECT_FALSE(tapObject.call());
    EXPECT_FLOAT_EQ(gauge.level, 2.0f);
    EXPECT_FLOAT_EQ(other.level, 2.0f);
    EXPECT_EQ(gauge.taps, 0);

    world.step(1.0 / 60.0);  // now they are freed: the handles must not follow them
    EXPECT_FLOAT_EQ(onObject.number(-1.0f), -1.0f);
    EXPECT_FALSE(onObject.set(9.0f));
    EXPECT_FALSE(tapObject.call());
}

TEST_F(CallNameTest, AHandleRefusesAComponentOfAnotherType) {
    Recorder& recorder = world.createObject("R").addComponent<Recorder>();
    Gauge& gauge = world.createObject("G").addComponent<Gauge>();
    LogCapture log;
    // Recorder has a "label" field but it is not what the name declares; Gauge has "level" but is not the receiver.
    const FieldHandle wrongType(&gauge, FieldName{"Recorder", "level"});
    const OperationHandle wrongReceiver(&gauge, CallName{"Recorder", "Hit"});
    const FieldHandle notANumber(&recorder, FieldName{"Recorder", "label"});
    for (const FieldHandle* h : {&wrongType, &notANumber}) {
        EXPECT_FALSE(*h);
        EXPECT_FLOAT_EQ(h->number(4.0f), 4.0f);
        EXPECT_FALSE(h->set(1.0f));
    }
    EXPECT_FALSE(wrongReceiver);
    EXPECT_FALSE(wrongReceiver.call());
    EXPECT_FLOAT_EQ(gauge.level, 2.0f);
    EXPECT_EQ(recorder.hits, 0);
    EXPECT_EQ(log.count("Call \"Recorder.level\" was resolved on a component of another type, \"CallTestGauge\""), 1u);
    EXPECT_EQ(log.count("Call \"Recorder.Hit\" was resolved on a component of another type, \"CallTestGauge\""), 1u);
    EXPECT_EQ(log.count("Call \"Recorder.label\" is not a number field of \"Recorder\""), 1u);
    // A null component is simply no receiver, with nothing to say.
    EXPECT_FALSE(FieldHandle(nullptr, FieldName{"Recorder", "label"}));
    EXPECT_EQ(log.entries().size(), 3u) << testing::PrintToString(log.lines());
}

}  // namespace
