#pragma once
// A built navigation mesh and the path queries on it. Immutable once built, so one mesh can be
// shared by a cache, a level and its agents. Queries share scratch space: one thread at a time.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_path.h"

class dtNavMesh;

namespace engine {

class NavMesh;

// A mesh, or why it could not be made.
struct NavBuildResult {
    std::shared_ptr<const NavMesh> mesh;
    std::string error;
    explicit operator bool() const { return mesh != nullptr; }
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds from level triangles. Deterministic: the same input gives the same bytes.
    static NavBuildResult build(const NavGeometry& geometry, const NavBuildSettings& settings);
    // Rebuilds the mesh from bytes made by data(); rejects data it cannot trust.
    static NavBuildResult fromData(std::span<const unsigned char> data, const NavBuildSettings& settings);

    // Points further than this (per axis) from the mesh count as off it in path queries.
    static constexpr Vec3 defaultQueryExtents{2.0f, 4.0f, 2.0f};

    NavPath calculatePath(Vec3 from, Vec3 to, Vec3 queryExtents = defaultQueryExtents) const;
    // The nearest point on the mesh within maxDistance, if any.
    std::optional<NavSample> samplePosition(Vec3 point, float maxDistance) const;

    const NavBuildSettings& settings() const { return settings_; }
    // The serialised mesh, as stored by the cache.
    std::span<const unsigned char> data() const { return data_; }
    int polygonCount() const;
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;

    // For the crowd: the library's mesh. Not for game code.
    dtNavMesh& detourMesh() const;

private:
    NavMesh();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<unsigned char> data_;
    NavBuildSettings settings_;
};

}  // namespace engine
