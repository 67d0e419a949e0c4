/*
 * Builds the test level with one off-mesh link from the floor up to the raised block and checks
 * that this link is what makes the block reachable. One test asks the mesh for paths directly, the
 * other lets an agent walk the same route frame by frame in a world. Both get their mesh from the
 * same helper, which also decides whether the link can be used downwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/nav/nav_world.h"

using namespace engine;

namespace {

// The block's near face is at z = 21.5 - 2 = 19.5, so the link starts 1 m in front of it on the
// floor and ends 1 m in from the edge on top.
const Vec3 linkStart{navtest::blockCentre.x, 0.0f, 18.5f};
const Vec3 linkEnd{navtest::blockCentre.x, navtest::blockTop, 20.5f};
const Vec3 onBlock{navtest::blockCentre.x, navtest::blockTop, navtest::blockCentre.z};

std::shared_ptr<const NavMesh> levelWithLink(bool bidirectional) {
    NavGeometry g = navtest::testLevel();
    g.offMeshLinks.push_back({linkStart, linkEnd, 0.5f, bidirectional});
    NavBuildResult built = NavMesh::build(g, navtest::testSettings());
    EXPECT_TRUE(built) << built.error;
    return built.mesh;
}

}  // namespace

TEST(NavOffMeshLink, MakesTheBlockReachable) {
    const auto mesh = levelWithLink(true);
    const NavPath up = mesh->calculatePath({-5, 0, 10}, onBlock);
    ASSERT_EQ(up.status, NavPathStatus::Complete);
    const auto passes = [&](Vec3 p) {
        for (Vec3 c : up.corners)
            if (distance(c, p) < 0.6f) return true;
        return false;
    };
    EXPECT_TRUE(passes(linkStart));
    EXPECT_TRUE(passes(linkEnd));
    EXPECT_EQ(mesh->calculatePath(onBlock, {-5, 0, 10}).status, NavPathStatus::Complete);

    // With a one-way link the climb still completes, while the descent can only get as near as the
    // top of the block allows.
    const auto oneWay = levelWithLink(false);
    EXPECT_EQ(oneWay->calculatePath({-5, 0, 10}, onBlock).status, NavPathStatus::Complete);
    EXPECT_EQ(oneWay->calculatePath(onBlock, {-5, 0, 10}).status, NavPathStatus::Partial) << "no way back down";
}

TEST(NavOffMeshLink, AgentsCrossItByThemselves) {
    World world;
    NavSystem nav(world);
    nav.setNavMesh(levelWithLink(true));
    SceneObject& o = world.createObject("climber");
    o.transform().setPosition({-5, 0, 10});
    auto& agent = o.addComponent<NavAgent>();
    agent.radius = 0.4f;
    ASSERT_TRUE(agent.setDestination(onBlock));
    bool sawLink = false;
    // At most 1200 frames, 20 s of world time. The pending check keeps the loop alive until the
    // path request is answered, when there may be no path yet.
    for (int f = 0; f < 60 * 20 && (agent.pathPending() || agent.hasPath()); ++f) {
        world.step(navtest::frame);
        // Latched, because the agent has left the link again by the time the loop ends.
        sawLink = sawLink || agent.isOnOffMeshLink();
    }
    EXPECT_TRUE(sawLink);
    EXPECT_FALSE(agent.hasPath());
    const Vec3 end = agent.transform().position();
    EXPECT_NEAR(end.y, navtest::blockTop, 0.2f);
    EXPECT_LT(std::hypot(end.x - onBlock.x, end.z - onBlock.z), 0.1f);
}
