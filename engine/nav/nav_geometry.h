#pragma once
// What a navigation mesh is built from: level triangles, optional off-mesh links, and the
// size and reach of the agents that will walk it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

// A jump, drop or ladder between two points the mesh does not join on its own.
struct NavOffMeshLink {
    Vec3 start;
    Vec3 end;
    float radius = 0.5f;  // how near start (or end) an agent must be to take the link
    bool bidirectional = true;
};

// Triangles face up (count as floor) when cross(b - a, c - a) points up: clockwise seen from above.
// Down-facing and steep triangles still block; they are never walked on.
struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> indices;  // three per triangle
    std::vector<NavOffMeshLink> offMeshLinks;

    void addTriangle(Vec3 a, Vec3 b, Vec3 c);
    // An upward-facing rectangle in the plane y = centre.y.
    void addFloor(Vec3 centre, float sizeX, float sizeZ);
    // A closed box: top faces up, bottom faces down, sides outward.
    void addBox(Vec3 centre, Vec3 size, Quat rotation = Quat::identity);
    void append(const NavGeometry& other);
};

struct NavBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;     // highest step an agent walks up, in metres
    float maxSlope = 45.0f;    // steepest walkable floor, in degrees
    float cellSize = 0.2f;     // horizontal voxel size
    float cellHeight = 0.1f;   // vertical voxel size
    float minRegionArea = 2.0f;  // square metres; smaller islands are dropped

    friend bool operator==(const NavBuildSettings&, const NavBuildSettings&) = default;
};

// Empty when the settings can be built with; otherwise what is wrong, for the log.
std::string validate(const NavBuildSettings& settings);
// Empty when the geometry is usable; otherwise what is wrong.
std::string validate(const NavGeometry& geometry);

// Identifies a build: the same geometry and settings always give the same mesh and the same hash.
std::uint64_t navBuildHash(const NavGeometry& geometry, const NavBuildSettings& settings);

}  // namespace engine
