/*
 * Tests the navigation mesh on its own, without a world or agents: building it from geometry,
 * loading it back from its bytes, finding paths and snapping points to it. The build tests make
 * their own meshes, since they vary the input; the path and sampling tests read the one shared
 * mesh and must leave it unchanged. Expected positions follow from the level's dimensions and the
 * 0.4 m agent radius, with tolerances for the cell grid, so a change to the test level or its
 * settings shifts them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/nav/nav_mesh.h"
#include "tests/nav/test_level.h"

using namespace engine;
using navtest::sharedTestMesh;

namespace {

// Where a segment crosses the wall's middle plane x = 0, if it does.
std::optional<float> crossingZ(Vec3 a, Vec3 b) {
    // Both ends on one side means no crossing. Passing this check also means that the x values
    // differ, so the division below cannot be by zero.
    if ((a.x < 0.0f) == (b.x < 0.0f)) return std::nullopt;
    // The fraction of the way from a to b at which x reaches 0. From x = -1, z = 0 to x = 3, z = 4
    // it is 1 / 4, which gives z = 1.
    const float t = -a.x / (b.x - a.x);
    return a.z + (b.z - a.z) * t;
}

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST(NavMeshBuild, SameInputGivesSameBytesAndHash) {
    const NavBuildResult a = NavMesh::build(navtest::testLevel(), navtest::testSettings());
    const NavBuildResult b = NavMesh::build(navtest::testLevel(), navtest::testSettings());
    ASSERT_TRUE(a) << a.error;
    ASSERT_TRUE(b) << b.error;
    EXPECT_GT(a.mesh->polygonCount(), 0);
    // Must be fatal: the three-iterator std::equal below reads as many bytes from b as a has, and
    // would run past the end of a shorter b.
    ASSERT_EQ(a.mesh->data().size(), b.mesh->data().size());
    EXPECT_TRUE(std::equal(a.mesh->data().begin(), a.mesh->data().end(), b.mesh->data().begin()));

    // The hash is taken from the input alone, with no build. It has to repeat for equal input and
    // change with either half of it: a setting, or a single vertex moved by 1 cm.
    const std::uint64_t hash = navBuildHash(navtest::testLevel(), navtest::testSettings());
    EXPECT_EQ(hash, navBuildHash(navtest::testLevel(), navtest::testSettings()));
    NavBuildSettings wider = navtest::testSettings();
    wider.agentRadius = 0.6f;
    EXPECT_NE(hash, navBuildHash(navtest::testLevel(), wider));
    NavGeometry moved = navtest::testLevel();
    moved.vertices[0].x += 0.01f;
    EXPECT_NE(hash, navBuildHash(moved, navtest::testSettings()));
}

TEST(NavMeshBuild, BadInputIsRefusedWithAReason) {
    const NavGeometry level = navtest::testLevel();
    NavGeometry wallOnly;
    // A vertical triangle in the plane x = 0. The input is well formed, so it gets past the input
    // checks and fails only because nobody can stand on it.
    wallOnly.addTriangle({0, 0, 0}, {0, 3, 0}, {0, 0, 3});
    NavGeometry shortIndices = level;
    shortIndices.indices.pop_back();
    NavGeometry badIndex = level;
    // The message is expected to name the position in the index list, 4, and not the value 9999
    // found there.
    badIndex.indices[4] = 9999;
    NavGeometry notFinite = level;
    notFinite.vertices[2].y = std::numeric_limits<float>::quiet_NaN();
    NavGeometry badLink = level;
    badLink.offMeshLinks.push_back({{0, 0, 0}, {1, 0, 1}, -1.0f, true});
    NavBuildSettings noRadius = navtest::testSettings();
    noRadius.agentRadius = 0.0f;
    NavBuildSettings steep = navtest::testSettings();
    steep.maxSlope = 90.0f;
    NavGeometry wideField;
    wideField.addFloor({0, 0, 0}, 200.0f, 200.0f);
    NavBuildSettings tinyCells = navtest::testSettings();
    // A 200 m side at 0.02 m per cell is 10,000 cells, so the grid would need 100 million of them.
    // The build has to refuse it by its size.
    tinyCells.cellSize = 0.02f;

    struct Case {
        const char* name;
        NavGeometry geometry;
        NavBuildSettings settings;
        const char* reason;
    };
    // Each row spoils one thing and leaves the rest valid, so the reason found in the error can
    // only come from that one change.
    const Case cases[] = {
        {"empty", NavGeometry{}, navtest::testSettings(), "no triangles"},
        {"index count", shortIndices, navtest::testSettings(), "multiple of 3"},
        {"index range", badIndex, navtest::testSettings(), "index 4 points past"},
        {"nan vertex", notFinite, navtest::testSettings(), "vertex 2 is not a finite point"},
        {"link radius", badLink, navtest::testSettings(), "off-mesh link 0"},
        {"radius", level, noRadius, "agent radius"},
        {"slope", level, steep, "max slope"},
        {"grid too large", wideField, tinyCells, "cells; at most"},
        {"nothing walkable", wallOnly, navtest::testSettings(), "no walkable floor"},
    };
    for (const Case& c : cases) {
        const NavBuildResult r = NavMesh::build(c.geometry, c.settings);
        EXPECT_FALSE(r) << c.name;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.name << ": " << r.error;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test: each error names its subsystem first.
        EXPECT_EQ(r.error.rfind("navigation mesh: ", 0), 0u) << c.name;
    }
}

TEST(NavMeshBuild, ForeignOrDamagedDataIsRefused) {
    const auto& mesh = sharedTestMesh();
    std::vector<unsigned char> bytes(mesh->data().begin(), mesh->data().end());
    // The control: untouched bytes load, so the refusals below come from the damage and not from
    // the way the bytes were copied.
    EXPECT_TRUE(NavMesh::fromData(bytes, mesh->settings()));
    std::vector<unsigned char> truncated(bytes.begin(), bytes.end() - 7);
    EXPECT_FALSE(NavMesh::fromData(truncated, mesh->settings()));
    std::vector<unsigned char> badMagic = bytes;
    // Flipping all eight bits guarantees a different byte, whatever value was there.
    badMagic[0] ^= 0xff;
    EXPECT_FALSE(NavMesh::fromData(badMagic, mesh->settings()));
    EXPECT_FALSE(NavMesh::fromData({}, mesh->settings()));
}

TEST(NavMeshPath, GoesThroughTheGapRoundTheWall) {
    // The straight line between these points would hit the wall at z = -10, 8 m from the edge of
    // the gap, so the path has to make a detour.
    const Vec3 from{-10.0f, 0.0f, -10.0f};
    const Vec3 to{10.0f, 0.0f, -10.0f};
    const NavPath path = sharedTestMesh()->calculatePath(from, to);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Start, at least one turn at the gap, and end. Fatal, because front() and back() below need a
    // corner to read.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(flatDistance(path.corners.front(), from), 0.05f);
    EXPECT_LT(flatDistance(path.corners.back(), to), 0.05f);
    int crossings = 0;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        if (auto z = crossingZ(path.corners[i - 1], path.corners[i])) {
            ++crossings;
            EXPECT_LT(std::abs(*z), navtest::gapHalfWidth) << "crosses the wall at z = " << *z;
        }
    }
    // Exactly one crossing: a path that wandered through the gap and back would have three.
    EXPECT_EQ(crossings, 1);
    // Two legs to the near corner of the gap (kept a radius clear of the wall end), and no more.
    const Vec3 gapCorner{0.0f, 0.0f, -navtest::gapHalfWidth + 0.4f};
    // The gap corner is at z = -1.6, so each leg is sqrt(10² + 8.4²), about 13.06 m, and the whole
    // about 26.1 m. The 0.6 m tolerance below leaves room for corners that go round the 1 m thick
    // wall and for the cell grid.
    const float shortest = distance(from, gapCorner) + distance(gapCorner, to);
    EXPECT_NEAR(path.length, shortest, 0.6f);
    float summed = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) summed += distance(path.corners[i - 1], path.corners[i]);
    EXPECT_FLOAT_EQ(path.length, summed);
}

TEST(NavMeshPath, StatusTable) {
    struct Case {
        const char* name;
        Vec3 from;
        Vec3 to;
        NavPathStatus status;
        std::size_t corners;  // 0: any number of at least 2
    };
    const Vec3 blockTop{navtest::blockCentre.x, navtest::blockTop, navtest::blockCentre.z};
    // The snapping rows bracket how far a point may lie from the mesh: 1.5 m above the floor is
    // accepted, 50 m above it or 80 m past its edge is not. The block row gives Partial and not
    // Invalid, because its end does lie on the mesh, only on a piece that cannot be reached.
    const Case cases[] = {
        {"open floor", {-10, 0, 10}, {-5, 0, 12}, NavPathStatus::Complete, 2},
        {"snapped from above", {-10, 1.5f, 10}, {-5, 0, 12}, NavPathStatus::Complete, 2},
        {"same point", {-10, 0, 10}, {-10, 0, 10}, NavPathStatus::Complete, 0},
        {"onto the raised block", {navtest::blockCentre.x + 5, 0, 5}, blockTop, NavPathStatus::Partial, 0},
        {"start far off the mesh", {100, 0, 100}, {5, 0, 5}, NavPathStatus::Invalid, 0},
        {"end far off the mesh", {5, 0, 5}, {5, 50, 5}, NavPathStatus::Invalid, 0},
        {"not a point", {std::nanf(""), 0, 5}, {5, 0, 5}, NavPathStatus::Invalid, 0},
    };
    for (const Case& c : cases) {
        const NavPath path = sharedTestMesh()->calculatePath(c.from, c.to);
        EXPECT_EQ(path.status, c.status) << c.name;
        // An invalid result must carry nothing that a caller could mistake for a path.
        if (c.status == NavPathStatus::Invalid) {
            EXPECT_TRUE(path.corners.empty()) << c.name;
            EXPECT_EQ(path.length, 0.0f) << c.name;
        } else if (c.corners) {
            EXPECT_EQ(path.corners.size(), c.corners) << c.name;
        } else {
            EXPECT_GE(path.corners.size(), 1u) << c.name;
        }
    }
}

TEST(NavMeshPath, PartialPathEndsOnTheFloorBesideTheBlock) {
    const Vec3 blockTop{navtest::blockCentre.x, navtest::blockTop, navtest::blockCentre.z};
    const NavPath path = sharedTestMesh()->calculatePath({navtest::blockCentre.x + 5, 0, 5}, blockTop);
    ASSERT_EQ(path.status, NavPathStatus::Partial);
    const Vec3 end = path.corners.back();
    EXPECT_LT(end.y, 0.3f);
    // Beside the block: within the agent radius and a cell or two of its footprint.
    const float dx = std::max(std::abs(end.x - navtest::blockCentre.x) - navtest::blockSize.x * 0.5f, 0.0f);
    // How far the end lies outside the footprint along z, and 0 alongside it. An end at z = 18.9
    // is 2.6 m from the centre, less the half size of 2 m gives 0.6 m. Combined with dx this is
    // the distance to the nearest point of the footprint.
    const float dz = std::max(std::abs(end.z - navtest::blockCentre.z) - navtest::blockSize.z * 0.5f, 0.0f);
    EXPECT_LT(std::hypot(dx, dz), 0.9f);
    // The block's near face is 14.5 m from the start along z, so this rules out a path that gives
    // up soon after setting off.
    EXPECT_GT(path.length, 10.0f);
}

TEST(NavMeshSample, NearestPointWithinDistance) {
    const auto& mesh = sharedTestMesh();
    const auto above = mesh->samplePosition({-8, 1.0f, 3}, 2.0f);
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->position.y, 0.0f, 0.15f);
    EXPECT_NEAR(above->position.x, -8.0f, 0.01f);
    // The distance is measured in 3D: here it is all height, from y = 1 down to the floor.
    EXPECT_NEAR(above->distance, 1.0f, 0.15f);

    // Inside the wall's footprint the nearest floor is a radius out from its face.
    const auto inWall = mesh->samplePosition({0.0f, 0.0f, -10.0f}, 2.0f);
    ASSERT_TRUE(inWall);
    // Half the wall's thickness plus the agent radius: 0.5 + 0.4 = 0.9. The query point is on the
    // middle plane, equally far from both sides, so either sign of x is right.
    EXPECT_NEAR(std::abs(inWall->position.x), 0.9f, 0.15f);

    // The same point as the first query, but its floor is 1 m away and so outside a 0.5 m reach.
    EXPECT_FALSE(mesh->samplePosition({-8, 1.0f, 3}, 0.5f));
    EXPECT_FALSE(mesh->samplePosition({60, 0, 0}, 5.0f));
    // A reach of zero finds nothing, even for a point at floor height.
    EXPECT_FALSE(mesh->samplePosition({-8, 0, 3}, 0.0f));
    EXPECT_FALSE(mesh->samplePosition({-8, 0, 3}, std::numeric_limits<float>::quiet_NaN()));
}
