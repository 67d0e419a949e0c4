// Holder structs inside components load from nested JSON objects, references included.
#include <gtest/gtest.h>

#include "content_dir.h"
#include "engine/content/scene_manager.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace {

// A plain struct rather than a component: it lists its fields through StructBuilder, and they may
// include references and lists.
struct WindowHolder {
    engine::Ref<engine::SceneObject> window;
    int prize = 0;
    std::vector<std::string> hints;
    static void describe(engine::StructBuilder<WindowHolder>& s) {
        s.field("window", &WindowHolder::window).field("prize", &WindowHolder::prize).field("hints", &WindowHolder::hints);
    }
};

// The whole struct counts as one field here; the names allowed inside the JSON object come from
// WindowHolder::describe.
struct Manager : engine::Component {
    WindowHolder completed;
    static void describe(engine::TypeBuilder<Manager>& t) { t.field("completed", &Manager::completed); }
};

class HolderFields : public ::testing::Test {
protected:
    // Content must use the registered name HolderManager, not the C++ name Manager.
    void SetUp() override { engine::registerType<Manager>("HolderManager"); }
    contenttest::ContentDir dir;
    engine::World world;
};

TEST_F(HolderFields, LoadFromANestedObject) {
    dir.write("templates/manager.json", R"({"name": "GP_Manager", "children": [{"name": "Done"}],
        "components": [{"type": "HolderManager",
                        "completed": {"window": "Done", "prize": 100, "hints": ["a", "b"]}}]})");
    engine::ContentLibrary library(dir.root());
    engine::SceneObject* root = engine::instantiateTemplate(world, library, "manager");
    ASSERT_NE(root, nullptr);
    const Manager* m = root->getComponent<Manager>();
    ASSERT_NE(m, nullptr);
    // The path starts from the object that carries the component, just as for a reference held
    // directly in a component, so "Done" is root's child.
    EXPECT_EQ(m->completed.window.get(), root->findChild("Done"));
    EXPECT_EQ(m->completed.prize, 100);
    EXPECT_EQ(m->completed.hints, (std::vector<std::string>{"a", "b"}));
}

TEST_F(HolderFields, ErrorsNameTheNestedPath) {
    // Two mistakes in one nested object, a string for a number and an unknown key. Both must be
    // logged, so decoding may not stop at the first.
    dir.write("templates/manager.json",
              R"({"components": [{"type": "HolderManager", "completed": {"prize": "lots", "colour": 1}}]})");
    engine::ContentLibrary library(dir.root());
    engine::LogCapture log;
    EXPECT_EQ(engine::instantiateTemplate(world, library, "manager"), nullptr);
    // The path runs from the top of the file: component 0, the holder field, then the field inside
    // it.
    EXPECT_TRUE(log.contains("templates/manager.json: /components/0/completed/prize: expected a whole number, found a string"))
        << testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("templates/manager.json: /components/0/completed/colour: unknown field \"colour\""));
}

}  // namespace
