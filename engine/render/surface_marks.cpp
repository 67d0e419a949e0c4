/*
 * Keeps a bounded list of surface marks and works out the quad for each from its position, normal,
 * size and angle.
 */
#include "engine/render/surface_marks.h"

#include "engine/core/type_registry.h"
#include "engine/math/quat.h"

namespace engine {

void SurfaceMarks::describe(TypeBuilder<SurfaceMarks>& type) { type.field("maxMarks", &SurfaceMarks::maxMarks); }

void SurfaceMarks::add(const SurfaceMark& mark) {
    // With a limit of 0 the loop below would go on erasing from an empty vector.
    if (maxMarks <= 0) return;
    while (marks_.size() >= static_cast<std::size_t>(maxMarks)) marks_.erase(marks_.begin());
    SurfaceMark m = mark;
    m.normal = m.normal.normalized();
    // corners needs a direction, so a mark without one faces up.
    if (m.normal == Vec3::zero) m.normal = Vec3::up;
    marks_.push_back(m);
}

void SurfaceMarks::corners(const SurfaceMark& mark, Vec3 out[4]) {
    // The right-hand rotation applies first: the quad is laid on the surface, then spun about the
    // normal.
    const Quat onSurface = Quat::angleAxis(mark.angle, mark.normal) * Quat::fromToRotation(Vec3::back, mark.normal);
    const Vec3 centre = mark.position + mark.normal * 0.005f;
    const float h = mark.size * 0.5f;
    // Clockwise seen from the side the normal points to, like every mesh.
    const float sx[4] = {-h, -h, h, h};
    const float sy[4] = {-h, h, h, -h};
    for (int k = 0; k < 4; ++k) out[k] = centre + onSurface * Vec3{sx[k], sy[k], 0.0f};
}

}  // namespace engine
