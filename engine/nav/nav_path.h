#pragma once
// Results of queries on a navigation mesh.
#include <optional>
#include <vector>

#include "engine/core/enum_names.h"
#include "engine/math/vec.h"

namespace engine {

enum class NavPathStatus {
    Complete,  // reaches the (snapped) destination
    Partial,   // the destination is cut off; ends at the nearest reachable point
    Invalid,   // the start or the destination is not near the mesh
};

template <>
struct EnumNames<NavPathStatus> {
    static constexpr std::pair<std::string_view, NavPathStatus> values[] = {
        {"Complete", NavPathStatus::Complete}, {"Partial", NavPathStatus::Partial}, {"Invalid", NavPathStatus::Invalid}};
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;  // start first, end last; empty when invalid
    float length = 0.0f;        // along the corners, in 3D
};

// The point on the mesh nearest a query point.
struct NavSample {
    Vec3 position;
    float distance = 0.0f;
};

}  // namespace engine
