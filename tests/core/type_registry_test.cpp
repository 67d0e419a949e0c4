// The type registry binds one name to one C++ type, and answers which declared names nothing provides.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/call_name.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

class Small : public Component {
public:
    float speed = 1.0f;
    static void describe(TypeBuilder<Small>& t) { t.field("speed", &Small::speed); }
};

// Bigger than Small, so writing its fields into a Small would run past the object.
class Large : public Component {
public:
    float padding[64] = {};
    float reach = 3.0f;
    void Grab() {}
    static void describe(TypeBuilder<Large>& t) { t.field("reach", &Large::reach).operation("Grab", &Large::Grab); }
};

TEST(TypeRegistry, ANameBoundToAnotherClassIsRefusedAndNothingMerges) {
    const ComponentType& first = registerType<Small>("RegistryTestShared");
    LogCapture log;
    const ComponentType& second = registerType<Large>("RegistryTestShared");
    EXPECT_EQ(log.count("Component type \"RegistryTestShared\" is already registered for another class; the second "
                        "registration is refused"),
              1u)
        << testing::PrintToString(log.lines());
    EXPECT_NE(&second, &first);
    EXPECT_EQ(typeOf<Large>(), nullptr);
    // The name still makes the first class, with its own table only.
    const ComponentType* found = types().find("RegistryTestShared");
    ASSERT_EQ(found, &first);
    ASSERT_EQ(found->fields.size(), 1u);
    EXPECT_EQ(found->fields[0].name, "speed");
    EXPECT_TRUE(found->operations.empty());
    EXPECT_EQ(found->field("reach"), nullptr);
    // A component of the refused class has no table to be reached through by name.
    World world;
    Large& large = world.createObject("L").addComponent<Large>();
    EXPECT_EQ(large.type(), nullptr);
    EXPECT_FALSE(large.call("Grab"));
}

TEST(TypeRegistry, RegisteringTheSameClassAgainIsHarmless) {
    const ComponentType& once = registerType<Small>("RegistryTestShared");
    LogCapture log;
    const ComponentType& again = registerType<Small>("RegistryTestShared");
    EXPECT_EQ(&once, &again);
    EXPECT_EQ(once.fields.size(), 1u);
    EXPECT_TRUE(log.entries().empty());
}

class Door : public Component {
public:
    float open = 0.0f;
    std::string label;
    void Slam() {}
    static void describe(TypeBuilder<Door>& t) {
        t.field("open", &Door::open).field("label", &Door::label).operation("Slam", &Door::Slam);
    }
};

TEST(TypeRegistry, UnresolvedDeclaredNamesAreTheOnesNothingProvides) {
    registerType<Door>("RegistryTestDoor");
    static constexpr std::array calls{CallName{"RegistryTestDoor", "Slam"}, CallName{"RegistryTestDoor", "Knock"},
                                      CallName{"RegistryTestWindow", "Shut"}};
    static constexpr std::array fields{FieldName{"RegistryTestDoor", "open"}, FieldName{"RegistryTestDoor", "label"},
                                       FieldName{"RegistryTestDoor", "hinge"}};
    declareCalls(calls);
    declareFields(fields);
    std::vector<UnresolvedName> mine;
    for (const UnresolvedName& u : unresolvedDeclaredNames())
        if (u.receiver.starts_with("RegistryTest")) mine.push_back(u);
    const std::vector<UnresolvedName> expected{
        {"RegistryTestDoor", "Knock", "the type has no such operation"},
        {"RegistryTestWindow", "Shut", "no component type of that name is registered"},
        {"RegistryTestDoor", "label", "the type has no such number field"},  // a text field cannot be driven by number
        {"RegistryTestDoor", "hinge", "the type has no such number field"},
    };
    EXPECT_EQ(mine, expected);
}

}  // namespace
