/*
 * Registers a line's fields and gives its points in world space, passing them through the object's
 * transform when they are stored in object space.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

namespace engine {

void LineRenderer::describe(TypeBuilder<LineRenderer>& type) {
    type.field("points", &LineRenderer::points)
        .field("worldSpace", &LineRenderer::worldSpace)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor);
}

std::vector<Vec3> LineRenderer::worldPoints() const {
    // Returns a copy, so changing the result leaves the line as it was.
    if (worldSpace) return points;
    std::vector<Vec3> out;
    out.reserve(points.size());
    for (const Vec3& p : points) out.push_back(transform().transformPoint(p));
    return out;
}

}  // namespace engine
