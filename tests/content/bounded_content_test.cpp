// Hostile or broken content gets a clear error: no abort, no stack overflow, no endless read,
// no number that wraps or overflows on its way into a field.
#include <sys/stat.h>

#include <fstream>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/content_check.h"
#include "app/game_types.h"
#include "engine/content/json_file.h"
#include "engine/content/scene_manager.h"
#include "tests/content/content_dir.h"
#include "tests/content/probe.h"

namespace contenttest {
namespace {

using testing::HasSubstr;

// Puts raw JSON members behind the type of a single Probe. The text before them ends in a comma,
// so fields needs at least one member and no braces of its own. Errors in them are reported under
// /objects/0/components/0.
std::string probeScene(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe", )" + fields + "}]}]}";
}

// The brackets balance, so depth is the only thing wrong with the text.
std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Each step costs two JSON levels, one for the object and one for its children array, so the bound
// of 128 is met after some 60 objects.
std::string nestedChildren(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return R"({"objects": [)" + text + "]}";
}

struct BadText {
    const char* name;
    std::string scene;
    const char* expected;  // a part of the one error reported
};
// googletest finds this by the namespace of BadText, so it has to stay beside the type. Without it
// a failure would print the raw bytes of the struct.
void PrintTo(const BadText& c, std::ostream* out) { *out << c.name; }

class BoundedContent : public testing::TestWithParam<BadText> {
protected:
    void SetUp() override { resetProbes(); }
};

TEST_P(BoundedContent, IsOneClearError) {
    ContentDir dir;
    dir.write("scenes/Case.json", GetParam().scene);
    engine::ContentLibrary library(dir.root());
    const auto errors = errorTexts(engine::SceneManager::validate(library, "scenes/Case.json"));
    // Exactly one error: a bad value must not set off a trail of others. The assert also guards
    // errors[0] below.
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr(GetParam().expected));
}

// The cases fail at different stages. 1e999 does not fit a double, so the parser refuses it and
// gives line and column. 1e300 fits a double but not a float, so the field refuses it and gives
// its path. 18446744073709551615 is 2^64 - 1, which would turn into -1 if cut to 32 bits.
const BadText badTexts[] = {
    {"NumberBeyondADouble", probeScene(R"("speed": 1e999)"), "scenes/Case.json: not valid JSON at line 1, column"},
    {"NumberBeyondAFloat", probeScene(R"("speed": 1e300)"),
     "/objects/0/components/0/speed: expected a number within a float's range, found 1.0000000000000001e+300"},
    {"VectorElementBeyondAFloat", probeScene(R"("offset": [0, -1e39, 0])"),
     "/objects/0/components/0/offset/1: expected a number within a float's range"},
    {"LargestUnsignedDoesNotWrapToMinusOne", probeScene(R"("count": 18446744073709551615)"),
     "/objects/0/components/0/count: expected a whole number from -2147483648 to 2147483647, found "
     "1.8446744073709552e+19"},
    {"WholeNumberListElementBeyondSixtyFourBits", probeScene(R"("ammo": [1, 99999999999999999999])"),
     "/objects/0/components/0/ammo/1: expected a whole number from -2147483648 to 2147483647"},
    {"DeepJson", R"({"objects": )" + nestedArrays(20000) + "}", "scenes/Case.json: not valid content: nested more than 128 levels deep"},
    {"DeepChildren", nestedChildren(10000), "nested more than 128 levels deep"},
};
// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Each, BoundedContent, testing::ValuesIn(badTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoundedContent, OverflowMessageNamesTheNumber) {
    engine::ContentErrors errors;
    // Calls the parser directly. The message has to quote the number as written, since its value
    // cannot be held.
    EXPECT_FALSE(engine::parseJson(R"({"speed": 1e999})", "x.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0].text(), HasSubstr("1e999"));
}

// Each template may nest within the JSON bound, but templates inside templates add up.
TEST(BoundedContent, ChildrenNestedAcrossTemplatesStop) {
    // A plain TEST does not run the SetUp of the fixture with the same name, so the reset is done
    // by hand.
    resetProbes();
    ContentDir dir;
    // The leaf is either a plain object or a reference to another template, which is how the two
    // files are chained.
    const auto deepTemplate = [](int depth, const std::string& leaf) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
        text += leaf;
        for (int i = 0; i < depth; ++i) text += "]}";
        return text;
    };
    // 60 objects take about 120 JSON levels, so each file alone stays under 128. Chained they nest
    // about 120 objects, over the limit of 100, which is passed inside the lower template. That is
    // why the error names lower.json.
    dir.write("templates/lower.json", deepTemplate(60, R"({"name": "Leaf"})"));
    dir.write("templates/upper.json", deepTemplate(60, R"({"template": "lower"})"));
    dir.write("scenes/Case.json", R"({"objects": [{"template": "upper"}]})");
    engine::ContentLibrary library(dir.root());
    const auto errors = errorTexts(engine::SceneManager::validate(library, "scenes/Case.json"));
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr("templates/lower.json: "));
    EXPECT_THAT(errors[0], HasSubstr("/children: objects nest more than 100 deep"));
}

