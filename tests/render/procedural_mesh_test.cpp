/*
 * Checks the built-in meshes that the library finds by name. One parameterised test runs each mesh
 * through the same checks of size, normals and winding, and further tests cover what is special to
 * the flat meshes and the humanoid. The last test decodes mesh fields, which end in the same
 * lookup by name.
 */
#include "engine/render/procedural_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render_fixture.h"

namespace engine {
namespace {

struct MeshCase {
    const char* name;
    // The full extent of the bounds on each axis, not half of it.
    Vec3 size;
    bool closed;  // every normal points away from the centre
};

class ProceduralMeshes : public ::testing::TestWithParam<MeshCase> {};

TEST_P(ProceduralMeshes, SizeNormalsAndWinding) {
    const MeshCase c = GetParam();
    const MeshRef mesh = meshes().find(c.name);
    ASSERT_NE(mesh, nullptr) << c.name;
    EXPECT_TRUE(approximately(mesh->boundsMax - mesh->boundsMin, c.size, 1e-4f)) << c.name;
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    ASSERT_GT(mesh->triangleCount(), 0u);
    const Vec3 centre = (mesh->boundsMin + mesh->boundsMax) * 0.5f;
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        EXPECT_NEAR(mesh->normals[i].magnitude(), 1.0f, 1e-4f);
        if (c.closed) {
            // A positive dot product means the normal leans away from the centre. At a box corner,
            // the offset (0.5, 0.5, 0.5) with normal (1, 0, 0) gives 0.5.
            EXPECT_GT(dot(mesh->normals[i], mesh->positions[i] - centre), 0.0f) << c.name << " vertex " << i;
        }
    }
    // Clockwise seen from outside: the face normal by the vertex order agrees with the vertex normals.
    for (std::size_t t = 0; t < mesh->indices.size(); t += 3) {
        const std::uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], d = mesh->indices[t + 2];
        // The indices must be known to be in range before they are used to read positions and
        // normals below.
        ASSERT_LT(std::max({a, b, d}), mesh->positions.size());
        const Vec3 face = cross(mesh->positions[b] - mesh->positions[a], mesh->positions[d] - mesh->positions[a]);
        // The cross product's length is twice the triangle's area. A triangle without area has no
        // direction, so the winding check after this would mean nothing.
        EXPECT_GT(face.magnitude(), 1e-9f) << c.name << " triangle " << t / 3 << " is degenerate";
        // The three normals are summed because on a curved mesh each leans its own way, while
        // together they follow the face.
        EXPECT_GT(dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[d]), 0.0f)
            << c.name << " triangle " << t / 3;
    }
}

// Flat meshes cannot count as closed: their vertices lie in one plane with the centre, so the dot
// product with the normal would be 0. On the humanoid, surfaces between body parts can face the
// centre of the whole. The names become test names, which must be unique.
INSTANTIATE_TEST_SUITE_P(Library, ProceduralMeshes,
                         ::testing::Values(MeshCase{"box", {1, 1, 1}, true}, MeshCase{"sphere", {1, 1, 1}, true},
                                           MeshCase{"capsule", {1, 2, 1}, true}, MeshCase{"cylinder", {1, 2, 1}, true},
                                           MeshCase{"plane", {10, 0, 10}, false}, MeshCase{"quad", {1, 1, 0}, false},
                                           MeshCase{"humanoid", {0.72f, 1.75f, 0.24f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProceduralMeshes, FlatOnesFaceTheirWay) {
    for (const Vec3& n : meshes().find("plane")->normals) EXPECT_EQ(n, Vec3::up);
    for (const Vec3& n : meshes().find("quad")->normals) EXPECT_EQ(n, Vec3::back);
}

TEST(ProceduralMeshes, HumanoidStandsOnTheOriginWithItsBodyParts) {
    const MeshRef humanoid = meshes().find("humanoid");
    EXPECT_NEAR(humanoid->boundsMin.y, 0.0f, 1e-4f);
    const auto& parts = humanoidParts();
    ASSERT_EQ(parts.size(), 6u);
    // Adds up the vertices of the library's own primitives, as an upper limit for the humanoid.
    std::size_t vertices = 0;
    for (const BodyPart& part : parts) {
        const MeshRef primitive = meshes().find(part.mesh);
        ASSERT_NE(primitive, nullptr) << part.name;
        vertices += primitive->positions.size();
        // Each part stays above the ground.
        EXPECT_GE(part.center.y + primitive->boundsMin.y * part.scale.y, -1e-4f) << part.name;
    }
    // Built from coarser primitives than the library's, but from all six parts.
    EXPECT_GT(humanoid->positions.size(), 6u * 24u);
    EXPECT_LT(humanoid->positions.size(), vertices);
}

TEST(ProceduralMeshes, MeshFieldsResolveByName) {
    test::RecordingFieldContext ctx;
    MeshRef mesh;
    ASSERT_TRUE(FieldCodec<MeshRef>::decode(ContentValue{std::string("capsule")}, mesh, ctx));
    EXPECT_EQ(mesh, meshes().find("capsule"));
    // Null is a valid value that clears the field. The mesh still holds the capsule here, so the
    // change to null is a real one.
    EXPECT_TRUE(FieldCodec<MeshRef>::decode(ContentValue{nullptr}, mesh, ctx));
    EXPECT_EQ(mesh, nullptr);
    EXPECT_FALSE(FieldCodec<MeshRef>::decode(ContentValue{std::string("teapot")}, mesh, ctx));
    // A number is refused as well, since meshes are given by name.
    EXPECT_FALSE(FieldCodec<MeshRef>::decode(ContentValue{std::int64_t{4}}, mesh, ctx));
    // One error for each refused value; neither the capsule nor the null added any.
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_EQ(ctx.errors[0], "missing mesh \"teapot\"");
}

}  // namespace
}  // namespace engine
