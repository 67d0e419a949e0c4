/*
 * Places a mesh in the world, finds its bounding box and decides whether a camera can see it. The
 * view test builds on worldBounds, which builds on localToWorld; both are worked out afresh on
 * each call, so a moved object needs no update step.
 */
#include "engine/render/mesh_renderer.h"

#include <cmath>

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"

namespace engine {

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type) {
    type.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("materials", &MeshRenderer::materials)
        .field("shadowMode", &MeshRenderer::shadowMode)
        .operation("useMaterial", &MeshRenderer::useMaterial);
}

void MeshRenderer::useMaterial(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= materials.size()) {
        logWarning("MeshRenderer on \"" + object().name() + "\": no material " + std::to_string(index) + " of " +
                   std::to_string(materials.size()));
        return;
    }
    // This is a copy, so later changes to material leave the entry in materials as it was.
    material = materials[static_cast<std::size_t>(index)];
}

Mat4 MeshRenderer::localToWorld() const {
    const Transform& t = transform();
    return Mat4::trs(t.position(), t.rotation(), t.lossyScale());
}

void MeshRenderer::worldBounds(Vec3& lo, Vec3& hi) const {
    const Mat4 m = localToWorld();
    if (!mesh) {
        lo = hi = m.multiplyPoint3x4(Vec3::zero);
        return;
    }
    // Bits 0, 1 and 2 of corner choose max or min on x, y and z: corner 5 takes max x, min y, max
    // z. All eight are needed because rotation can make any of them the extreme.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local{(corner & 1) ? mesh->boundsMax.x : mesh->boundsMin.x,
                         (corner & 2) ? mesh->boundsMax.y : mesh->boundsMin.y,
                         (corner & 4) ? mesh->boundsMax.z : mesh->boundsMin.z};
        const Vec3 p = m.multiplyPoint3x4(local);
        // The first corner sets both limits, so the caller need not initialise them.
        lo = corner == 0 ? p : min(lo, p);
        hi = corner == 0 ? p : max(hi, p);
    }
}

bool MeshRenderer::isVisibleFrom(const Camera& camera) const { return isVisibleFrom(camera, camera.viewMatrix()); }

bool MeshRenderer::isVisibleFrom(const Camera& camera, const Mat4& view) const {
    if (!isActiveAndEnabled() || !mesh || !drawsColour() || !camera.drawsLayer(object().layer())) return false;
    // Sphere around the box against the view pyramid, in the camera's frame.
    Vec3 lo, hi;
    worldBounds(lo, hi);
    const Vec3 centre = view.multiplyPoint3x4((lo + hi) * 0.5f);
    // Half the box's diagonal, 0.87 for a 1 x 1 x 1 box. The sphere encloses the whole box, so a
    // renderer slightly out of view may still pass.
    const float radius = (hi - lo).magnitude() * 0.5f;
    if (centre.z + radius < camera.nearClip || centre.z - radius > camera.farClip) return false;
    const float tanY = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
    const float tanX = tanY * camera.aspect();
    // Distance from each side plane through the eye, with unit plane normals.
    const auto outside = [&](float coord, float t) {
        // abs folds two opposite sides into one test. With t = 1, z = 10 and x = 12 the distance
        // is 2 / 1.41 = 1.41, so a sphere of radius 0.87 is outside.
        return (std::abs(coord) - t * centre.z) / std::sqrt(1.0f + t * t) > radius;
    };
    return !outside(centre.x, tanX) && !outside(centre.y, tanY);
}

}  // namespace engine
