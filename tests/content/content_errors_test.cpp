// Broken content is rejected with the file, the JSON path and what was expected, and loads nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "app/content_check.h"
#include "app/game_types.h"
#include "engine/anim/animation_library.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "tests/content/content_dir.h"
#include "tests/content/probe.h"

namespace contenttest {
namespace {

using testing::Contains;
using testing::HasSubstr;

// A case is the full text of a scene and the full text of one error, prefix and JSON path
// included, so a change of wording in a message has to be made here too.
struct ErrorCase {
    const char* name;
    const char* scene;     // the whole of scenes/Case.json
    const char* expected;  // one error's full text
};
// Shows the case by name when a test fails, in place of the bytes of its three pointers.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class ContentErrorText : public testing::TestWithParam<ErrorCase> {
protected:
    void SetUp() override { resetProbes(); }
};

TEST_P(ContentErrorText, NamesFilePathAndWhatWasExpected) {
    const ErrorCase& c = GetParam();
    ContentDir dir;
    // Both templates are written for each case, though only two cases use them: one loads
    // bad_field for its wrongly typed speed, the other overrides a component that the Lid in
    // holder does not have.
    dir.write("templates/bad_field.json", R"({"name": "Bad", "components": [{"type": "Probe", "speed": "fast"}]})");
    dir.write("templates/holder.json", R"({"name": "Holder", "children": [{"name": "Lid"}]})");
    dir.write("scenes/Case.json", c.scene);
    engine::World world;
    engine::ContentLibrary library(dir.root());
    // Contains compares whole strings, so the expected text must match one error exactly, but
    // other errors may stand beside it.
    EXPECT_THAT(errorTexts(engine::SceneManager::validate(library, "scenes/Case.json")), Contains(c.expected));
}

// Paths count array elements from 0 and lead to the value at fault, or to the key itself when the
// key is unknown. An error inside a template starts with the template's file and a path from its
// own root, so bad_field gives /components/0/speed without /objects/0. Types are not converted: 1
// is no boolean and 1.5 no whole number. Layer 32 is the first above the range, and a fixed step
// of 0 lies below its minimum of 0.001.
const ErrorCase errorCases[] = {
    {"UnknownComponentType", R"({"objects": [{"name": "A", "components": [{"type": "Jetpack"}]}]})",
     R"(scenes/Case.json: /objects/0/components/0/type: unknown component type "Jetpack")"},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "sped": 1}]}]})",
     R"(scenes/Case.json: /objects/0/components/0/sped: unknown field "sped" of Probe)"},
    {"StringForAFloat", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": "fast"}]}]})",
     "scenes/Case.json: /objects/0/components/0/speed: expected a number, found a string"},
    {"FractionForAWholeNumber", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 1.5}]}]})",
     "scenes/Case.json: /objects/0/components/0/count: expected a whole number, found a number"},
    {"BadListElement", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "ammo": [1, "x"]}]}]})",
     "scenes/Case.json: /objects/0/components/0/ammo/1: expected a whole number, found a string"},
    {"ShortVector", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "offset": [1, 2]}]}]})",
     "scenes/Case.json: /objects/0/components/0/offset: expected an array of 3 numbers, found an array of 2"},
    {"UnknownEnumName", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mood": "Happy"}]}]})",
     R"(scenes/Case.json: /objects/0/components/0/mood: expected one of "Calm" "Angry", found "Happy")"},
    {"DanglingReference", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "Ghost"}]}]})",
     R"(scenes/Case.json: /objects/0/components/0/target: dangling reference: no object at "Ghost")"},
    {"ReferenceToAnObjectWithoutTheComponent",
     R"({"objects": [{"name": "A", "components": [{"type": "Probe", "partner": "B"}]}, {"name": "B"}]})",
     R"(scenes/Case.json: /objects/0/components/0/partner: object "B" has no component of the referenced type)"},
    {"DeepInTheTree",
     R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "C", "components": [{"type": "Probe", "armed": 1}]}]}]})",
     "scenes/Case.json: /objects/0/children/1/components/0/armed: expected true or false, found a whole number"},
    {"MissingTemplate", R"({"objects": [{"template": "props/nothing"}]})",
     R"(scenes/Case.json: /objects/0/template: missing template "props/nothing")"},
    {"MissingTemplateAsset", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "spawn": "props/nothing"}]}]})",
     R"(scenes/Case.json: /objects/0/components/0/spawn: missing template "props/nothing")"},
    {"MissingNamedAsset", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mesh": "Teapot"}]}]})",
     R"(scenes/Case.json: /objects/0/components/0/mesh: missing mesh "Teapot")"},
    {"ErrorInsideATemplateNamesTheTemplate", R"({"objects": [{"template": "bad_field"}]})",
     "templates/bad_field.json: /components/0/speed: expected a number, found a string"},
    {"OverrideOfAMissingComponent", R"({"objects": [{"template": "holder", "overrides": {"Lid#Probe": {"speed": 1}}}]})",
     R"(scenes/Case.json: /objects/0/overrides/Lid#Probe: no component "Probe" at "Lid" to override)"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": "red"}]})",
     R"(scenes/Case.json: /objects/0/colour: unknown key "colour" in an object description)"},
    {"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 32}]})",
     "scenes/Case.json: /objects/0/layer: expected a layer number from 0 to 31"},
    {"BadFixedStep", R"({"settings": {"fixedStep": 0}, "objects": []})",
     "scenes/Case.json: /settings/fixedStep: expected a number of seconds from 0.001 to 0.1"},
};
// Names each test after its case, so one can be run or found alone. Two cases with the same name
// would be refused.
INSTANTIATE_TEST_SUITE_P(Each, ContentErrorText, testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentErrors, BadJsonNamesLineAndColumn) {
    ContentDir dir;
    dir.write("scenes/Case.json", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}\n");
    engine::ContentLibrary library(dir.root());
    const auto errors = errorTexts(engine::SceneManager::validate(library, "scenes/Case.json"));
    ASSERT_EQ(errors.size(), 1u);
    // Both counts start at 1. In the third line the stray comma is at column 17, and the error
    // points at the brace after it, where a new key was due.
    EXPECT_THAT(errors[0], HasSubstr("scenes/Case.json: not valid JSON at line 3, column 18"));
}

