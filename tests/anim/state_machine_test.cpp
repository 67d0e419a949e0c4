/*
 * Builds a small state machine in code and drives it through a StateMachine component, checking
 * transitions, cross-fades, layers, clip overrides, events and the refusal of bad input. Tests set
 * parameters or call play(), let frames pass, and then read the state name, the normalized time or
 * the object's x. Each base state holds x at a different value, so the pose shows which state is
 * really playing. Tests that need another setup edit a fresh definition and hand it to
 * setDefinition() before they play.
 */
#include <gtest/gtest.h>

#include <functional>

#include "anim_fixture.h"
#include "engine/anim/state_machine.h"
#include "engine/core/log.h"

namespace {

using animtest::holdClip;
using animtest::kFrame;
using engine::ConditionMode;
using engine::IfPlaying;
using engine::ParameterType;
using engine::StateMachine;
using engine::StateMachineDefinition;
using engine::StateTransition;
using engine::WrapMode;

engine::StateDefinition state(std::string name, std::shared_ptr<const engine::AnimationClip> clip, float speed = 1.0f) {
    engine::StateDefinition s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    s.speed = speed;
    return s;
}

// With the default duration of 0 the switch is immediate, so a test can expect the new state name
// right after the step that takes the transition.
StateTransition transition(std::string from, std::string to, std::vector<engine::TransitionCondition> conditions,
                           float duration = 0.0f) {
    StateTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.duration = duration;
    return t;
}

// Idle, Walk, Run, Attack and Hurt each hold x at their own value (0, 1, 2, 3, 4).
std::shared_ptr<StateMachineDefinition> zombieMachine() {
    // Each call builds a new definition, so a test can edit its copy without affecting others.
    auto d = std::make_shared<StateMachineDefinition>();
    d->name = "zombie";
    // Defaults are floats for every parameter type; 0 stands for false in the bool and the
    // trigger.
    d->parameters = {{"Speed", ParameterType::Float, 0.0f},
                     {"Mode", ParameterType::Int, 0.0f},
                     {"Attacking", ParameterType::Bool, 0.0f},
                     {"Hit", ParameterType::Trigger, 0.0f}};
    engine::LayerDefinition base;
    base.name = "Base";
    base.defaultState = "Idle";
    // Tests reach into this list by index: states[1] has to stay Walk.
    base.states = {state("Idle", holdClip("idle", 0.0f)), state("Walk", holdClip("walk", 1.0f)),
                   state("Run", holdClip("run", 2.0f)), state("Attack", holdClip("attack", 3.0f, 1.0f, WrapMode::Once)),
                   state("Hurt", holdClip("hurt", 4.0f, 1.0f, WrapMode::Once))};
    // An empty source name means any state. Order matters to the tests, since transitions[1] is
    // edited as Idle to Walk. Hurt has no way out here, which the trigger test relies on. Walk
    // falls back to Idle while Speed is below 0.1, so tests that want to stay in Walk set Speed to
    // 1.
    base.transitions = {
        transition("", "Hurt", {{"Hit", ConditionMode::IsTrue, 0}}),
        transition("Idle", "Walk", {{"Speed", ConditionMode::Greater, 0.1f}}),
        transition("Walk", "Idle", {{"Speed", ConditionMode::Less, 0.1f}}),
        transition("Walk", "Run", {{"Mode", ConditionMode::Equals, 2}}),
        transition("Run", "Walk", {{"Mode", ConditionMode::NotEquals, 2}}),
        transition("Idle", "Attack", {{"Attacking", ConditionMode::IsTrue, 0}}),
        transition("Attack", "Idle", {{"Attacking", ConditionMode::IsFalse, 0}}),
    };
    d->layers.push_back(base);
    return d;
}

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        animtest::registerTestTypes();
        // A fatal failure here keeps the test body from running, so no test continues without a
        // definition.
        ASSERT_TRUE(machine.setDefinition(zombieMachine()));
    }
    float x() const { return rig.transform().localPosition().x; }
    void seconds(double s) { world.run(s, kFrame); }

    engine::World world;
    engine::SceneObject& rig = world.createObject("Zombie");
    // Constructed after world and rig, which it depends on; keep this order.
    StateMachine& machine = rig.addComponent<StateMachine>();
};

