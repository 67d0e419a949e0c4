/*
 * Checks the path from animation JSON to moving objects. The first test reads one sample file into
 * a library and inspects the clips and state machine that result. The next two put the same
 * content into the global library and run it in a world, once on objects built by hand and once
 * through the object builder. The last two feed in faulty files and check the exact error text and
 * that a rejected file leaves nothing behind.
 */
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "engine/anim/animation_json.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/clip_player.h"
#include "engine/anim/state_machine.h"
#include "engine/content/content_library.h"
#include "engine/content/json_file.h"
#include "engine/content/object_builder.h"

namespace {

// Text that does not parse fails the test with the first parse error, then yields an empty value
// so that the caller can go on. The faulty files below must therefore still be well-formed JSON;
// their faults lie in the content.
engine::ContentValue json(std::string_view text) {
    engine::ContentErrors errors;
    auto value = engine::parseJson(text, "test.json", errors);
    EXPECT_TRUE(value.has_value()) << (errors.empty() ? "" : errors[0].text());
    return value ? *value : engine::ContentValue{};
}

// The sample leaves work for the loader on purpose: the clip gives no length, its events stand in
// reverse order, and keys come both as pairs and as objects with tangents. One curve moves the
// object that plays the clip and the other drives a probe on its child Bob. The state plays the
// clip at speed 2, which the timing in the run test relies on.
constexpr std::string_view kCameraFile = R"({
  "clips": [
    {
      "name": "CameraLand",
      "wrapMode": "Once",
      "curves": [
        {"property": "localPosition.y", "tangents": "linear", "keys": [[0, 0], [0.2, -0.5], [0.6, 0]]},
        {"path": "Bob", "property": "Probe.amount", "keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 10},
                                                             [0.6, 2]]}
      ],
      "events": [{"time": 0.3, "operation": "Tag", "argument": "landed"}, {"time": 0.1, "operation": "Ping"}]
    }
  ],
  "stateMachines": [
    {
      "name": "Camera",
      "parameters": [{"name": "Landed", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 0.5}],
      "layers": [{
        "name": "Base",
        "states": [{"name": "Still"}, {"name": "Land", "clip": "CameraLand", "speed": 2}],
        "transitions": [{"from": "*", "to": "Land", "conditions": [{"parameter": "Landed", "mode": "true"}],
                         "duration": 0.1}]
      }]
    }
  ]
})";

class AnimationJsonTest : public ::testing::Test {
protected:
    // Needed before any file is loaded: "Probe.amount" is checked against the registered types
    // during loading and would otherwise be an unknown property.
    void SetUp() override { animtest::registerTestTypes(); }
    // The global library outlives a single test, so its content is removed here. Otherwise
    // CameraLand and Camera would still be there for the next test.
    void TearDown() override { engine::animationLibrary().clear(); }
    // A fresh library for each test, used where only the result of loading matters. Tests that run
    // objects load into the global one, where components look up their clips and state machines by
    // name.
    engine::AnimationLibrary library;
    engine::AnimationErrors errors;
};

TEST_F(AnimationJsonTest, LoadsClipsAndStateMachines) {
    ASSERT_TRUE(engine::loadAnimationContent(json(kCameraFile), "camera.json", library, errors))
        << (errors.empty() ? "" : errors[0].text());
    const auto clip = library.findClip("CameraLand");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 0.6f) << "the length defaults to the last key";
    EXPECT_EQ(clip->wrapMode, engine::WrapMode::Once);
    // Fatal, because the checks below index into the list. The same holds for the event count
    // further down.
    ASSERT_EQ(clip->bindings.size(), 2u);
    // Half-way along the straight line from 0 at 0 s to -0.5 at 0.2 s.
    EXPECT_NEAR(clip->bindings[0].curve.evaluate(0.1f), -0.25f, 1e-5f);
    EXPECT_EQ(clip->bindings[1].path, "Bob");
    EXPECT_EQ(clip->bindings[1].typeName, "Probe");
    EXPECT_EQ(clip->bindings[1].fieldName, "amount");
    EXPECT_FLOAT_EQ(clip->bindings[1].curve.keys()[0].outTangent, 10.0f) << "explicit tangents are kept";
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].operation, "Ping") << "events are sorted by time";
    // The event written first in the file comes second after sorting. std::get throws if the
    // argument was stored as another type, so this checks the type too.
    EXPECT_EQ(std::get<std::string>(clip->events[1].argument), "landed");

    const auto machine = library.findStateMachine("Camera");
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->layers[0].transitions[0].from, "") << "\"*\" is any state";
    // Compares pointers: the state shares the clip object that the library holds, not a copy of
    // it.
    EXPECT_EQ(machine->layers[0].states[1].clip, clip);
    EXPECT_FLOAT_EQ(machine->parameter("Speed")->defaultValue, 0.5f);
}

