// The level's navigation mesh comes from its static colliders: boxes and meshes, not bodies
// or triggers, with the agent size the scene gives.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_baker.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_types.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"

namespace {

using namespace engine;

class NavBaker : public ::testing::Test {
protected:
    void SetUp() override {
        // Types are registered before a test adds any of their components to the world.
        registerPhysicsTypes();
        registerNavTypes();
    }
    BoxCollider& box(const char* name, Vec3 at, Vec3 size) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        auto& b = o.addComponent<BoxCollider>();
        b.size = size;
        return b;
    }
    // A floor 20 m square with a wall across it at z = 0, open for 2 m at x in [4, 6].
    void buildLevel() {
        // Centred 0.1 m below zero and 0.2 m thick, so the walking surface is at y = 0.
        box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
        // Centred at -3 and 14 m wide, this reaches from x = -10 to 4; the right piece runs from 6
        // to 10, which leaves the gap.
        box("WallLeft", {-3, 1, 0}, {14, 2, 0.4f});
        box("WallRight", {8, 1, 0}, {4, 2, 0.4f});
    }
    // Declared first so that it is destroyed last, since the physics and navigation systems are
    // built on it.
    World world;
    PhysicsWorld physics{world};
    NavSystem nav{world};
};

TEST_F(NavBaker, TakesStaticBoxesAndMeshesOnly) {
    buildLevel();
    BoxCollider& crate = box("Crate", {0, 0.5f, 5}, {1, 1, 1});
    // A rigid body makes the crate something that moves, so it must add nothing to the 111 indices
    // expected below.
    crate.object().addComponent<Rigidbody>();
    box("Trigger", {0, 0.5f, -5}, {1, 1, 1}).isTrigger = true;
    SceneObject& ramp = world.createObject("Ramp");
    // Wound to face down: the baker turns it up.
    ramp.addComponent<MeshCollider>().setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2});

    const NavGeometry geometry = collectStaticGeometry(world);
    EXPECT_EQ(geometry.indices.size(), (3u * 12u + 1u) * 3u);  // three boxes of 12 triangles and the ramp
    // The ramp was created last, and its single triangle is expected in the last three indices.
    const std::size_t last = geometry.indices.size() - 3;
    const Vec3 a = geometry.vertices[geometry.indices[last]];
    const Vec3 b = geometry.vertices[geometry.indices[last + 1]];
    const Vec3 c = geometry.vertices[geometry.indices[last + 2]];
    // As given, the triangle's normal is (0, -1, 0). A positive y shows that the winding was
    // reversed, so the surface counts as ground.
    EXPECT_GT(cross(b - a, c - a).y, 0.0f);
}

TEST_F(NavBaker, BuildsTheMeshAtStartAndPathsGoThroughTheGap) {
    buildLevel();
    SceneObject& level = world.createObject("Navigation");
    NavMeshBaker& baker = level.addComponent<NavMeshBaker>();
    baker.agentRadius = 0.4f;
    // Adding the baker builds nothing yet; the mesh appears with the first step.
    EXPECT_EQ(nav.navMesh(), nullptr);
    world.step(1.0 / 60);
    ASSERT_NE(nav.navMesh(), nullptr);
    const NavPath path = nav.navMesh()->calculatePath({0, 0, -5}, {0, 0, 5});
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    bool throughGap = false;
    // Any corner close to the wall and within half a metre of the opening counts, since the exact
    // corners depend on how the mesh is cut.
    for (const Vec3& corner : path.corners)
        if (std::abs(corner.z) < 1.0f && corner.x > 3.5f && corner.x < 6.5f) throughGap = true;
    EXPECT_TRUE(throughGap);
    // The straight line is exactly 10 m, so a route by way of the gap must be longer.
    EXPECT_GT(path.length, 10.0f);
}

TEST_F(NavBaker, ALevelWithNothingToWalkOnIsReportedNotACrash) {
    world.createObject("Navigation").addComponent<NavMeshBaker>();
    // Capturing has to begin before the step, because that is when the baker runs and reports.
    LogCapture log;
    world.step(1.0 / 60);
    EXPECT_EQ(nav.navMesh(), nullptr);
    ASSERT_FALSE(log.entries().empty());
    EXPECT_EQ(log.entries().back().level, LogLevel::Error);
}

}  // namespace
