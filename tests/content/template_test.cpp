// Creating objects from templates: the tree, the order of hooks, inactive creation, overrides.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "tests/content/content_dir.h"
#include "tests/content/probe.h"

namespace contenttest {
namespace {

using Journal = std::vector<std::string>;

// The turret has three levels but only two Probes, on Turret and Barrel. Muzzle has no component
// and serves as a target for paths and references.
class Templates : public testing::Test {
protected:
    void SetUp() override {
        resetProbes();
        dir.write("templates/turret.json", R"({"name": "Turret", "components": [{"type": "Probe", "label": "base", "speed": 1}],
            "children": [{"name": "Barrel", "components": [{"type": "Probe", "label": "barrel", "count": 6}],
                          "children": [{"name": "Muzzle"}]}]})");
    }
    ContentDir dir;
    engine::World world;
    engine::ContentLibrary library{dir.root()};
};

TEST_F(Templates, CreatesTheTreeWithCreateAndEnableHooksBeforeReturning) {
    engine::SceneObject* turret = engine::instantiateTemplate(world, library, "turret");
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->name(), "Turret");
    ASSERT_NE(turret->findChild("Barrel/Muzzle"), nullptr);
    // A plain name finds the object at any depth, here two levels below the root.
    EXPECT_EQ(world.find("Muzzle"), turret->findChild("Barrel/Muzzle"));
    EXPECT_EQ(world.objectCount(), 3u);
    // The whole tree is created before anything is enabled, with parents ahead of children. Start
    // hooks are absent because they wait for the next step.
    EXPECT_EQ(journal(), (Journal{"base:create", "barrel:create", "base:enable", "barrel:enable"}));

    world.step(1.0 / 60.0);
    EXPECT_EQ(journal(), (Journal{"base:create", "barrel:create", "base:enable", "barrel:enable", "base:start",
                                  "barrel:start"}));
}

TEST_F(Templates, UnderAParent) {
    engine::SceneObject& mount = world.createObject("Mount");
    engine::SceneObject* turret = engine::instantiateTemplate(world, library, "turret", &mount);
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->parent(), &mount);
    // Only Mount is a root; the turret hangs below it and is not listed a second time.
    EXPECT_EQ(world.roots().size(), 1u);
}

TEST_F(Templates, CreatedInactiveRunsNoHooksUntilActivated) {
    // The final argument asks for an inactive object; the null before it means no parent.
    engine::SceneObject* turret = engine::instantiateTemplate(world, library, "turret", nullptr, false);
    ASSERT_NE(turret, nullptr);
    EXPECT_FALSE(turret->activeSelf());
    world.step(1.0 / 60.0);
    EXPECT_TRUE(journal().empty());

    // Configured while inactive; the hooks see the new value.
    turret->getComponent<Probe>()->label = "configured";
    turret->setActive(true);
    // Activation goes object by object, create and then enable for Turret before Barrel gets its
    // turn. An active instantiation instead runs every create before the first enable.
    EXPECT_EQ(journal(), (Journal{"configured:create", "configured:enable", "barrel:create", "barrel:enable"}));
    world.step(1.0 / 60.0);
    EXPECT_THAT(journal(), testing::IsSupersetOf({"configured:start", "barrel:start"}));
}