TEST_F(AnimationJsonTest, LoadedContentRunsOnObjects) {
    ASSERT_TRUE(engine::loadAnimationContent(json(kCameraFile), "camera.json", engine::animationLibrary(), errors));
    engine::World world;
    // As the content loader builds objects: filled while detached, then joined.
    auto camera = world.createDetached("Camera");
    auto bob = world.createDetached("Bob");
    bob->setParent(camera.get());
    // Two probes keep the effects apart: the one on Bob receives the curve's value, and the one on
    // the camera, which holds the state machine, receives the events.
    auto& probe = bob->addComponent<animtest::Probe>();
    auto& events = camera->addComponent<animtest::Probe>();
    auto& machine = camera->addComponent<engine::StateMachine>();
    machine.definition = {"Camera"};
    // Taken now because `camera` is empty after the move below. The object itself stays where it
    // is, so this reference and those to the components remain good while the world owns it.
    engine::Transform& cameraTransform = camera->transform();
    std::vector<std::unique_ptr<engine::SceneObject>> objects;
    objects.push_back(std::move(camera));
    objects.push_back(std::move(bob));
    // Parent and child are handed over in one call, so Bob is present when the camera's state
    // machine looks for the path "Bob".
    world.adopt(std::move(objects));

    // The first state listed is current as soon as the objects have joined, before any time has
    // run.
    EXPECT_EQ(machine.currentStateName(), "Still");
    machine.setTrigger("Landed");
    // At speed 2 these 0.2 seconds carry the clip to about 0.4 s. That passes the events at 0.1
    // and 0.3 s, and the height is then on its way back from -0.5 to 0, about -0.25. The blend of
    // 0.1 s is over by then. At speed 1 the clip would reach only 0.2 s and "landed" would be
    // missing.
    world.run(0.2, animtest::kFrame);
    EXPECT_EQ(machine.currentStateName(), "Land");
    EXPECT_GT(probe.amount, 0.0f);
    EXPECT_LT(cameraTransform.localPosition().y, 0.0f);
    EXPECT_EQ(events.calls, (std::vector<std::string>{"Ping", "Tag:landed"})) << "the state plays at speed 2";
}

TEST_F(AnimationJsonTest, ObjectContentNamesClipsTheCatalogueKnows) {
    ASSERT_TRUE(engine::loadAnimationContent(json(kCameraFile), "camera.json", engine::animationLibrary(), errors));
    engine::ContentLibrary content(".");
    // The builder checks asset names against this catalogue, so the loaded names are entered
    // before any object refers to them.
    for (const auto& name : engine::animationLibrary().clipNames()) content.addAsset(engine::ClipAsset::kind, name);
    for (const auto& name : engine::animationLibrary().stateMachineNames())
        content.addAsset(engine::StateMachineAsset::kind, name);

    engine::World world;
    engine::ObjectBuilder builder(world, content);
    // The builder reads the descriptions until it commits: they must outlive it.
    const auto camDescription = json(R"({"name": "Cam", "children": [{"name": "Bob", "components": [{"type": "Probe"}]}],
                                     "components": [{"type": "ClipPlayer", "clips": ["CameraLand"], "clip": "CameraLand"},
                                                    {"type": "StateMachine", "definition": "Camera"}]})");
    // Building goes in three steps: add() takes the description, applyFields() fills the
    // components and resolves asset names, and commit() puts the objects into the world and
    // returns them.
    ASSERT_TRUE(builder.add(camDescription, "scene.json", ""));
    ASSERT_TRUE(builder.applyFields()) << builder.errors()[0].text();
    engine::SceneObject* cam = builder.commit().at(0);
    auto* player = cam->getComponent<engine::ClipPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->hasClip("CameraLand"));
    EXPECT_EQ(cam->getComponent<engine::StateMachine>()->currentStateName(), "Still");
    // Shorter than the clip's 0.6 s, so a clip that plays once is still running when it is
    // checked.
    world.run(0.1, animtest::kFrame);
    EXPECT_TRUE(player->isPlaying("CameraLand")) << "plays automatically";

    // A second builder, so the errors belong to this description alone. A missing asset does not
    // stop add(); it comes to light in applyFields(), and nothing is committed.
    engine::ObjectBuilder broken(world, content);
    const auto badDescription = json(R"({"name": "Bad", "components": [{"type": "ClipPlayer", "clip": "Nope"}]})");
    ASSERT_TRUE(broken.add(badDescription, "scene.json", ""));
    EXPECT_FALSE(broken.applyFields());
    ASSERT_FALSE(broken.errors().empty());
    EXPECT_NE(broken.errors()[0].text().find("missing clip \"Nope\""), std::string::npos) << broken.errors()[0].text();
}

