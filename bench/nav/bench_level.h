#pragma once
// A mission-sized level for the navigation benchmarks: a 150 m square of streets between
// 100 buildings, with crates in the streets and a raised yard reached by a ramp.
#include <cstdint>
#include <vector>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace navbench {

engine::NavGeometry benchLevel();
engine::NavBuildSettings benchSettings();
const std::shared_ptr<const engine::NavMesh>& benchMesh();

// Deterministic points on the bench mesh.
class PointSource {
public:
    explicit PointSource(std::uint32_t seed) : state_(seed) {}
    engine::Vec3 next(const engine::NavMesh& mesh);

private:
    float unit();
    std::uint32_t state_;
};

}  // namespace navbench