// A whole number that the field cannot hold must not wrap around silently.
TEST(ContentErrors, WholeNumberOutOfRangeForItsField) {
    resetProbes();
    ContentDir dir;
    // 4294967297 is 2^32 + 1, so its low 32 bits alone are 1, a believable count that nobody would
    // notice.
    dir.write("scenes/Case.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 4294967297}]}]})");
    engine::ContentLibrary library(dir.root());
    const auto errors = errorTexts(engine::SceneManager::validate(library, "scenes/Case.json"));
    ASSERT_EQ(errors.size(), 1u) << "4294967297 would load as count 1";
    // Only the start of the message is fixed here: file, path and the word expected.
    EXPECT_THAT(errors[0], testing::StartsWith("scenes/Case.json: /objects/0/components/0/count: expected "));
}

TEST(ContentErrors, MissingSceneFileIsReported) {
    ContentDir dir;
    engine::ContentLibrary library(dir.root());
    // The file is named as it was asked for, and no JSON path follows, since nothing was parsed.
    EXPECT_THAT(errorTexts(engine::SceneManager::validate(library, "scenes/Nowhere.json")),
                testing::ElementsAre("scenes/Nowhere.json: cannot be read"));
}

// One bad field among good objects: nothing of the new scene joins, no hook runs, the old scene stays.
TEST(ContentErrors, NothingIsHalfLoaded) {
    resetProbes();
    ContentDir dir;
    dir.write("scenes/Good.json", R"({"objects": [{"name": "Keep", "components": [{"type": "Probe", "label": "keep"}]}]})");
    // The broken object stands between two good ones, and the last has a child, so objects built
    // before or after the error, or deeper in the tree, would be noticed.
    dir.write("scenes/Bad.json", R"({"objects": [
        {"name": "Fine", "components": [{"type": "Probe", "label": "fine"}]},
        {"name": "Broken", "components": [{"type": "Probe", "label": "broken", "speed": "fast"}]},
        {"name": "AlsoFine", "children": [{"name": "Child", "components": [{"type": "Probe", "label": "child"}]}]}]})");
    // Both ways of loading must fail alike. Each pass has its own world and scene manager, so
    // nothing carries over from the first.
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "in the background" : "now");
        engine::World world;
        engine::ContentLibrary library(dir.root());
        // The order of this list gives the scene numbers: loadNow(0) is Good and loadNow(1) is
        // Bad, while the background load goes by name.
        engine::SceneManager scenes(world, library, {{"Good", "scenes/Good.json"}, {"Bad", "scenes/Bad.json"}});
        ASSERT_TRUE(scenes.loadNow(0).empty());
        // Lets the good scene run a frame before the journal is cleared. Whatever the journal
        // holds at the end was then written during the failed load.
        world.step(1.0 / 60.0);
        journal().clear();
        engine::LogCapture log;

        if (background) {
            const auto progress = scenes.loadInBackground("Bad");
            // The limit of ten frames turns a load that never finishes into a failed check instead
            // of a hang.
            for (int frame = 0; frame < 10 && !progress->done; ++frame) world.step(1.0 / 60.0);
            // A failed load still sets done, so code that waits on done alone does not wait
            // forever. It has to look at failed as well.
            EXPECT_TRUE(progress->done);
            EXPECT_TRUE(progress->failed);
        } else {
            // loadNow returns the errors, so an empty result means success.
            EXPECT_FALSE(scenes.loadNow(1).empty());
        }
        EXPECT_TRUE(log.contains("Scene \"Bad\" was not loaded:"));
        EXPECT_TRUE(log.contains("scenes/Bad.json: /objects/1/components/0/speed: expected a number, found a string"));
        EXPECT_EQ(scenes.activeSceneName(), "Good");
        // Only Keep is left. The count also catches objects that the lookups by name below do not
        // ask for, such as AlsoFine.
        EXPECT_EQ(world.objectCount(), 1u);
        ASSERT_NE(world.find("Keep"), nullptr);
        EXPECT_EQ(world.find("Fine"), nullptr);
        EXPECT_EQ(world.find("Child"), nullptr);
        // Empty means that no hook wrote an entry: neither the probes of the refused scene nor the
        // one that stays.
        EXPECT_TRUE(journal().empty()) << testing::PrintToString(journal());
    }
}

