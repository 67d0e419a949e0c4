/*
 * Checks how obstacles act on agents: they bend the way an agent steers but leave the paths on the
 * mesh as they were. The fixture tests place a post on an agent's straight route, walk the agent
 * past it and judge by the closest approach measured on the way. The last test needs no navigation
 * system; it asks an obstacle component directly for the circles that stand in for its shape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_mesh_obstacle.h"
#include "tests/nav/nav_world.h"

using namespace engine;
using navtest::NavWorld;

namespace {

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Inheriting NavWorld gives every test a fresh world, navigation system and helpers, so no
// obstacle or agent carries over from one test to the next.
class NavObstacleTest : public ::testing::Test, protected NavWorld {
protected:
    NavMeshObstacle& spawnPost(Vec3 at, float postRadius) {
        SceneObject& o = world.createObject("post");
        o.transform().setPosition(at);
        auto& obstacle = o.addComponent<NavMeshObstacle>();
        obstacle.shape = NavObstacleShape::Cylinder;
        obstacle.radius = postRadius;
        obstacle.height = 2.0f;
        // Raised by half the height, so a post whose object is at floor level stands on the floor.
        obstacle.center = {0, 1, 0};
        return obstacle;
    }

    // Walks an agent from start to goal; returns its closest approach to `point`.
    float walkPast(Vec3 start, Vec3 goal, Vec3 point) {
        NavAgent& agent = spawnAgent(start);
        agent.radius = 0.4f;
        EXPECT_TRUE(agent.setDestination(goal));
        float closest = 1e9f;
        stepUntil(
            [&] {
                // Measured inside the stop condition because stepUntil calls that before each
                // step, which samples the whole walk from the start position on.
                closest = std::min(closest, flatDistance(agent.transform().position(), point));
                // Both checks are needed: before the path request is answered there may be no path
                // yet, and the walk would end before it began.
                return !agent.pathPending() && !agent.hasPath();
            },
            60 * 15);
        EXPECT_LT(flatDistance(agent.transform().position(), goal), 0.3f);
        // The agent is removed, and a frame stepped to let that take effect, so that it does not
        // stand in the way of a second walk in the same world.
        world.destroy(agent.object());
        world.step(navtest::frame);
        return closest;
    }
};

}  // namespace

TEST_F(NavObstacleTest, AgentsSteerRoundAnObstacleInTheirWay) {
    const Vec3 start{-15, 0, -20};
    const Vec3 goal{-5, 0, -20};
    // The midpoint of the route, so an agent that ignored the post would walk through its centre.
    const Vec3 post{-10, 0, -20};
    NavMeshObstacle& obstacle = spawnPost(post, 1.0f);
    const float withPost = walkPast(start, goal, post);
    // Post radius plus agent radius, less 10 cm of leeway: the agent's centre must stay more than
    // 1.3 m from the post's.
    EXPECT_GT(withPost, 1.0f + 0.4f - 0.1f) << "kept its radius clear of the post";

    obstacle.setEnabled(false);
    // Checked without stepping a frame: disabling takes the obstacle out of the count at once.
    EXPECT_EQ(nav.obstacleCount(), 0u);
    const float without = walkPast(start, goal, post);
    EXPECT_LT(without, 0.2f) << "with the post off the agent walks straight through";
}

TEST_F(NavObstacleTest, ObstaclesNeverChangeAPath) {
    const Vec3 from{-15, 0, -20};
    const Vec3 to{-5, 0, -20};
    const NavPath before = nav.navMesh()->calculatePath(from, to);
    NavMeshObstacle& obstacle = spawnPost({-10, 0, -20}, 1.0f);
    world.step(navtest::frame);
    const NavPath during = nav.navMesh()->calculatePath(from, to);
    EXPECT_EQ(during.status, NavPathStatus::Complete);
    // The corners must be exactly equal, not just close, since the path query is meant to take no
    // notice of obstacles.
    EXPECT_EQ(during.corners, before.corners);
    world.destroy(obstacle.object());
    world.step(navtest::frame);
    EXPECT_EQ(nav.obstacleCount(), 0u);
}

TEST_F(NavObstacleTest, AMovingObstacleIsFollowed) {
    NavMeshObstacle& obstacle = spawnPost({-10, 0, 0}, 1.0f);
    // Moved 20 m onto the route after it was added, so the agent only keeps clear if the system
    // uses the present position and not the one at creation.
    obstacle.transform().setPosition({-10, 0, -20});
    const float closest = walkPast({-15, 0, -20}, {-5, 0, -20}, {-10, 0, -20});
    EXPECT_GT(closest, 1.0f + 0.4f - 0.1f);
}

TEST(NavObstacleShape, BoxesBecomeCirclesCoveringThem) {
    registerNavTypes();
    World world;
    SceneObject& o = world.createObject("crate");
    auto& box = o.addComponent<NavMeshObstacle>();
    struct Case {
        const char* name;
        Vec3 size;
        float yaw;
        std::size_t count;
    };
    // The counts here equal the long side over the short one: 4 / 1 = 4 and 3 / 1 = 3. The wall
    // would need 40 / 0.5 = 80 and is held to 8, so its circles have to be much wider than the
    // wall to cover it.
    const Case cases[] = {
        {"cube", {1, 1, 1}, 0.0f, 1},
        {"long along x", {4, 1, 1}, 0.0f, 4},
        {"long along z", {1, 2, 3}, 0.0f, 3},
        {"turned a quarter", {4, 1, 1}, 90.0f, 4},
        {"wall capped", {40, 3, 0.5f}, 0.0f, 8},
    };
    for (const Case& c : cases) {
        box.size = c.size;
        o.transform().setPosition({2, 1, 3});
        o.transform().setEulerAngles({0, c.yaw, 0});
        const auto circles = box.circles();
        ASSERT_EQ(circles.size(), c.count) << c.name;
        // The circles lie at the box's underside: with the object at y = 1, a height of 1 gives
        // 0.5 and the 3 m wall gives -0.5.
        for (const NavObstacleCircle& circle : circles) EXPECT_NEAR(circle.centre.y, 1 - c.size.y / 2, 1e-4f) << c.name;
        // Every corner and edge midpoint of the footprint lies inside some circle.
        for (float u : {-0.5f, 0.0f, 0.5f})
            for (float v : {-0.5f, 0.0f, 0.5f}) {
                // Going through the transform turns the sample points with the box, so the quarter
                // turn is tested against where the footprint really is.
                const Vec3 p = o.transform().transformPoint({u * c.size.x, 0, v * c.size.z});
                const bool covered = std::any_of(circles.begin(), circles.end(), [&](const NavObstacleCircle& k) {
                    // The extra millimetre accepts corners that lie right on a circle's rim.
                    return flatDistance(p, k.centre) <= k.radius + 1e-3f;
                });
                EXPECT_TRUE(covered) << c.name << " at " << u << ", " << v;
            }
    }
    box.shape = NavObstacleShape::Cylinder;
    box.radius = 0.7f;
    o.transform().setLocalScale({2, 1, 1});
    const auto post = box.circles();
    ASSERT_EQ(post.size(), 1u);
    // The scale is 2 along x and 1 along z, and the larger one counts: 0.7 * 2 = 1.4. The circle
    // then still covers the stretched post.
    EXPECT_FLOAT_EQ(post[0].radius, 1.4f);
}