// A scene that is a link to an endless device, a pipe or a folder is refused without reading it.
TEST(BoundedContent, OnlyRegularFilesAreRead) {
    ContentDir dir;
    // Reading either device would never come to an end, so the kind of file has to be checked
    // before its content.
    std::filesystem::create_symlink("/dev/zero", dir.root() / "scenes/Zero.json");
    std::filesystem::create_symlink("/dev/urandom", dir.root() / "scenes/Noise.json");
    // Opening a pipe for reading blocks until something opens it for writing, and nothing here
    // does. A loader that tried would hang the test.
    ASSERT_EQ(mkfifo((dir.root() / "scenes/Pipe.json").c_str(), 0600), 0);
    std::filesystem::create_directories(dir.root() / "scenes/Folder.json");
    engine::ContentLibrary library(dir.root());
    for (const char* file : {"scenes/Zero.json", "scenes/Noise.json", "scenes/Pipe.json", "scenes/Folder.json"})
        EXPECT_THAT(errorTexts(engine::SceneManager::validate(library, file)),
                    testing::ElementsAre(std::string(file) + ": is not a regular file"));
}

TEST(BoundedContent, OversizedFileIsRefused) {
    ContentDir dir;
    // Trailing spaces are valid JSON, so only the size can be the reason for refusal. The text
    // before them puts the file 15 bytes over the limit.
    dir.write("scenes/Huge.json", "{\"objects\": []}" + std::string(engine::kMaxContentFileBytes, ' '));
    engine::ContentLibrary library(dir.root());
    EXPECT_THAT(errorTexts(engine::SceneManager::validate(library, "scenes/Huge.json")),
                testing::ElementsAre(HasSubstr("scenes/Huge.json: is larger than 8 MB")));
}

// The real mission scene with one navigation setting the build cannot use: the load refuses it
// (and so does check-content), where the run used to log the failed build and carry on.
class NavigationSettings : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(NavigationSettings, TheRunWouldRefuseAreRefusedWhenLoading) {
    registerAllTypes();
    ContentDir dir;
    // The folder already has scenes and templates, so the copy merges into them. The rest of the
    // content must be present, or the check would report other errors too.
    std::filesystem::copy(shippedContent(), dir.root(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(shippedContent() / "scenes/Mission.json");
    // The extra parentheses keep this from being read as a function declaration.
    const std::string scene((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto [setting, message] = GetParam();
    // Matches the key, one space and a plain number without a sign, such as "agentRadius": 0.5.
    const std::regex value(std::string("\"") + setting + "\": [0-9.]+");
    ASSERT_TRUE(std::regex_search(scene, value)) << setting << " is not in the mission scene";
    // Zero is outside the range of all three settings, and every match in the scene is replaced.
    dir.write("scenes/Mission.json", std::regex_replace(scene, value, std::string("\"") + setting + "\": 0"));

    const ContentCheckResult result = checkContent(dir.root());
    // One error for the whole folder, so the other shipped files must check without any.
    EXPECT_THAT(errorTexts(result.errors), testing::ElementsAre(testing::AllOf(
                                               testing::StartsWith("scenes/Mission.json: /objects/"), HasSubstr(message))));
}

// Max slope is refused at 0 as well, so its lower bound is exclusive.
INSTANTIATE_TEST_SUITE_P(Each, NavigationSettings,
                         testing::Values(std::pair{"agentRadius", "agent radius must be a positive number"},
                                         std::pair{"agentHeight", "agent height must be a positive number"},
                                         std::pair{"maxSlope", "max slope must lie between 0 and 90 degrees"}));

}  // namespace
}  // namespace contenttest