TEST_F(StateMachineTest, StartsInTheDefaultState) {
    // The default state is entered by setDefinition() itself, before a frame has run.
    EXPECT_EQ(machine.currentStateName(), "Idle");
    seconds(0.1);
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

struct TransitionCase {
    const char* label;
    // Null leaves the machine in its default state, Idle.
    std::function<void(StateMachine&)> before;  // brings the machine into the starting state
    std::function<void(StateMachine&)> act;
    const char* expected;
};

TEST_F(StateMachineTest, TransitionsOnEachParameterKindTable) {
    const auto walking = [](StateMachine& m) { m.play("Walk"); };
    // Comparisons are strict: Speed at exactly 0.1 is not greater than 0.1, so Idle stays. Rows
    // that should end in Walk or pass through it set Speed to 1, or the Speed condition would send
    // them on to Idle.
    const TransitionCase cases[] = {
        {"float greater", nullptr, [](StateMachine& m) { m.setFloat("Speed", 0.5f); }, "Walk"},
        {"float not greater", nullptr, [](StateMachine& m) { m.setFloat("Speed", 0.1f); }, "Idle"},
        {"float less", walking, [](StateMachine& m) { m.setFloat("Speed", 0.0f); }, "Idle"},
        {"int equals", walking, [](StateMachine& m) { m.setFloat("Speed", 1.0f); m.setInteger("Mode", 2); }, "Run"},
        {"int not equal to it", walking, [](StateMachine& m) { m.setFloat("Speed", 1.0f); m.setInteger("Mode", 3); }, "Walk"},
        {"int not equals",
         [](StateMachine& m) { m.setFloat("Speed", 1.0f); m.play("Run"); },
         [](StateMachine& m) { m.setInteger("Mode", 1); },
         "Walk"},
        {"bool true", nullptr, [](StateMachine& m) { m.setBool("Attacking", true); }, "Attack"},
        {"bool false", [](StateMachine& m) { m.play("Attack"); }, [](StateMachine& m) { m.setBool("Attacking", false); }, "Idle"},
        {"trigger from any state", walking, [](StateMachine& m) { m.setFloat("Speed", 1.0f); m.setTrigger("Hit"); }, "Hurt"},
        {"nothing set", nullptr, [](StateMachine&) {}, "Idle"},
    };
    for (const auto& c : cases) {
        // Setting the definition again returns to Idle and puts the parameters back to their
        // defaults, so no row inherits values from the one before.
        ASSERT_TRUE(machine.setDefinition(zombieMachine()));
        if (c.before) c.before(machine);
        seconds(0.05);
        // Setters only store the value; the transition is taken in the frames that follow.
        c.act(machine);
        seconds(0.05);
        EXPECT_EQ(machine.currentStateName(), c.expected) << c.label;
    }
}

TEST_F(StateMachineTest, TakingATransitionConsumesItsTrigger) {
    machine.setTrigger("Hit");
    // A trigger can be read like a bool while it is waiting.
    EXPECT_TRUE(machine.getBool("Hit"));
    world.step(kFrame);
    EXPECT_EQ(machine.currentStateName(), "Hurt");
    EXPECT_FALSE(machine.getBool("Hit")) << "consumed";

    // In Hurt the any-state transition may not restart Hurt: the trigger waits.
    machine.setTrigger("Hit");
    seconds(0.1);
    EXPECT_EQ(machine.currentStateName(), "Hurt");
    // Hurt lasts 1 s, so normalized time equals seconds. It counts from the first entry, one frame
    // before the 0.1 s run, because the second trigger did not restart the state.
    EXPECT_NEAR(machine.normalizedTime(), 0.1 + kFrame, 0.02);
    EXPECT_TRUE(machine.getBool("Hit"));
    // A trigger that no transition has taken stays set until it is cleared by hand.
    machine.resetTrigger("Hit");
    EXPECT_FALSE(machine.getBool("Hit"));
}

TEST_F(StateMachineTest, ExitTimeWaitsForTheStateToPlayOut) {
    auto d = zombieMachine();
    // With no conditions, the exit time alone decides when this transition is taken.
    StateTransition back = transition("Hurt", "Idle", {});
    back.hasExitTime = true;
    // Exit time is measured in clip lengths: on the 1 s Hurt clip the state is still there at 0.9
    // s and gone by 1.1 s.
    back.exitTime = 1.0f;
    d->layers[0].transitions.push_back(back);
    StateTransition loopExit = transition("Walk", "Attack", {});
    loopExit.hasExitTime = true;
    loopExit.exitTime = 0.5f;
    d->layers[0].transitions.push_back(loopExit);
    ASSERT_TRUE(machine.setDefinition(d));

    machine.play("Hurt");
    seconds(0.9);
    EXPECT_EQ(machine.currentStateName(), "Hurt");
    EXPECT_NEAR(machine.normalizedTime(), 0.9, 0.02);
    seconds(0.2);
    EXPECT_EQ(machine.currentStateName(), "Idle");

    machine.play("Walk");
    machine.setFloat("Speed", 1.0f);
    // Speed at 1 blocks the way from Walk to Idle, and Attacking keeps Attack from returning to
    // Idle at once. Without them the names checked below would not hold.
    machine.setBool("Attacking", true);
    // The run stops at 0.45, short of the 0.5 exit time; the next 0.1 s passes it.
    seconds(0.45);
    EXPECT_EQ(machine.currentStateName(), "Walk");
    seconds(0.1);
    EXPECT_EQ(machine.currentStateName(), "Attack") << "exit times below 1 are met within the loop";
}

TEST_F(StateMachineTest, TransitionDurationCrossFades) {
    auto d = zombieMachine();
    d->layers[0].transitions[1].duration = 0.5f;  // Idle to Walk
    ASSERT_TRUE(machine.setDefinition(d));
    machine.setFloat("Speed", 1.0f);
    // One frame is enough to take the transition, but not to finish it: until the fade ends the
    // source stays the current state and the target is the next one.
    world.step(kFrame);
    EXPECT_TRUE(machine.isInTransition());
    EXPECT_EQ(machine.currentStateName(), "Idle");
    EXPECT_EQ(machine.nextStateName(), "Walk");
    seconds(0.25);
    // Halfway through the fade Idle and Walk weigh the same: 0.5 * 0 + 0.5 * 1 = 0.5. The
    // tolerance covers the extra frame stepped above.
    EXPECT_NEAR(x(), 0.5f, 0.05f);
    seconds(0.3);
    EXPECT_FALSE(machine.isInTransition());
    EXPECT_EQ(machine.currentStateName(), "Walk");
    EXPECT_FLOAT_EQ(x(), 1.0f);
}

TEST_F(StateMachineTest, PlayByNameRestartsOnlyWhenAsked) {
    machine.setFloat("Speed", 1.0f);
    machine.play("Walk");
    seconds(0.5);
    // Continue reports success and leaves the play head alone, whereas the default sends it back
    // to 0 at once, before the next frame.
    EXPECT_TRUE(machine.play("Walk", 0, IfPlaying::Continue));
    EXPECT_NEAR(machine.normalizedTime(), 0.5, 0.02);
    EXPECT_TRUE(machine.play("Walk"));
    EXPECT_EQ(machine.normalizedTime(), 0.0);

    engine::LogCapture log;
    // An unknown name returns false and logs, and the current state plays on.
    EXPECT_FALSE(machine.play("Fly"));
    EXPECT_TRUE(animtest::logged(log, "no state \"Fly\""));
    EXPECT_EQ(machine.currentStateName(), "Walk");
}

TEST_F(StateMachineTest, UpperLayerBlendsOverTheBaseByItsWeight) {
    auto d = zombieMachine();
    engine::LayerDefinition upper;
    upper.name = "Upper";
    upper.weight = 0.0f;
    // This layer names no default state and has no transitions; its sole state, Aim, is the one
    // that plays.
    upper.states = {state("Aim", holdClip("aim", 10.0f))};
    d->layers.push_back(upper);
    ASSERT_TRUE(machine.setDefinition(d));
    machine.setFloat("Speed", 1.0f);
    machine.play("Walk");
    seconds(0.1);
    // At weight 0 the upper layer leaves the base pose as it is.
    EXPECT_FLOAT_EQ(x(), 1.0f);

    const int layer = machine.layerIndex("Upper");
    ASSERT_EQ(layer, 1);
    machine.setLayerWeight(layer, 0.3f);
    seconds(0.1);
    // The base keeps the rest of the weight: 0.3 * 10 + 0.7 * 1 = 3.7.
    EXPECT_NEAR(x(), 0.3f * 10.0f + 0.7f * 1.0f, 1e-4f);
    machine.setLayerWeight(layer, 1.0f);
    seconds(0.1);
    EXPECT_FLOAT_EQ(x(), 10.0f);
    EXPECT_EQ(machine.currentStateName(layer), "Aim");
}

TEST_F(StateMachineTest, DisabledMachineStandsStillAndResumes) {
    machine.setFloat("Speed", 1.0f);
    machine.play("Walk");
    seconds(0.2);
    machine.setEnabled(false);
    // This would meet the Walk to Idle condition. The value is stored while the machine is
    // disabled and acted on once it is enabled again.
    machine.setFloat("Speed", 0.0f);
    seconds(0.5);
    EXPECT_EQ(machine.currentStateName(), "Walk") << "no transitions while disabled";
    // The half second spent disabled does not advance the play head, which stays at 0.2.
    EXPECT_NEAR(machine.normalizedTime(), 0.2, 0.02);
    machine.setEnabled(true);
    seconds(0.1);
    EXPECT_EQ(machine.currentStateName(), "Idle");
}

TEST_F(StateMachineTest, ClipOverrideSwapsTheClipAStateUses) {
    const auto names = machine.clipNames();
    // Names come in the order of the states and are those of the clips, not of the states.
    EXPECT_EQ(names, (std::vector<std::string>{"idle", "walk", "run", "attack", "hurt"}));
    machine.setBool("Attacking", true);
    machine.play("Attack");
    // The override is keyed by the name of the clip in the definition and takes effect even though
    // the state is already playing; the state keeps its name.
    ASSERT_TRUE(machine.overrideClip("attack", holdClip("bite", 7.0f)));
    seconds(0.1);
    EXPECT_FLOAT_EQ(x(), 7.0f);
    EXPECT_EQ(machine.currentStateName(), "Attack");

    engine::LogCapture log;
    EXPECT_FALSE(machine.overrideClip("bite", holdClip("x", 1.0f))) << "only the original names count";
    EXPECT_TRUE(animtest::logged(log, "no clip \"bite\""));

    // A null clip removes the override, so the definition's clip and its value 3 come back.
    ASSERT_TRUE(machine.overrideClip("attack", nullptr));
    seconds(0.1);
    EXPECT_FLOAT_EQ(x(), 3.0f);
}

TEST_F(StateMachineTest, StateEventsCallOperationsOncePerCrossing) {
    auto& probe = rig.addComponent<animtest::Probe>();
    auto attack = holdClip("attack", 3.0f, 1.0f, WrapMode::Loop);
    animtest::addEvent(*attack, 0.5f, "Ping");
    animtest::addEvent(*attack, 0.0f, "Count", 7);
    ASSERT_TRUE(machine.overrideClip("attack", attack));
    machine.setBool("Attacking", true);
    machine.play("Attack");
    // The head passes 0, 0.5 and 1.0 in 1.25 s. The start event fires first although it was added
    // second.
    seconds(1.25);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Count:7", "Ping", "Count:7"}));
    probe.calls.clear();
    // A single step from 1.25 to 2.25 meets 1.5 and then 2.0.
    machine.advance(1.0f);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Ping", "Count:7"}));
}

TEST_F(StateMachineTest, StateSpeedScalesTimeAndDrivesComponentFields) {
    auto& probe = rig.addComponent<animtest::Probe>();
    auto d = zombieMachine();
    // At speed 2, 0.25 s of world time covers half of the 1 s clip, and half of the ramp from 0 to
    // 8 is 4.
    d->layers[0].states[1] = state("Walk", animtest::rampClip("walk", 1.0f, WrapMode::Loop, 0, 8, "Probe.amount"), 2.0f);
    ASSERT_TRUE(machine.setDefinition(d));
    machine.setFloat("Speed", 1.0f);
    machine.play("Walk");
    seconds(0.25);
    EXPECT_NEAR(machine.normalizedTime(), 0.5, 0.02);
    EXPECT_NEAR(probe.amount, 4.0f, 0.2f);
}

TEST_F(StateMachineTest, UnsoundDefinitionsAreRefused) {
    auto d = zombieMachine();
    // Two errors in one transition: the target does not exist, and a truth test is applied to a
    // float. Both are expected in the log, so checking must not stop at the first.
    d->layers[0].transitions.push_back(transition("Idle", "Nowhere", {{"Speed", ConditionMode::IsTrue, 0}}));
    engine::LogCapture log;
    EXPECT_FALSE(machine.setDefinition(d));
    EXPECT_TRUE(animtest::logged(log, "no state \"Nowhere\""));
    EXPECT_TRUE(animtest::logged(log, "condition \"true\" does not apply to float parameter \"Speed\""));
    EXPECT_EQ(machine.currentStateName(), "Idle") << "the old definition stays";

    machine.setFloat("Missing", 1.0f);
    // The repeated call shows that a missing parameter is reported once and not on each use, which
    // matters for setters called every frame.
    machine.setFloat("Missing", 2.0f);
    // The parameter exists but is a float, so the complaint is about its type.
    machine.setBool("Speed", true);
    EXPECT_EQ(animtest::loggedCount(log, "\"Missing\" does not exist"), 1u) << "warned once";
    EXPECT_TRUE(animtest::logged(log, "\"Speed\" is not of type bool"));
}

}  // namespace
