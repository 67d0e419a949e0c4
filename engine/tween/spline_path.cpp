/*
 * Places transforms on a smooth curve through a list of points and estimates that curve's length.
 * Everything goes through pointOnPath(), which gives each stretch between neighbouring points an
 * equal share of t whatever its length, so speed varies with spacing.
 */
#include "engine/tween/spline_path.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"

namespace engine {

namespace {

// Runs from b at u = 0 to c at u = 1; a and d only bend the curve between them.
Vec3 catmullRom(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float u) {
    return 0.5f * ((-1.0f * a + 3.0f * b - 3.0f * c + d) * (u * u * u) + (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) +
                   (c - a) * u + 2.0f * b);
}

}  // namespace

Vec3 pointOnPath(std::span<const Vec3> points, float t) {
    if (points.empty()) return {};
    if (points.size() == 1) return points[0];
    t = clamp01(std::isfinite(t) ? t : 0.0f);
    const std::size_t n = points.size();
    const std::size_t sections = n - 1;
    const float u = t * static_cast<float>(sections);
    // At t = 1 with four points u is 3, one past the last section; the cap gives section 2 with
    // local = 1, which is the last point.
    const std::size_t i = std::min(static_cast<std::size_t>(u), sections - 1);
    const float local = u - static_cast<float>(i);
    // Neighbours beyond the ends mirror the first and last stretch.
    const auto at = [&](std::ptrdiff_t k) -> Vec3 {
        if (k < 0) return points[0] + (points[0] - points[1]);
        if (k >= static_cast<std::ptrdiff_t>(n)) return points[n - 1] + (points[n - 1] - points[n - 2]);
        return points[static_cast<std::size_t>(k)];
    };
    const auto k = static_cast<std::ptrdiff_t>(i);
    return catmullRom(at(k - 1), at(k), at(k + 1), at(k + 2), local);
}

void putOnPath(Transform& transform, std::span<const Vec3> points, float t) {
    transform.setPosition(pointOnPath(points, t));
}

void putOnPathFacingAlong(Transform& transform, std::span<const Vec3> points, float t) {
    constexpr float step = 0.001f;
    t = clamp01(std::isfinite(t) ? t : 0.0f);
    const Vec3 here = pointOnPath(points, t);
    // Look a little ahead; at the very end, along the last bit travelled.
    const Vec3 direction = t + step <= 1.0f ? pointOnPath(points, t + step) - here : here - pointOnPath(points, t - step);
    transform.setPosition(here);
    // Coinciding points leave no direction to normalise, so the old rotation stays.
    if (direction.sqrMagnitude() > 1e-12f) transform.setRotation(Quat::lookRotation(direction.normalized()));
}

// Adds up straight chords, so corners are cut and more samples come closer to the true length. At
// least one sample is taken, and fewer than two points give 0.
float pathLength(std::span<const Vec3> points, int samples) {
    samples = std::max(1, samples);
    float length = 0.0f;
    Vec3 previous = pointOnPath(points, 0.0f);
    for (int s = 1; s <= samples; ++s) {
        const Vec3 p = pointOnPath(points, static_cast<float>(s) / static_cast<float>(samples));
        length += distance(previous, p);
        previous = p;
    }
    return length;
}

}  // namespace engine
