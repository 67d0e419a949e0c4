/*
 * Checks a material's named colours and floats, its decoding from content values, and a renderer's
 * switch between its materials. Content values are built by hand, so decoding runs without files,
 * and the recording context collects the errors for the tests to read.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "render_fixture.h"

namespace engine {
namespace {

// Built in place: the optimiser misreads copies of these variants as uninitialised.
void setNumbers(ContentValue& out, std::initializer_list<double> values) {
    // emplace drops whatever the value held before and returns the new array, which is then filled
    // in place.
    auto& array = out.data.emplace<ContentValue::Array>();
    for (double v : values) array.emplace_back().data = v;
}
void setText(ContentValue& out, const char* text) { out.data.emplace<std::string>(text); }

TEST(Materials, NamedColoursAndFloats) {
    Material m;
    EXPECT_TRUE(m.setColor("_Color", {1, 0, 0, 0.5f}));
    EXPECT_TRUE(m.setColor("_TintColor", {0.5f, 1, 1, 1}));
    EXPECT_FALSE(m.setColor("_Nonsense", Color::blue));
    EXPECT_EQ(m.getColor("_Color"), (Color{1, 0, 0, 0.5f}));
    // Colour and tint multiply channel by channel: red is 1 * 0.5, green and blue are 0 * 1, alpha
    // is 0.5 * 1.
    EXPECT_EQ(m.surfaceColor(), (Color{0.5f, 0, 0, 0.5f}));
    EXPECT_FALSE(m.hasFloat("_InnerColorPower"));
    EXPECT_EQ(m.getFloat("_InnerColorPower", 7.0f), 7.0f);
    m.setFloat("_InnerColorPower", 0.25f);
    m.setFloat("_InnerColorPower", 1.0f);
    EXPECT_EQ(m.getFloat("_InnerColorPower"), 1.0f);
    // Setting the same name twice overwrites the entry and does not add another.
    EXPECT_EQ(m.floats.size(), 1u);
}

TEST(Materials, ContentDecodingAcceptsKnownKeysAndRejectsTheRest) {
    test::RecordingFieldContext ctx;
    Material m;
    ContentValue good;
    auto& members = good.data.emplace<ContentValue::Object>();
    setNumbers(members["color"], {1, 0, 0});
    setText(members["blend"], "Additive");
    members["floats"].data.emplace<ContentValue::Object>()["_InnerColorPower"].data = 0.5;
    ASSERT_TRUE(FieldCodec<Material>::decode(good, m, ctx)) << (ctx.errors.empty() ? "" : ctx.errors[0]);
    EXPECT_EQ(m.color, Color::red);
    EXPECT_EQ(m.blend, BlendMode::Additive);
    EXPECT_EQ(m.getFloat("_InnerColorPower"), 0.5f);

    // A bad file changes nothing.
    ContentValue bad;
    auto& badMembers = bad.data.emplace<ContentValue::Object>();
    setNumbers(badMembers["colour"], {0, 1, 0});
    setText(badMembers["blend"], "Glow");
    EXPECT_FALSE(FieldCodec<Material>::decode(bad, m, ctx));
    // The target still holds the values of the good decode, which shows that a failure leaves it
    // untouched.
    EXPECT_EQ(m.color, Color::red);
    // Both faults are reported in one pass, the unknown key and the unknown blend name. The
    // context is shared with the good decode, so the count also shows that one reported nothing.
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_EQ(ctx.errors[0], "unknown material property \"colour\"");
}

TEST(Materials, RendererSwitchesBetweenItsMaterials) {
    test::RenderWorld rw;
    MeshRenderer& r = rw.world.createObject("Sign").addComponent<MeshRenderer>();
    r.materials.resize(2);
    r.materials[1].color = Color::green;
    r.useMaterial(1);
    EXPECT_EQ(r.material.color, Color::green);
    LogCapture log;
    // Two materials make 0 and 1 the valid indices. An index past them is logged and the current
    // material stays.
    r.useMaterial(5);
    EXPECT_EQ(r.material.color, Color::green);
    EXPECT_TRUE(log.contains("MeshRenderer on \"Sign\": no material 5 of 2"));
}

}  // namespace
}  // namespace engine