TEST_F(Templates, OverridesChangeTemplateValues) {
    // An override key is a path, a hash sign and a component type: "#Probe" is the Probe on the
    // template's root, "Barrel#Probe" the one on its child. An override may also set a field the
    // template leaves out, as target does here.
    dir.write("scenes/Yard.json", R"({"objects": [{"template": "turret", "name": "Left", "position": [5, 0, 0],
        "overrides": {"#Probe": {"speed": 9}, "Barrel#Probe": {"label": "long", "target": "Muzzle"}}},
        {"template": "turret", "name": "Right"}]})");
    engine::SceneManager scenes(world, library, {{"Yard", "scenes/Yard.json"}});
    ASSERT_TRUE(scenes.loadNow(0).empty());

    const engine::SceneObject* left = world.find("Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->transform().localPosition(), (engine::Vec3{5, 0, 0}));
    EXPECT_FLOAT_EQ(left->getComponent<Probe>()->speed, 9.0f);
    const Probe* barrel = left->findChild("Barrel")->getComponent<Probe>();
    EXPECT_EQ(barrel->label, "long");
    EXPECT_EQ(barrel->count, 6);  // not overridden: the template's value
    // The path is resolved from Barrel within the same copy, so it lands on Left's Muzzle and not
    // on Right's.
    EXPECT_EQ(barrel->target.get(), left->findChild("Barrel/Muzzle"));

    // The second copy keeps the template's values.
    const engine::SceneObject* right = world.find("Right");
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(right->getComponent<Probe>()->speed, 1.0f);
    EXPECT_EQ(right->findChild("Barrel")->getComponent<Probe>()->label, "barrel");
}

TEST_F(Templates, MissingOrBrokenTemplateCreatesNothingAndLogs) {
    dir.write("templates/broken.json", R"({"name": "Broken", "components": [{"type": "Probe", "count": "many"}]})");
    // A file that does not exist, a string where count needs a number, and a name that climbs out
    // of the templates directory.
    for (const char* name : {"nowhere", "broken", "../scenes/Yard"}) {
        SCOPED_TRACE(name);
        // A new capture for each round, so every name has to log something itself.
        engine::LogCapture log;
        EXPECT_EQ(engine::instantiateTemplate(world, library, name), nullptr);
        EXPECT_FALSE(log.lines().empty());
        EXPECT_EQ(world.objectCount(), 0u);
    }
    // The broken template names a Probe, but the error comes before any creation hook runs.
    EXPECT_TRUE(journal().empty());
}

// Both members are whole files. Cases that need only one template put an empty object in the
// other.
struct LoopCase {
    const char* name;
    const char* loop;   // templates/loop.json
    const char* other;  // templates/other.json
};
void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }

class TemplateLoops : public testing::TestWithParam<LoopCase> {};

// A template that includes itself, directly or through another, is one readable error.
TEST_P(TemplateLoops, AreAnErrorNotACrash) {
    resetProbes();
    const LoopCase& c = GetParam();
    ContentDir dir;
    dir.write("templates/loop.json", c.loop);
    dir.write("templates/other.json", c.other);
    engine::World world;
    engine::ContentLibrary library(dir.root());
    engine::LogCapture log;
    engine::setLogOutput({.echoInfo = false, .echoWarnings = false});  // a runaway loop would flood the output
    // EXPECT rather than ASSERT, because a fatal failure would return before the next line puts
    // the log output back to its defaults for later tests.
    EXPECT_EQ(engine::instantiateTemplate(world, library, "loop"), nullptr);
    engine::setLogOutput({});
    EXPECT_EQ(world.objectCount(), 0u);
    const auto lines = log.lines();
    const auto naming = std::count_if(lines.begin(), lines.end(),
                                      [](const std::string& l) { return l.find("include itself") != std::string::npos; });
    // One error however often the loop is met: TwiceAsChildren includes itself in two places and
    // must still report it once.
    EXPECT_EQ(naming, 1) << lines.size() << " lines logged";
}

// ThroughAnother closes the circle over two files: loop includes other, which includes loop again.
const LoopCase loopCases[] = {
    {"AsItsRoot", R"({"template": "loop"})", "{}"},
    {"AsAChild", R"({"name": "Loop", "children": [{"template": "loop"}]})", "{}"},
    {"ThroughAnother", R"({"name": "Loop", "children": [{"template": "other"}]})",
     R"({"name": "Other", "children": [{"template": "loop"}]})"},
    {"TwiceAsChildren", R"({"name": "Loop", "children": [{"template": "loop"}, {"template": "loop"}]})", "{}"},
};
INSTANTIATE_TEST_SUITE_P(Each, TemplateLoops, testing::ValuesIn(loopCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace contenttest
