/*
 * Turns a box or cylinder into circles in world space and keeps the obstacle listed with the
 * world's navigation system while it is enabled. Enabling attaches it, and the system then keeps
 * its crowd slots in slots_. The system asks for the circles and the height again on each crowd
 * update, so an object that moves, scales or has its fields edited needs to send no notice.
 */
#include "engine/nav/nav_mesh_obstacle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_system.h"

namespace engine {
namespace {

// A long box becomes at most this many circles; each covers its share of the box, corners included.
constexpr int maxCirclesPerBox = 8;

Vec3 flat(Vec3 v) { return Vec3{v.x, 0.0f, v.z}.normalized(); }

}  // namespace

void NavMeshObstacle::describe(TypeBuilder<NavMeshObstacle>& type) {
    type.field("shape", &NavMeshObstacle::shape)
        .field("center", &NavMeshObstacle::center)
        .field("size", &NavMeshObstacle::size)
        .field("radius", &NavMeshObstacle::radius)
        .field("height", &NavMeshObstacle::height);
}

float NavMeshObstacle::worldHeight() const {
    const float sy = std::abs(transform().lossyScale().y);
    return std::max((shape == NavObstacleShape::Box ? size.y : height) * sy, 0.01f);
}

std::vector<NavObstacleCircle> NavMeshObstacle::circles() const {
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    const Vec3 middle = t.transformPoint(center);
    // Half the height comes off along world up, even when the object is tilted.
    const Vec3 base = middle - Vec3::up * (worldHeight() * 0.5f);
    if (shape == NavObstacleShape::Cylinder) {
        const float r = std::abs(radius) * std::max(std::abs(scale.x), std::abs(scale.z));
        return {{base, std::max(r, 0.01f)}};
    }
    const float halfX = std::abs(size.x * scale.x) * 0.5f;
    const float halfZ = std::abs(size.z * scale.z) * 0.5f;
    const bool alongX = halfX >= halfZ;
    Vec3 axis = flat(t.rotation() * (alongX ? Vec3::right : Vec3::forward));
    // A long side pointing straight up leaves no flat direction, so a world axis stands in.
    if (axis == Vec3::zero) axis = alongX ? Vec3::right : Vec3::forward;
    const float halfLong = alongX ? halfX : halfZ;
    const float halfShort = std::max(alongX ? halfZ : halfX, 0.005f);
    // A 4 by 1 box gives 2 / 0.5 = 4 circles, centred at -1.5, -0.5, 0.5 and 1.5 with radius 0.71.
    // The 1e-4 stops rounding noise just above 4 from adding a fifth.
    const int count = std::clamp(static_cast<int>(std::ceil(halfLong / halfShort - 1e-4f)), 1, maxCirclesPerBox);
    const float halfCell = halfLong / static_cast<float>(count);
    const float r = std::sqrt(halfCell * halfCell + halfShort * halfShort);
    std::vector<NavObstacleCircle> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back({base + axis * (-halfLong + halfCell * static_cast<float>(2 * i + 1)), r});
    return out;
}

void NavMeshObstacle::onEnable() {
    // With no system yet nothing is lost: its constructor attaches the enabled obstacles it finds.
    if (NavSystem* system = NavSystem::of(world())) system->attach(*this);
}

void NavMeshObstacle::onDisable() {
    if (system_) system_->detach(*this);
}

void NavMeshObstacle::onDestroy() {
    // Does nothing if onDisable ran first, as detach clears system_.
    if (system_) system_->detach(*this);
}

}  // namespace engine
