/*
 * Supplies navigation benchmarks with a synthetic town, the settings to build it with, one shared
 * mesh and a stream of points on that mesh. The mesh is built from the level and settings on first
 * use, and the point source then draws positions within its bounds.
 */
#include "bench/nav/bench_level.h"

#include <stdexcept>

namespace navbench {

using engine::Vec3;

engine::NavGeometry benchLevel() {
    engine::NavGeometry g;
    constexpr float side = 150.0f;
    constexpr int blocks = 10;
    constexpr float pitch = side / blocks;  // 15 m: an 8 m building and a 7 m street
    g.addFloor({0, 0, 0}, side, side);
    for (int i = 0; i < blocks; ++i)
        for (int j = 0; j < blocks; ++j) {
            // Block centres run from -67.5 to 67.5, half a pitch inside the floor's edges.
            const float x = -side / 2 + pitch * (static_cast<float>(i) + 0.5f);
            const float z = -side / 2 + pitch * (static_cast<float>(j) + 0.5f);
            if (i == 4 && j == 4) {
                // The yard: a 10 m platform 2 m up, with a ramp down to the street.
                g.addBox({x, 1.0f, z}, {10.0f, 2.0f, 10.0f});
                g.addBox({x, 0.5f, z - 7.5f}, {3.0f, 0.2f, 6.5f}, engine::Quat::euler(-17.0f, 0.0f, 0.0f));
                continue;
            }
            // The turn depends only on the indices, so every build gets the same town: i = 3, j =
            // 5 gives 36 % 20 = 16 degrees.
            g.addBox({x, 3.0f, z}, {8.0f, 6.0f, 8.0f}, engine::Quat::euler(0.0f, static_cast<float>((i * 7 + j * 3) % 20), 0.0f));
            g.addBox({x + 5.5f, 0.5f, z + 5.5f}, {1.0f, 1.0f, 1.0f});  // a crate at the crossing
        }
    return g;
}

engine::NavBuildSettings benchSettings() {
    engine::NavBuildSettings s;
    s.agentRadius = 0.4f;
    s.agentHeight = 1.8f;
    s.maxClimb = 0.4f;
    s.maxSlope = 45.0f;
    s.cellSize = 0.2f;
    s.cellHeight = 0.1f;
    return s;
}

const std::shared_ptr<const engine::NavMesh>& benchMesh() {
    // Built once, so the first caller pays for it. A throw leaves the static unset, and the next
    // call tries again.
    static const std::shared_ptr<const engine::NavMesh> mesh = [] {
        engine::NavBuildResult built = engine::NavMesh::build(benchLevel(), benchSettings());
        if (!built) throw std::runtime_error(built.error);
        return built.mesh;
    }();
    return mesh;
}

float PointSource::unit() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

Vec3 PointSource::next(const engine::NavMesh& mesh) {
    const Vec3 lo = mesh.boundsMin();
    const Vec3 hi = mesh.boundsMax();
    for (;;) {
        const Vec3 p{lo.x + (hi.x - lo.x) * unit(), 0.0f, lo.z + (hi.z - lo.z) * unit()};
        // Points with no mesh within reach, such as those deep inside a building, are redrawn, so
        // one result may use several pairs of draws. The loop ends only on a hit.
        if (auto hit = mesh.samplePosition(p, 1.0f)) return hit->position;
    }
}

}  // namespace navbench
