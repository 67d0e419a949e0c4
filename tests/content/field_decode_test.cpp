// Every field kind decodes from content, and object references resolve by path.
#include <functional>

#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "tests/content/content_dir.h"
#include "tests/content/probe.h"

namespace contenttest {
namespace {

using engine::Color;
using engine::Vec3;

// The text in fields is spliced into a JSON object, so it must be one or more complete members
// with no comma before or after. check receives the Probe built from them.
struct DecodeCase {
    const char* name;
    const char* fields;  // members of the Probe's component description
    std::function<void(const Probe&)> check;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name when a test fails,
// instead of the raw bytes of the struct.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class FieldDecode : public testing::TestWithParam<DecodeCase> {
protected:
    // The journal is one static vector for the whole process, and the DisabledComponent case
    // compares all of it, so entries left by an earlier case would make that one fail.
    void SetUp() override { resetProbes(); }
};

TEST_P(FieldDecode, ValueReachesTheComponent) {
    const DecodeCase& c = GetParam();
    ContentDir dir;
    // Target of the TemplateAsset case: a template's name is its path below templates without the
    // extension, here props/crate.
    dir.write("templates/props/crate.json", R"({"name": "Crate"})");
    // The members follow the Probe's type, so "count": 3 yields {"type": "Probe", "count": 3}. The
    // Partner with id 7 on the same object is what the path "." refers to, and the child Muzzle is
    // there for ObjectReference.
    dir.write("templates/probe.json", std::string(R"({"name": "Holder", "components": [{"type": "Partner", "id": 7},
        {"type": "Probe", )") + c.fields + "}], \"children\": [{\"name\": \"Muzzle\"}]}");
    engine::World world;
    engine::ContentLibrary library(dir.root());
    // NamedAsset refers to Cube; "mesh" is the kind string that MeshKind carries.
    library.addAsset("mesh", "Cube");
    // Opened before instantiation, so that if the template is refused, the assertion below can
    // print the reasons.
    engine::LogCapture log;
    engine::SceneObject* holder = engine::instantiateTemplate(world, library, "probe");
    ASSERT_NE(holder, nullptr) << testing::PrintToString(log.lines());
    const Probe* probe = holder->getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    c.check(*probe);
}

// EnumByNumber depends on the order of Mood: Calm is 0, so 1 means Angry. The fractions in the
// Vec3 and colour rows, such as 2.5 and 0.25, are exact in binary, which is why those rows can
// compare with EXPECT_EQ.
const DecodeCase decodeCases[] = {
    {"WholeNumber", R"("count": 3)", [](const Probe& p) { EXPECT_EQ(p.count, 3); }},
    {"Number", R"("speed": 2.5)", [](const Probe& p) { EXPECT_FLOAT_EQ(p.speed, 2.5f); }},
    {"WholeNumberIntoAFloat", R"("speed": 4)", [](const Probe& p) { EXPECT_FLOAT_EQ(p.speed, 4.0f); }},
    {"Boolean", R"("armed": true)", [](const Probe& p) { EXPECT_TRUE(p.armed); }},
    {"String", R"("label": "door")", [](const Probe& p) { EXPECT_EQ(p.label, "door"); }},
    {"EnumByName", R"("mood": "Angry")", [](const Probe& p) { EXPECT_EQ(p.mood, Mood::Angry); }},
    {"EnumByNumber", R"("mood": 1)", [](const Probe& p) { EXPECT_EQ(p.mood, Mood::Angry); }},
    {"Vec3", R"("offset": [1, -2.5, 3])", [](const Probe& p) { EXPECT_EQ(p.offset, (Vec3{1, -2.5f, 3})); }},
    {"ColourWithoutAlphaIsOpaque", R"("tint": [1, 0.5, 0])",
     [](const Probe& p) { EXPECT_EQ(p.tint, (Color{1, 0.5f, 0, 1})); }},
    {"ColourWithAlpha", R"("tint": [0, 1, 0, 0.25])", [](const Probe& p) { EXPECT_EQ(p.tint, (Color{0, 1, 0, 0.25f})); }},
    {"ListOfWholeNumbers", R"("ammo": [30, 0, 90])", [](const Probe& p) { EXPECT_EQ(p.ammo, (std::vector<int>{30, 0, 90})); }},
    {"EmptyList", R"("ammo": [])", [](const Probe& p) { EXPECT_TRUE(p.ammo.empty()); }},
    {"ObjectReference", R"("target": "Muzzle")",
     [](const Probe& p) { EXPECT_EQ(p.target.get(), p.object().findChild("Muzzle")); }},
    {"NullReference", R"("target": null)", [](const Probe& p) { EXPECT_FALSE(p.target); }},
    {"ComponentReference", R"("partner": ".")", [](const Probe& p) {
         // A failed ASSERT returns from this lambda, so the next line never follows an empty
         // reference.
         ASSERT_TRUE(p.partner);
         EXPECT_EQ(p.partner->id, 7);
     }},
    {"TemplateAsset", R"("spawn": "props/crate")", [](const Probe& p) { EXPECT_EQ(p.spawn.name, "props/crate"); }},
    {"NamedAsset", R"("mesh": "Cube")", [](const Probe& p) { EXPECT_EQ(p.mesh.name, "Cube"); }},
    {"DisabledComponent", R"("enabled": false, "label": "off")", [](const Probe& p) {
         // The object is active but the component is not, so creation is recorded and enabling is
         // not. The prefix "off" also shows that the label was decoded before the creation hook
         // ran.
         EXPECT_FALSE(p.enabled());
         EXPECT_EQ(journal(), (std::vector<std::string>{"off:create"}));
     }},
};
// The case name becomes the end of the test name, as in
// EveryKind/FieldDecode.ValueReachesTheComponent/WholeNumber, so names must be unique and contain
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(EveryKind, FieldDecode, testing::ValuesIn(decodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ObjectDescription, SetsNameTagLayerActivationAndPose) {
    ContentDir dir;
    dir.write("templates/pose.json", R"({"name": "Pose", "tag": "Enemy", "layer": 9, "position": [1, 2, 3],
        "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [{"name": "Off", "active": false}]})");
    engine::World world;
    engine::ContentLibrary library(dir.root());
    engine::SceneObject* pose = engine::instantiateTemplate(world, library, "pose");
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(pose->tag(), "Enemy");
    EXPECT_EQ(pose->layer(), 9);
    EXPECT_EQ(pose->transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(pose->transform().localScale(), (Vec3{2, 2, 2}));
    // +Z forward turned 90 degrees about Y faces +X.
    const Vec3 forward = pose->transform().forward();
    // Forward is worked out from an angle in degrees, so rounding needs a tolerance; position and
    // scale are taken as given and compare exactly.
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
    // Looking up a child by name finds it even though it is inactive.
    ASSERT_NE(pose->findChild("Off"), nullptr);
    EXPECT_FALSE(pose->findChild("Off")->activeSelf());
}

// Each Probe names another object; `expected` is where that reference must land.
TEST(References, ResolveByPathFromTheReferringObject) {
    resetProbes();
    ContentDir dir;
    // The labels tell the path forms apart: down through children, ".." for the parent, "../Child"
    // for a sibling, a leading slash for the top of the scene and "." for the object itself. Far
    // has no child called Grandchild, so that plain name is found elsewhere in the scene. Early
    // names an object that is both later in the file and inactive.
    dir.write("scenes/Refs.json", R"({"name": "Refs", "objects": [
        {"name": "Root", "components": [{"type": "Probe", "label": "root", "target": "Child/Grandchild", "partner": "Child"}],
         "children": [
            {"name": "Child", "components": [{"type": "Partner", "id": 7}],
             "children": [{"name": "Grandchild", "components": [{"type": "Probe", "label": "up", "target": ".."}]}]},
            {"name": "Sibling", "components": [{"type": "Probe", "label": "sibling", "target": "../Child"}]}]},
        {"name": "Other", "components": [{"type": "Probe", "label": "absolute", "target": "/Root/Sibling"}]},
        {"name": "Far", "components": [{"type": "Probe", "label": "plain", "target": "Grandchild"}]},
        {"name": "Early", "components": [{"type": "Probe", "label": "forward", "target": "Late"}]},
        {"name": "Self", "components": [{"type": "Probe", "label": "self", "target": "."}]},
        {"name": "Late", "active": false}
    ]})");
    engine::World world;
    engine::ContentLibrary library(dir.root());
    engine::SceneManager scenes(world, library, {{"Refs", "scenes/Refs.json"}});
    // loadNow returns the errors it met, so an empty list means success. No step follows, so the
    // references must already be resolved when it returns.
    ASSERT_TRUE(scenes.loadNow(0).empty());

    const struct {
        const char* probeAt;
        const char* expected;
    } cases[] = {
        {"Root", "Root/Child/Grandchild"},  {"Root/Child/Grandchild", "Root/Child"}, {"Root/Sibling", "Root/Child"},
        {"Other", "Root/Sibling"},          {"Far", "Root/Child/Grandchild"},       {"Early", "Late"},
        {"Self", "Self"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.probeAt);
        const engine::SceneObject* at = world.find(c.probeAt);
        ASSERT_NE(at, nullptr);
        const Probe* probe = at->getComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        // Without this, a mistyped expected path would give null, and an unresolved reference
        // would then compare equal to it.
        ASSERT_NE(world.find(c.expected), nullptr);
        EXPECT_EQ(probe->target.get(), world.find(c.expected));
    }
    const Probe* root = world.find("Root")->getComponent<Probe>();
    // The path "Child" names an object, but the field is a reference to a Partner, so it lands on
    // that object's component.
    EXPECT_EQ(root->partner.get(), world.find("Root/Child")->getComponent<Partner>());
}

}  // namespace
}  // namespace contenttest