// The fixture holds a scene with a wrongly typed field, a template with an unknown component type,
// and lacks two scenes of the build list.
TEST(CheckContent, ReportsEveryBrokenFileByNameAndField) {
    // The component types of the game must be known before the check, or each use of one would be
    // reported as an unknown type.
    registerAllTypes();
    const ContentCheckResult result = checkContent(std::filesystem::path(ZED_FIXTURES) / "broken");
    EXPECT_EQ(result.filesChecked, 3);
    // The order in which files are visited is not part of the promise, so the errors may come in
    // any order, but there must be exactly these four. The two missing scenes are found through
    // the build list, as there is no file to look at.
    EXPECT_THAT(errorTexts(result.errors),
                testing::UnorderedElementsAre(
                    "scenes/Start.json: /objects/0/components/0/loading: expected an object path or null, found a whole number",
                    R"(templates/props/barrel.json: /children/0/components/0/type: unknown component type "Explosive")",
                    R"(scenes/Mission.json: scene "Mission" of the build list is missing)",
                    R"(scenes/DarkMission.json: scene "DarkMission" of the build list is missing)"));
}

TEST(CheckContent, ShippedContentIsClean) {
    registerAllTypes();
    const ContentCheckResult result = checkContent(shippedContent());
    // A lower bound, so adding content does not break the test. It also keeps a check that found
    // no files at all from passing for having no errors.
    EXPECT_GE(result.filesChecked, 5);
    EXPECT_TRUE(result.errors.empty()) << testing::PrintToString(errorTexts(result.errors));
}

// A binding, an animation event and a component type that nothing provides, and names the code
// declares: one whose receiver lacks it (an error), one whose receiver is not built yet (listed).
TEST(CheckContent, ListsEveryNameThatNothingProvides) {
    registerAllTypes();
    // Pairs of a component type and a name on it. Button is a known type without Press, which is
    // an error. ZombiesToCome is no known type yet, so its names are only listed as waiting. The
    // field kloading.loading exists, so it appears in neither result.
    const engine::CallName calls[] = {{"Button", "Press"}, {"ZombiesToCome", "Spawn"}};
    const engine::FieldName fields[] = {{"kloading", "loading"}, {"kloading", "progress"}, {"ZombiesToCome", "health"}};
    const ContentCheckResult result =
        checkContent(std::filesystem::path(ZED_FIXTURES) / "unresolved", DeclaredNames{calls, fields});
    engine::animationLibrary().clear();  // the fixture's clip must not reach later checks
    // Three of the five come from content: a button binding, a component type and a clip event.
    // The last two come from the declared names and carry the prefix code in place of a file.
    EXPECT_THAT(errorTexts(result.errors),
                testing::UnorderedElementsAre(
                    R"(scenes/Start.json: /objects/1/components/0/onClick/0/operation: no component of "Loader" has operation "Launch")",
                    R"(scenes/Start.json: /objects/2/components/0/type: unknown component type "Jetpack")",
                    R"(clip "fixture_stomp": /events/0/operation: no component has operation "Footstep")",
                    R"(code: declared operation "Button.Press": Button has no operation "Press")",
                    R"(code: declared field "kloading.progress": kloading has no field "progress")"));
    // Order counts here: declared operations come before declared fields.
    EXPECT_THAT(result.waiting, testing::ElementsAre("ZombiesToCome.Spawn (waiting for its subsystem)",
                                                     "ZombiesToCome.health (waiting for its subsystem)"));
    std::ostringstream out, err;
    // Returns 1 because there are errors. The two waiting names are printed but not counted, so
    // the summary says 5 errors, not 7.
    EXPECT_EQ(reportContentCheck(result, "x", out, err), 1);
    EXPECT_THAT(out.str(), HasSubstr("not built yet: ZombiesToCome.Spawn (waiting for its subsystem)\n"));
    EXPECT_THAT(out.str(), HasSubstr("checked 4 content files under x: 5 errors\n"));
}

TEST(CheckContent, FolderWithoutScenesIsNotContent) {
    ContentDir dir;
    // ContentDir always makes this folder, so it has to be taken away. A plain remove is enough
    // because it is still empty.
    std::filesystem::remove(dir.root() / "scenes");
    const ContentCheckResult result = checkContent(dir.root());
    // A single error for the folder, without one more for each scene of the build list. The assert
    // also keeps errors[0] below within bounds.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_THAT(result.errors[0].text(), HasSubstr("no scenes folder"));
}

}  // namespace
}  // namespace contenttest
