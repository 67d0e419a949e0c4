/*
 * Holds a triangle mesh and describes it as a collider shape. setMesh checks both lists before
 * taking them over and then raises the version, which shape() passes on so that a new mesh shows
 * as a changed description without comparing vertices.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

bool MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices) {
    const auto refuse = [this](const std::string& why) {
        logError("Mesh collider on \"" + object().name() + "\": " + why + "; the mesh is unchanged");
        return false;
    };
    // Seven indices are refused; six make two triangles.
    if (indices.size() % 3 != 0)
        return refuse(std::to_string(indices.size()) + " indices do not make whole triangles");
    for (std::uint32_t i : indices)
        if (i >= vertices.size())
            return refuse("index " + std::to_string(i) + " is past the " + std::to_string(vertices.size()) +
                          " vertices");
    mesh_.vertices = std::move(vertices);
    mesh_.indices = std::move(indices);
    ++version_;
    return true;
}

ColliderShape MeshCollider::shape(Vec3 lossyScale) const {
    ColliderShape s;
    // Vertices without triangles count as no shape at all.
    s.kind = mesh_.indices.empty() ? ColliderShape::Kind::None : ColliderShape::Kind::Mesh;
    s.meshScale = lossyScale;
    s.meshVersion = version_;
    return s;
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& b) { describeBase(b); }

}  // namespace engine
