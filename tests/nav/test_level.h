#pragma once
// The small level the navigation tests walk: a 40 x 50 floor split by a wall along x = 0 with a
// 4 m gap at z = -2..2, and a raised block (top 2.5 m up) that no agent can climb.
#include "engine/nav/nav_geometry.h"

namespace navtest {

inline constexpr float gapHalfWidth = 2.0f;
inline constexpr engine::Vec3 blockCentre{-10.0f, 1.25f, 21.5f};
inline constexpr engine::Vec3 blockSize{4.0f, 2.5f, 4.0f};
inline constexpr float blockTop = 2.5f;

engine::NavGeometry testLevel();
engine::NavBuildSettings testSettings();

}  // namespace navtest

#include <memory>

#include "engine/nav/nav_mesh.h"

namespace navtest {

// Built once per test run: the level is the same for every test that only reads it.
const std::shared_ptr<const engine::NavMesh>& sharedTestMesh();

}  // namespace navtest
