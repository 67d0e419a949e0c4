/*
 * Walks navigation agents over a shared test mesh and checks their paths, movement and membership
 * of the crowd. Most tests follow one pattern: spawn an agent, set a destination, step the world,
 * then compare the object's position with the goal. A destination is first pending and becomes a
 * path on a later step, so waiting for arrival has to look at both states. The lifetime tests
 * build or change the system and mesh by hand, to cover agents that exist before, during and after
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nav/nav_mesh_obstacle.h"
#include "tests/nav/nav_world.h"

using namespace engine;
using navtest::NavWorld;

namespace {

// Ignores height, so a goal written at y 0 can be compared with wherever the mesh puts the object.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Inheriting the world means a fresh one for each test, with its members and helpers usable
// directly in the test bodies.
class NavAgentTest : public ::testing::Test, protected NavWorld {};

}  // namespace

TEST_F(NavAgentTest, WalksRoundTheWallAndArrives) {
    NavAgent& agent = spawnAgent({-10, 0, -10});
    agent.radius = 0.4f;
    const Vec3 goal{10, 0, -10};
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.setDestination(goal));
    // Setting the destination only queues the search; the path itself appears with the next step.
    EXPECT_TRUE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());

    world.step(navtest::frame);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    const float startRemaining = agent.remainingDistance();
    // The straight line is 20 m, so anything above 20.5 has to include a detour.
    EXPECT_GT(startRemaining, 20.5f) << "the path bends through the gap";

    Vec3 last = agent.transform().position();
    float lastRemaining = startRemaining;
    bool facedTravel = false;
    // The condition doubles as a check made while walking: it tests the crossing, the facing and
    // the remaining distance before saying whether the path is done. Reaching the frame limit
    // means the agent never arrived, which the check on frames below catches.
    const int frames = stepUntil(
        [&] {
            const Vec3 now = agent.transform().position();
            // The wall runs along x = 0, so a change of sign between two looks, say from -0.05 to
            // 0.03, is the moment of crossing, and z must then lie inside the gap.
            if ((now.x < 0.0f) != (last.x < 0.0f)) {
                EXPECT_LT(std::abs(now.z), navtest::gapHalfWidth) << "crossed the wall outside the gap";
            }
            const Vec3 v = agent.velocity();
            // Direction is judged only above 2 m/s, which also keeps a velocity near zero from
            // being normalized. A dot product of 0.95 allows about 18 degrees between facing and
            // travel.
            if (Vec3{v.x, 0, v.z}.magnitude() > 2.0f && dot(agent.transform().forward(), v.normalized()) > 0.95f)
                facedTravel = true;
            if (agent.hasPath()) {
                // The small slack allows for slight growth when the agent is steered off its line,
                // while a real step backwards would still fail.
                EXPECT_LE(agent.remainingDistance(), lastRemaining + 0.05f);
                lastRemaining = agent.remainingDistance();
            }
            last = now;
            return !agent.hasPath();
        },
        60 * 20);
    EXPECT_LT(frames, 60 * 20);
    EXPECT_LT(flatDistance(agent.transform().position(), goal), 0.1f);
    EXPECT_TRUE(facedTravel) << "the object turns toward its velocity";
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    stepSeconds(1.0);
    EXPECT_LT(agent.velocity().magnitude(), 0.05f);
    EXPECT_LT(flatDistance(agent.transform().position(), goal), 0.15f);
}

TEST_F(NavAgentTest, StopsAtTheStoppingDistance) {
    NavAgent& agent = spawnAgent({-15, 0, 10});
    agent.stoppingDistance = 3.0f;
    const Vec3 goal{-5, 0, 10};
    ASSERT_TRUE(agent.setDestination(goal));
    // Both states are needed: until the first step there is no path yet, so testing hasPath()
    // alone would end the wait at once.
    stepUntil([&] { return !agent.pathPending() && !agent.hasPath(); }, 60 * 10);
    stepSeconds(1.0);  // brake
    const float left = flatDistance(agent.transform().position(), goal);
    // The goal is 10 m away, so the agent should walk about 7 m and come to rest 3 m short, give
    // or take 0.1.
    EXPECT_GT(left, 2.9f);
    EXPECT_LT(left, 3.1f);
}

TEST_F(NavAgentTest, StopKeepsThePathAndResumeWalksOn) {
    NavAgent& agent = spawnAgent({-15, 0, 10});
    // Strong braking, so the agent is at rest within the half second before its held position is
    // read.
    agent.acceleration = 60.0f;
    const Vec3 goal{-5, 0, 10};
    ASSERT_TRUE(agent.setDestination(goal));
    stepSeconds(1.0);
    agent.stop();
    EXPECT_TRUE(agent.isStopped());
    stepSeconds(0.5);
    const Vec3 held = agent.transform().position();
    stepSeconds(1.0);
    EXPECT_LT(distance(agent.transform().position(), held), 0.01f);
    EXPECT_LT(agent.velocity().magnitude(), 0.01f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 3.0f);

    agent.resume();
    // Here hasPath() is enough, because the path has existed since before the stop.
    stepUntil([&] { return !agent.hasPath(); }, 60 * 10);
    EXPECT_LT(flatDistance(agent.transform().position(), goal), 0.1f);
}

TEST_F(NavAgentTest, SpeedAndTimeScaleBoundTheWalk) {
    NavAgent& agent = spawnAgent({-15, 0, 10});
    agent.speed = 1.0f;
    ASSERT_TRUE(agent.setDestination({-5, 0, 10}));
    stepSeconds(2.0);
    // The walk starts at x = -15, so adding 15 gives the metres covered. Two seconds at 1 m/s cap
    // it near 2, and the lower bound leaves time to find the path and speed up.
    const float walked = agent.transform().position().x + 15.0f;
    EXPECT_GT(walked, 1.0f);
    EXPECT_LT(walked, 2.05f);

    // The agent still has about 8 m to go, so only the stopped clock can be what holds it still.
    world.clock().setTimeScale(0.0f);
    const Vec3 frozen = agent.transform().position();
    stepSeconds(1.0);
    EXPECT_EQ(agent.transform().position(), frozen);
}

TEST_F(NavAgentTest, WarpMovesAtOnceAndDropsThePath) {
    NavAgent& agent = spawnAgent({-15, 0, 10});
    ASSERT_TRUE(agent.setDestination({-5, 0, 10}));
    stepSeconds(0.5);

    // Asked for half a metre above the floor, the agent is set down on the mesh, which is why the
    // next check uses y = 0.
    EXPECT_TRUE(agent.warp({5, 0.5f, 5}));
    EXPECT_LT(distance(agent.transform().position(), {5, 0, 5}), 0.15f);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    // Staying put for half a second shows that the old destination was forgotten and not merely
    // paused.
    stepSeconds(0.5);
    EXPECT_LT(distance(agent.transform().position(), {5, 0, 5}), 0.15f);

    // A coordinate that is not a number is refused outright and the agent keeps its place on the
    // mesh. This differs from the finite point below, which also returns false but does move the
    // object.
    EXPECT_FALSE(agent.warp({std::nanf(""), 0, 5}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(distance(agent.transform().position(), {5, 0, 5}), 0.15f);
    EXPECT_FALSE(agent.setDestination({5, std::nanf(""), 5}));

    // Far from any mesh the warp reports failure, yet the object goes there and the agent leaves
    // the mesh. Destinations are refused from then on.
    EXPECT_FALSE(agent.warp({100, 0, 100}));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.transform().position(), (Vec3{100, 0, 100}));
    EXPECT_FALSE(agent.setDestination({5, 0, 5}));
    stepSeconds(0.2);
    EXPECT_EQ(agent.transform().position(), (Vec3{100, 0, 100})) << "off the mesh the object is left alone";
}

TEST_F(NavAgentTest, UnreachableDestinationEndsBesideIt) {
    NavAgent& agent = spawnAgent({navtest::blockCentre.x + 5, 0, 12});
    agent.radius = 0.4f;
    EXPECT_FALSE(agent.setDestination({navtest::blockCentre.x, 40, navtest::blockCentre.z})) << "nowhere near the mesh";
    // A goal on top of the block is accepted although the agent cannot climb to it; it walks as
    // near as it can and finishes at floor level.
    ASSERT_TRUE(agent.setDestination({navtest::blockCentre.x, navtest::blockTop, navtest::blockCentre.z}));
    stepUntil([&] { return !agent.pathPending() && !agent.hasPath(); }, 60 * 15);
    const Vec3 end = agent.transform().position();
    EXPECT_LT(end.y, 0.3f);
    // Distance from the block's side seen from above: half the width is taken off and anything
    // inside counts as zero. For a block 4 m wide, an agent 2.8 m from its centre is 0.8 m out.
    const float dx = std::max(std::abs(end.x - navtest::blockCentre.x) - navtest::blockSize.x * 0.5f, 0.0f);
    const float dz = std::max(std::abs(end.z - navtest::blockCentre.z) - navtest::blockSize.z * 0.5f, 0.0f);
    EXPECT_LT(std::hypot(dx, dz), 1.0f);
}

TEST_F(NavAgentTest, DisableEnableAndDestroyLeaveTheCrowd) {
    NavAgent& agent = spawnAgent({-15, 0, 10});
    EXPECT_EQ(nav.agentCount(), 1u);
    ASSERT_TRUE(agent.setDestination({-5, 0, 10}));

    agent.setEnabled(false);
    EXPECT_EQ(nav.agentCount(), 0u);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    const Vec3 parked = agent.transform().position();
    stepSeconds(0.5);
    EXPECT_EQ(agent.transform().position(), parked);

    // Moved while disabled, so enabling must read the object's present position and not the place
    // where the agent left the crowd.
    agent.transform().setPosition({-12, 0, -5});
    agent.setEnabled(true);
    EXPECT_EQ(nav.agentCount(), 1u);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_LT(distance(agent.transform().position(), {-12, 0, -5}), 0.15f) << "placed where its object stands";

    // Switching off the object has the same effect on the crowd as disabling the component.
    agent.object().setActive(false);
    EXPECT_EQ(nav.agentCount(), 0u);
    agent.object().setActive(true);
    EXPECT_EQ(nav.agentCount(), 1u);

    // The agent reference is not used after this, since its component goes with the object.
    world.destroy(agent.object());
    stepSeconds(0.1);
    EXPECT_EQ(nav.agentCount(), 0u);
    EXPECT_EQ(world.find("agent"), nullptr);
}

// Builds its world by hand because the agent has to exist before there is a system, which the
// shared fixture would not allow.
TEST(NavAgentLifetime, AgentsJoinASystemOrMeshThatComesLater) {
    registerNavTypes();
    World world;
    SceneObject& early = world.createObject("early");
    early.transform().setPosition({-12, 0, -5});
    auto& agent = early.addComponent<NavAgent>();
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.setDestination({-5, 0, -5}));

    auto nav = std::make_unique<NavSystem>(world);
    EXPECT_EQ(NavSystem::of(world), nav.get());
    // A new system picks up agents already in the world, but they are placed only once it has a
    // mesh.
    EXPECT_EQ(nav->agentCount(), 1u);
    EXPECT_FALSE(agent.isOnNavMesh()) << "no mesh yet";
    nav->setNavMesh(navtest::sharedTestMesh());
    EXPECT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.setDestination({-5, 0, -5}));
    world.run(0.5, navtest::frame);
    EXPECT_TRUE(agent.hasPath());

    // Taking the mesh away drops the agents' paths as well as their place on it.
    nav->setNavMesh(nullptr);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());

    // The system may go before the world; its agents are simply off the mesh afterwards.
    nav.reset();
    EXPECT_EQ(NavSystem::of(world), nullptr);
    world.run(0.2, navtest::frame);
    EXPECT_FALSE(agent.isOnNavMesh());
    // Destroying the agent now covers leaving when there is no longer a system to leave.
    world.destroy(early);
    world.run(0.1, navtest::frame);
}

TEST(NavAgentLifetime, ANewMeshKeepsTheDestination) {
    NavWorld w;
    NavAgent& agent = w.spawnAgent({-15, 0, 10});
    ASSERT_TRUE(agent.setDestination({-5, 0, 10}));
    w.stepSeconds(0.5);
    const Vec3 before = agent.transform().position();
    w.nav.setNavMesh(navtest::sharedTestMesh());  // a reload of the same level
    EXPECT_LT(distance(agent.transform().position(), before), 0.05f);
    // Either state will do: the path may be kept or searched for again, as long as the destination
    // survives.
    EXPECT_TRUE(agent.pathPending() || agent.hasPath());
    w.stepUntil([&] { return !agent.pathPending() && !agent.hasPath(); }, 60 * 10);
    EXPECT_LT(flatDistance(agent.transform().position(), {-5, 0, 10}), 0.1f);
}

TEST_F(NavAgentTest, AnArrivedAgentPushedAsideReturnsToItsSpot) {
    NavAgent& stander = spawnAgent({-15, 0, 5}, "stander");
    const Vec3 spot{-10, 0, 5};
    ASSERT_TRUE(stander.setDestination(spot));
    stepUntil([&] { return !stander.pathPending() && !stander.hasPath(); }, 60 * 10);
    ASSERT_LT(flatDistance(stander.transform().position(), spot), 0.1f);

    // A post slides onto the spot, shoving the agent off it, and then slides away again.
    SceneObject& post = world.createObject("post");
    auto& obstacle = post.addComponent<NavMeshObstacle>();
    obstacle.shape = NavObstacleShape::Cylinder;
    obstacle.radius = 1.0f;
    obstacle.center = {0, 1, 0};
    float displaced = 0.0f;
    // Half a sine wave carries the post from x = -13 to the spot at -10 on frame 60 and back to
    // -13 on frame 120. With a radius of 1 m it covers the spot completely at its furthest.
    for (int f = 0; f <= 120; ++f) {
        const float t = static_cast<float>(f) / 120.0f;
        post.transform().setPosition({-13.0f + 3.0f * std::sin(t * 3.14159f), 0, 5});
        world.step(navtest::frame);
        // The greatest distance is kept, because the agent may already be on its way back when the
        // post withdraws.
        displaced = std::max(displaced, flatDistance(stander.transform().position(), spot));
    }
    EXPECT_GT(displaced, 0.5f) << "the post pushed it";
    stepSeconds(3.0);
    EXPECT_LT(flatDistance(stander.transform().position(), spot), 0.35f);
    // The return is made without a path, so code waiting for arrival does not see the agent as
    // travelling again.
    EXPECT_FALSE(stander.hasPath());
}
