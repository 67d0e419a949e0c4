// Widgets and their event bindings come from content, and a binding that names nothing
// callable is rejected with where it is and why.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/json_file.h"
#include "engine/content/object_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "tests/ui/ui_fixture.h"

namespace uitest {
namespace {

using testing::ElementsAre;

// Content goes in as JSON text and comes out as live widgets or a list of error messages. The good
// path loads a menu into the fixture's world, runs a frame, clicks on its button and slider, and
// reads back the calls a recorder component noted. The bad path splices one faulty binding into a
// small canvas and compares the message, which names the file and the JSON path of the fault. Both
// go through the same helper, so they share its rule that a failed stage commits nothing.
struct Loaded {
    std::vector<engine::SceneObject*> roots;
    std::vector<std::string> errors;
};

// The && chain fixes the order: add the description, apply its fields, then commit, and a false
// result from one stage skips the rest, leaving roots empty. Errors are copied out either way. A
// parse failure shows up through the EXPECT_TRUE, since parseErrors is not copied into the result.
Loaded load(engine::World& world, const std::string& json) {
    engine::ContentLibrary library("/nonexistent");
    engine::ContentErrors parseErrors;
    auto desc = engine::parseJson(json, "menu.json", parseErrors);
    EXPECT_TRUE(desc.has_value());
    engine::ObjectBuilder builder(world, library);
    Loaded out;
    if (desc && builder.add(*desc, "menu.json", "") && builder.applyFields()) out.roots = builder.commit();
    for (const auto& e : builder.errors()) out.errors.push_back(e.text());
    return out;
}

// With anchors and pivot at 0, each widget's top left corner is its anchoredPosition: the button
// spans (10,10) to (110,50) and the slider (10,100) to (210,120). Targets are given both as a full
// path and as a bare name, so both forms are exercised.
constexpr const char* kMenu = R"({
  "name": "Canvas_Main",
  "components": [{"type": "Canvas"}],
  "children": [
    {"name": "GP_Manager", "components": [{"type": "UiTestRecorder"}]},
    {"name": "Replay", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 10], "sizeDelta": [100, 40]},
      {"type": "UiImage", "color": [0.2, 0.2, 0.2]},
      {"type": "Button", "onClick": [
        {"target": "/Canvas_Main/GP_Manager", "operation": "Ping"},
        {"target": "GP_Manager", "component": "UiTestRecorder", "operation": "Name", "argument": "replay"},
        {"target": "GP_Manager", "operation": "Object", "argument": {"object": "Replay"}}
      ]}
    ]},
    {"name": "Zoom", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 100], "sizeDelta": [200, 20]},
      {"type": "Slider", "minValue": 15, "maxValue": 90, "wholeNumbers": true,
       "onValueChanged": [{"target": "GP_Manager", "operation": "Amount"}]}
    ]}
  ]
})";

TEST(ContentBindings, ButtonAndSliderCallWhatContentBound) {
    UiFixture f;
    const Loaded l = load(f.world, kMenu);
    ASSERT_THAT(l.errors, testing::IsEmpty());
    f.frame();
    Recorder* rec = f.world.find("GP_Manager")->getComponent<Recorder>();
    f.click({50, 30});
    // The middle of 15..90 is 15 + 0.5 * 75 = 52.5, which wholeNumbers rounds to the 53 expected
    // below.
    f.click({110, 110});  // half way along 15..90
    EXPECT_THAT(rec->calls, ElementsAre("Ping", "Name replay", "Object Replay", "Amount 53.000000"));
}

// The binding text becomes the single entry of a button's onClick array, and expected is the whole
// message, not a fragment.
struct BadBinding {
    const char* name;
    const char* binding;
    const char* expected;
};
void PrintTo(const BadBinding& c, std::ostream* out) { *out << c.name; }

class BindingErrors : public testing::TestWithParam<BadBinding> {};

TEST_P(BindingErrors, AreRejectedWithThePath) {
    const BadBinding& c = GetParam();
    UiFixture f;
    // The paths in the expected messages follow from this layout: B is /children/1, its Button is
    // components/0 and the spliced binding is onClick/0. Moving anything here changes them.
    const std::string json = std::string(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "GP_Manager", "components": [{"type": "UiTestRecorder"}]},
        {"name": "B", "components": [{"type": "Button", "onClick": [)") + c.binding + "]}]}]}";
    const Loaded l = load(f.world, json);
    EXPECT_THAT(l.errors, testing::Contains(c.expected));
    EXPECT_EQ(f.world.find("Canvas"), nullptr);  // nothing half-loaded
}

// The last case uses 3000000000 because it is past 2147483647, the largest 32-bit int. In these
// raw strings a closing bracket followed directly by a quote ends the literal.
const BadBinding badBindings[] = {
    {"UnknownOperation", R"({"target": "GP_Manager", "operation": "Explode"})",
     R"(menu.json: /children/1/components/0/onClick/0/operation: no component of "GP_Manager" has operation "Explode")"},
    {"DanglingTarget", R"({"target": "Nobody", "operation": "Ping"})",
     R"(menu.json: /children/1/components/0/onClick/0/target: dangling reference: no object at "Nobody")"},
    {"MissingComponent", R"({"target": "GP_Manager", "component": "Slider", "operation": "Ping"})",
     R"(menu.json: /children/1/components/0/onClick/0/component: object "GP_Manager" has no Slider)"},
    {"NoOperation", R"({"target": "GP_Manager"})",
     R"(menu.json: /children/1/components/0/onClick/0: a binding needs "target" (an object path) and "operation" (a name))"},
    {"BadArgument", R"({"target": "GP_Manager", "operation": "Take", "argument": [1, 2]})",
     R"(menu.json: /children/1/components/0/onClick/0/argument: expected a bool, number, string or {"object": path}, found an array)"},
    {"ArgumentPastAnInt", R"({"target": "GP_Manager", "operation": "Take", "argument": 3000000000})",
     R"(menu.json: /children/1/components/0/onClick/0/argument: expected a whole number from -2147483648 to 2147483647)"},
};
// GoogleTest needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Content, BindingErrors, testing::ValuesIn(badBindings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace uitest
