/*
 * Supplies the geometry, the build settings and one finished mesh that the navigation tests share.
 * The mesh is built from the other two on first use and then handed out by reference, read-only;
 * tests that need a variant change a copy of the geometry or settings and build their own.
 */
#include "tests/nav/test_level.h"

namespace navtest {

engine::NavGeometry testLevel() {
    using engine::Vec3;
    engine::NavGeometry g;
    g.addFloor(Vec3{0.0f, 0.0f, 0.0f}, 40.0f, 50.0f);
    // Each wall piece runs from the gap to the floor's edge: 25 - 2 = 23 m long and centred at z =
    // ±13.5, so it covers 2 to 25.
    const float wallLength = 25.0f - gapHalfWidth;
    g.addBox(Vec3{0.0f, 1.5f, -(gapHalfWidth + wallLength * 0.5f)}, Vec3{1.0f, 3.0f, wallLength});
    g.addBox(Vec3{0.0f, 1.5f, gapHalfWidth + wallLength * 0.5f}, Vec3{1.0f, 3.0f, wallLength});
    g.addBox(blockCentre, blockSize);
    return g;
}

engine::NavBuildSettings testSettings() {
    engine::NavBuildSettings s;
    s.agentRadius = 0.4f;
    s.agentHeight = 1.8f;
    s.maxClimb = 0.4f;
    s.maxSlope = 45.0f;
    s.cellSize = 0.2f;
    s.cellHeight = 0.1f;
    return s;
}

}  // namespace navtest

#include <stdexcept>

namespace navtest {

const std::shared_ptr<const engine::NavMesh>& sharedTestMesh() {
    static const std::shared_ptr<const engine::NavMesh> mesh = [] {
        engine::NavBuildResult built = engine::NavMesh::build(testLevel(), testSettings());
        // A throw leaves the static uninitialised, so the next call tries the build again.
        if (!built) throw std::runtime_error(built.error);
        return built.mesh;
    }();
    return mesh;
}

}  // namespace navtest
