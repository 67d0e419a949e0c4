/*
 * Runs large groups of agents together and checks the crowd as a whole. One test sends two hundred
 * through a single gap to separate goals, one makes the crowd outgrow its first capacity while
 * paths are still being found, and one presses eighty agents onto a single point. Positions are
 * judged on the ground plane after stepping the world, with tolerances for the jostling a crowd
 * brings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/nav/nav_world.h"

using namespace engine;
using navtest::NavWorld;

namespace {

// Leaves out height, as spacing and arrival are judged on the ground.
float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST(NavCrowd, TwoHundredAgentsCrossTheGapToTheirGoals) {
    NavWorld w;
    constexpr int columns = 10;
    constexpr int rows = 20;
    // Goals 2 m apart leave room to walk between agents already standing on theirs.
    constexpr int goalColumns = 8;
    std::vector<NavAgent*> agents;
    std::vector<Vec3> goals;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // The grid spans x from -17.5 to -4 and z from -14.25 to 14.25, so everyone starts on
            // the negative side while the goals lie at x = 3 and beyond.
            const float z = -14.25f + 1.5f * static_cast<float>(r);
            NavAgent& a = w.spawnAgent({-17.5f + 1.5f * static_cast<float>(c), 0, z});
            a.radius = 0.4f;
            a.acceleration = 20.0f;
            agents.push_back(&a);
        }
    // Fills goals row by row, eight to a row. The last agent, 199, gets column 7 of row 24, which
    // is the point (17, -, 24).
    for (int i = 0; i < rows * columns; ++i) {
        const int gc = i % goalColumns;
        const int gr = i / goalColumns;
        goals.push_back({3.0f + 2.0f * static_cast<float>(gc), 0, -24.0f + 2.0f * static_cast<float>(gr)});
    }
    for (std::size_t i = 0; i < agents.size(); ++i) ASSERT_TRUE(agents[i]->setDestination(goals[i])) << i;

    const auto& mesh = *w.nav.navMesh();
    int offMesh = 0;
    // Besides testing for arrival, each call counts agents that are off the mesh. The loop
    // therefore runs through everyone, even after finding one who is not there yet.
    const auto allThere = [&] {
        bool all = true;
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const Vec3 p = agents[i]->transform().position();
            const auto onMesh = mesh.samplePosition(p, 0.5f);
            if (!onMesh || flatDistance(onMesh->position, p) > 0.05f) ++offMesh;
            if (flatDistance(p, goals[i]) > 0.5f) all = false;
        }
        return all;
    };
    const int frames = w.stepUntil(allThere, 60 * 90);
    EXPECT_LT(frames, 60 * 90) << "every agent reached its goal";
    EXPECT_EQ(offMesh, 0) << "agent-frames off the mesh";
    int arrived = 0;
    for (std::size_t i = 0; i < agents.size(); ++i) arrived += flatDistance(agents[i]->transform().position(), goals[i]) <= 0.5f;
    EXPECT_EQ(arrived, 200);
}

TEST(NavCrowd, GrowsPastItsCapacityKeepingPaths) {
    registerNavTypes();
    World world;
    // Room for only four agents at first, so the ten added below force the crowd to grow.
    NavSystem nav(world, NavCrowdSettings{4, 1.0f});
    nav.setNavMesh(navtest::sharedTestMesh());
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 10; ++i) {
        SceneObject& o = world.createObject("a" + std::to_string(i));
        o.transform().setPosition({-15.0f + 1.5f * static_cast<float>(i), 0, 10});
        agents.push_back(&o.addComponent<NavAgent>());
        // The first three get their destinations before the fifth agent arrives, so their requests
        // are still waiting when the crowd grows and must be carried over.
        if (i < 3) {
            ASSERT_TRUE(agents.back()->setDestination({-15.0f + 1.5f * static_cast<float>(i), 0, 18}));
        }
    }
    EXPECT_GE(nav.crowdCapacity(), 10);
    for (NavAgent* a : agents) EXPECT_TRUE(a->isOnNavMesh());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(agents[static_cast<std::size_t>(i)]->pathPending());
    // Each of the three has 8 m to walk, and arriving shows that the carried-over requests really
    // led somewhere.
    world.run(6.0, navtest::frame);
    for (int i = 0; i < 3; ++i)
        EXPECT_LT(flatDistance(agents[static_cast<std::size_t>(i)]->transform().position(),
                               {-15.0f + 1.5f * static_cast<float>(i), 0, 18}),
                  0.2f);
}

TEST(NavCrowd, ACrowdPressingOnOneGoalStaysApart) {
    NavWorld w;
    std::vector<NavAgent*> agents;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 8; ++c) {
            // Eighty agents stand 1 m apart, and the goal chosen below is the exact middle of
            // their block, so they press in from all sides.
            NavAgent& a = w.spawnAgent({-17.5f + static_cast<float>(c), 0, -10.0f + static_cast<float>(r)});
            a.radius = 0.3f;
            a.height = 1.8f;
            agents.push_back(&a);
        }
    const Vec3 goal{-14.0f, 0, -5.5f};
    for (NavAgent* a : agents) ASSERT_TRUE(a->setDestination(goal));
    // Re-sent now and then, as a chasing character does, so no one settles for holding its spot.
    for (int second = 0; second < 8; ++second) {
        w.stepSeconds(1.0);
        for (NavAgent* a : agents) a->setDestination(goal);
    }
    int overlapping = 0;
    float nearest = 1e9f;
    for (std::size_t i = 0; i < agents.size(); ++i)
        for (std::size_t j = i + 1; j < agents.size(); ++j) {
            const float d = flatDistance(agents[i]->transform().position(), agents[j]->transform().position());
            nearest = std::min(nearest, d);
            // Two radii of 0.3 m should keep centres 0.6 m apart. A pair counts as overlapping
            // only below 0.55 m, which forgives slight contact.
            overlapping += d < 0.6f - 0.05f;
        }
    EXPECT_EQ(overlapping, 0) << "nearest two stand " << nearest << " m apart";
    float furthest = 0;
    for (const NavAgent* a : agents) furthest = std::max(furthest, flatDistance(a->transform().position(), goal));
    // The corner agents start about 5.7 m from the goal, so a crowd that never moved would fail
    // here.
    EXPECT_LT(furthest, 5.0f) << "the crowd closed in on the goal";
}
