#pragma once
// Voxelises level triangles into the serialised mesh data Detour loads. Internal to engine/nav.
#include <string>
#include <vector>

#include "engine/nav/nav_geometry.h"

namespace engine {

// The mesh bytes, or empty with `error` set.
std::vector<unsigned char> buildNavMeshData(const NavGeometry& geometry, const NavBuildSettings& settings,
                                            std::string& error);

// Polygon flags: every walkable polygon and link carries walkFlag, so the default filter takes all areas.
inline constexpr unsigned short navWalkFlag = 1;

}  // namespace engine
