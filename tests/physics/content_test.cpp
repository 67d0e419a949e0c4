// Physics components set up from content descriptions.
#include <gtest/gtest.h>

#include "engine/content/content_library.h"
#include "engine/content/json_file.h"
#include "engine/content/object_builder.h"
#include "engine/physics/joints.h"
#include "engine/physics/register_physics.h"
#include "tests/physics/physics_fixture.h"

using namespace engine;

namespace {

// A parse failure is recorded as a test failure with the first parser message, and a default
// ContentValue is returned. EXPECT is needed because the fatal ASSERT macros only work in
// functions that return void.
ContentValue json(std::string_view text) {
    ContentErrors errors;
    auto value = parseJson(text, "test.json", errors);
    EXPECT_TRUE(value.has_value()) << (errors.empty() ? "" : errors[0].text());
    return value ? *value : ContentValue{};
}

TEST(PhysicsContent, ComponentsAndMaterialsLoadFromDescriptions) {
    registerPhysicsTypes();
    physics_test::PhysicsFixture f;
    ContentLibrary content(".");
    ObjectBuilder builder(f.world, content);
    const auto floor = json(R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "size": [10, 1, 10],
         "material": {"bounciness": 0.25, "staticFriction": 0.9, "frictionCombine": "Maximum"}}]})");
    const auto frame = json(R"({"name": "Frame", "position": [0, 3, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}]})");
    const auto lamp = json(R"({"name": "Lamp", "position": [0, 2, 0], "components": [
        {"type": "SphereCollider", "radius": 0.25, "isTrigger": false},
        {"type": "Rigidbody", "mass": 3, "drag": 0.5, "freezeRotationY": true},
        {"type": "HingeJoint", "connectedBody": "Frame", "anchor": [0, 1, 0], "axis": [0, 0, 1]}]})");
    // All three descriptions go in before any field is applied, so the lamp's "connectedBody" can
    // be matched by name to the Rigidbody on another object, the frame.
    for (const auto* d : {&floor, &frame, &lamp}) ASSERT_TRUE(builder.add(*d, "scene.json", ""));
    ASSERT_TRUE(builder.applyFields()) << builder.errors()[0].text();
    builder.commit();

    const auto* box = f.world.find("Floor")->getComponent<BoxCollider>();
    // Fatal, because the lines below dereference the pointer.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (Vec3{10, 1, 10}));
    EXPECT_EQ(box->material.bounciness, 0.25f);
    EXPECT_EQ(box->material.staticFriction, 0.9f);
    EXPECT_EQ(box->material.frictionCombine, MaterialCombine::Maximum);
    EXPECT_EQ(box->material.dynamicFriction, 0.6f);  // untouched fields keep their defaults
    auto* rb = f.world.find("Lamp")->getComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 3.0f);
    EXPECT_TRUE(rb->freezeRotationY);
    auto* hinge = f.world.find("Lamp")->getComponent<HingeJoint>();
    EXPECT_EQ(hinge->connectedBody.get(), f.world.find("Frame")->getComponent<Rigidbody>());
    // The lamp hangs from the kinematic frame instead of falling to the floor.
    f.world.run(1.0);
    // The lamp starts at y 2 with its anchor 1 m up, exactly at the frame's position (0, 3, 0).
    // Unheld, it would drop onto the floor within the second and rest near y 0.25, well under the
    // 1.9 asked for below.
    EXPECT_TRUE(hinge->isFormed());
    EXPECT_GT(f.world.find("Lamp")->transform().position().y, 1.9f);
}

TEST(PhysicsContent, UnknownMaterialFieldIsAnError) {
    registerPhysicsTypes();
    World world;
    ContentLibrary content(".");
    ObjectBuilder builder(world, content);
    const auto bad = json(R"({"name": "Ice", "components": [
        {"type": "BoxCollider", "material": {"slippery": true}}]})");
    // Adding succeeds even with the bad material key; the unknown field is reported only once
    // applyFields runs.
    ASSERT_TRUE(builder.add(bad, "scene.json", ""));
    EXPECT_FALSE(builder.applyFields());
    ASSERT_FALSE(builder.errors().empty());
    // Only this part of the message is matched, so the text around it may change without failing
    // the test.
    EXPECT_NE(builder.errors()[0].text().find("unknown field \"slippery\""), std::string::npos) << builder.errors()[0].text();
}

}  // namespace
