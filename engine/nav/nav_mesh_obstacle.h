#pragma once
// A box or cylinder that agents steer round. It never cuts the mesh: path queries ignore it, so
// switching it on or off changes no path, only the agents' steering from the next frame on.
// The crowd sees it as a few circles held still (a box as a row of circles along its long side).
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/math/vec.h"

namespace engine {

class NavSystem;

enum class NavObstacleShape { Box, Cylinder };

template <>
struct EnumNames<NavObstacleShape> {
    static constexpr std::pair<std::string_view, NavObstacleShape> values[] = {
        {"Box", NavObstacleShape::Box}, {"Cylinder", NavObstacleShape::Cylinder}};
};

struct NavObstacleCircle {
    Vec3 centre;  // at the obstacle's base
    float radius = 0.0f;
};

class NavMeshObstacle : public Component {
public:
    NavObstacleShape shape = NavObstacleShape::Box;
    Vec3 center{0.0f, 0.0f, 0.0f};  // local offset of the shape's middle
    Vec3 size{1.0f, 1.0f, 1.0f};    // box
    float radius = 0.5f;            // cylinder
    float height = 2.0f;            // cylinder

    static void describe(TypeBuilder<NavMeshObstacle>& type);

    // The circles that stand for the shape where the object is now, in world space.
    std::vector<NavObstacleCircle> circles() const;
    float worldHeight() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class NavSystem;
    NavSystem* system_ = nullptr;
    std::vector<int> slots_;
};

}  // namespace engine