// One row of the table below. The label is printed when the row fails, as the rows share the same
// checks.
struct ErrorCase {
    const char* label;
    const char* file;
    const char* expected;  // the text of the first error
};

TEST_F(AnimationJsonTest, BrokenFilesGiveClearErrorsAndLoadNothingTable) {
    // The expected text is the file name, the path to the faulty entry and the problem. Positions
    // in the path count from 0, so /clips/0/curves/0/keys/1 is the second key of the first curve
    // in the first clip. For a name used twice, the path points at the second use. The event
    // argument 3000000000 is refused because it exceeds 2147483647, the largest 32-bit int.
    const ErrorCase cases[] = {
        {"not an object", R"([1, 2])", "bad.json: expected an object, found an array"},
        {"unknown top-level key", R"({"clip": []})", "bad.json: /clip: unknown key \"clip\""},
        {"clip without a name", R"({"clips": [{"curves": []}]})", "bad.json: /clips/0: missing \"name\""},
        {"unknown property",
         R"({"clips": [{"name": "a", "curves": [{"property": "localPos.x", "keys": [[0, 1]]}]}]})",
         "bad.json: /clips/0/curves/0/property: unknown property \"localPos.x\": no component type \"localPos\" "
         "(the transform's are localPosition, localEulerAngles and localScale)"},
        {"component without that field",
         R"({"clips": [{"name": "a", "curves": [{"property": "Probe.calls", "keys": [[0, 1]]}]}]})",
         "bad.json: /clips/0/curves/0/property: unknown property \"Probe.calls\": \"Probe\" has no number field "
         "\"calls\""},
        {"transform property with a wrong axis",
         R"({"clips": [{"name": "a", "curves": [{"property": "localScale.w", "keys": [[0, 1]]}]}]})",
         "bad.json: /clips/0/curves/0/property: unknown property \"localScale.w\": expected localPosition, "
         "localEulerAngles or localScale with .x, .y or .z, or TypeName.fieldName"},
        {"keys out of order",
         R"({"clips": [{"name": "a", "curves": [{"property": "localPosition.x", "keys": [[0.5, 1], [0.2, 0]]}]}]})",
         "bad.json: /clips/0/curves/0/keys/1: key times must increase: 0.200000 comes after 0.500000"},
        {"a key that is not a pair",
         R"({"clips": [{"name": "a", "curves": [{"property": "localPosition.x", "keys": [[0.5]]}]}]})",
         "bad.json: /clips/0/curves/0/keys/0: expected [time, value] or [time, value, inTangent, outTangent], found an array"},
        {"a curve without keys",
         R"({"clips": [{"name": "a", "curves": [{"property": "localPosition.x", "keys": []}]}]})",
         "bad.json: /clips/0/curves/0/keys: a curve needs at least one key"},
        {"unknown wrap mode", R"({"clips": [{"name": "a", "wrapMode": "Bounce"}]})",
         "bad.json: /clips/0/wrapMode: expected one of \"Once\" \"Loop\" \"PingPong\" \"ClampForever\", found \"Bounce\""},
        {"event past the end", R"({"clips": [{"name": "a", "length": 1, "events": [{"time": 2, "operation": "Ping"}]}]})",
         "bad.json: /clips/0/events/0/time: event time 2.000000 lies outside the clip (0 to 1.000000 s)"},
        {"event argument past an int",
         R"({"clips": [{"name": "a", "events": [{"time": 0, "operation": "Ping", "argument": 3000000000}]}]})",
         "bad.json: /clips/0/events/0/argument: expected a number within a whole number's range, a string, true or false, found a whole number"},
        {"event without an operation", R"({"clips": [{"name": "a", "events": [{"time": 0}]}]})",
         "bad.json: /clips/0/events/0: missing \"operation\""},
        {"negative length", R"({"clips": [{"name": "a", "length": -1}]})",
         "bad.json: /clips/0/length: length must not be negative"},
        {"the same clip twice", R"({"clips": [{"name": "a"}, {"name": "a"}]})",
         "bad.json: /clips/1/name: clip \"a\" appears twice in this file"},
        {"state plays a missing clip",
         R"({"stateMachines": [{"name": "m", "layers": [{"name": "L", "states": [{"name": "S", "clip": "nope"}]}]}]})",
         "bad.json: /stateMachines/0/layers/0/states/0/clip: no clip \"nope\" is loaded"},
        {"unknown parameter type",
         R"({"stateMachines": [{"name": "m", "parameters": [{"name": "p", "type": "double"}], "layers": []}]})",
         "bad.json: /stateMachines/0/parameters/0/type: expected one of \"float\" \"int\" \"bool\" \"trigger\", found \"double\""},
        {"transition to a missing state",
         R"({"stateMachines": [{"name": "m", "layers": [{"name": "L", "states": [{"name": "S"}],
             "transitions": [{"from": "S", "to": "T"}]}]}]})",
         "bad.json: /stateMachines/0: state machine \"m\": layer \"L\": transition \"S\" to \"T\": no state \"T\""},
        {"condition on a missing parameter",
         R"({"stateMachines": [{"name": "m", "layers": [{"name": "L", "states": [{"name": "S"}],
             "transitions": [{"from": "*", "to": "S", "conditions": [{"parameter": "Go", "mode": "true"}]}]}]}]})",
         "bad.json: /stateMachines/0: state machine \"m\": layer \"L\": transition from any state to \"S\": no parameter \"Go\""},
        {"unknown condition mode",
         R"({"stateMachines": [{"name": "m", "parameters": [{"name": "p", "type": "int"}], "layers": [{"name": "L",
             "states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S", "conditions": [{"parameter": "p", "mode": ">"}]}]}]}]})",
         "bad.json: /stateMachines/0/layers/0/transitions/0/conditions/0/mode: expected one of \"greater\" \"less\" "
         "\"equals\" \"notEquals\" \"true\" \"false\", found \">\""},
        {"a layer weight above 1",
         R"({"stateMachines": [{"name": "m", "layers": [{"name": "L", "weight": 2, "states": [{"name": "S"}]}]}]})",
         "bad.json: /stateMachines/0/layers/0/weight: weight must lie between 0 and 1"},
    };
    for (const auto& c : cases) {
        // The list is shared by the whole table. Without this, the first error of an earlier row
        // would be compared with the text expected for this one.
        errors.clear();
        EXPECT_FALSE(engine::loadAnimationContent(json(c.file), "bad.json", library, errors)) << c.label;
        // Fatal, since errors[0] is read next. A row without an error therefore ends the table,
        // while a wrong text lets the remaining rows run.
        ASSERT_FALSE(errors.empty()) << c.label;
        // The whole text has to match, so a change of wording in the loader needs the same change
        // in the table. Later errors from the same file are not looked at.
        EXPECT_EQ(errors[0].text(), c.expected) << c.label;
    }
}

// The valid clip stands first, so a loader that added entries as it read them would leave "good"
// behind. The second entry fails because its wrapMode is a number and not one of the mode names.
TEST_F(AnimationJsonTest, OneBadEntryKeepsTheWholeFileOut) {
    const auto file = json(R"({"clips": [{"name": "good", "curves": [{"property": "localPosition.x", "keys": [[0, 1]]}]},
                                         {"name": "bad", "wrapMode": 3}]})");
    EXPECT_FALSE(engine::loadAnimationContent(file, "mixed.json", library, errors));
    EXPECT_EQ(library.findClip("good"), nullptr);
    EXPECT_TRUE(library.clipNames().empty());
}

}  // namespace
