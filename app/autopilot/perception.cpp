/*
 * Judges which of the perceived enemies matter. insideView supplies the on-screen test, and both
 * choosers run one nearest-match search with a different filter, answering an index into the
 * caller's span or none.
 */
#include "app/autopilot/perception.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace autopilot {

bool insideView(ViewAngles view, ViewAngles toPoint, float fieldOfViewDegrees, float aspect) {
    const ViewAngles e = angleError(view, toPoint);
    const float halfVertical = fieldOfViewDegrees * 0.5f;
    // Widens the vertical half angle through its tangent, since angles do not scale with aspect:
    // 65 degrees at 16:9 gives 32.5 up and about 48.6 sideways.
    const float halfHorizontal = std::atan(std::tan(halfVertical * engine::kDegToRad) * aspect) * engine::kRadToDeg;
    return std::fabs(e.yaw) <= halfHorizontal && std::fabs(e.pitch) <= halfVertical;
}

namespace {

template <class Keep>
std::optional<std::size_t> nearest(std::span<const SeenEnemy> enemies, Keep keep) {
    // On equal distances the earlier entry stays.
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < enemies.size(); ++i)
        if (keep(enemies[i]) && (!best || enemies[i].distance < enemies[*best].distance)) best = i;
    return best;
}

}  // namespace

std::optional<std::size_t> chooseTarget(std::span<const SeenEnemy> enemies) {
    return nearest(enemies, [](const SeenEnemy& e) { return e.inView && e.inClear; });
}

std::optional<std::size_t> nearestHeard(std::span<const SeenEnemy> enemies, float hearing) {
    return nearest(enemies, [hearing](const SeenEnemy& e) { return !e.inView && e.inClear && e.distance <= hearing; });
}

}  // namespace autopilot
