/*
 * Keeps a mesh's bounds in step with its vertices, merges one mesh into another, and holds the
 * library that finds meshes by name.
 */
#include "engine/render/mesh.h"

#include <algorithm>

#include "engine/render/procedural_mesh.h"

namespace engine {

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3::zero;
        return;
    }
    boundsMin = boundsMax = positions.front();
    for (const Vec3& p : positions) {
        boundsMin = min(boundsMin, p);
        boundsMax = max(boundsMax, p);
    }
}

void Mesh::append(const Mesh& part, Vec3 offset, Vec3 scale) {
    // Taken before any vertex is added, to shift the part's indices: after 24 existing vertices,
    // its index 0 becomes 24.
    const auto base = static_cast<std::uint32_t>(positions.size());
    // Normals scale by the inverse so that they stay perpendicular to a stretched surface; no
    // component of scale may be zero.
    const Vec3 inverse{1.0f / scale.x, 1.0f / scale.y, 1.0f / scale.z};
    for (std::size_t i = 0; i < part.positions.size(); ++i) {
        positions.push_back(engine::scale(part.positions[i], scale) + offset);
        normals.push_back(engine::scale(part.normals[i], inverse).normalized());
    }
    for (std::uint32_t index : part.indices) indices.push_back(base + index);
    recalculateBounds();
}

MeshRef MeshLibrary::find(std::string_view name) const {
    for (const MeshRef& m : meshes_)
        if (m->name == name) return m;
    return nullptr;
}

void MeshLibrary::add(std::shared_ptr<Mesh> mesh) {
    mesh->recalculateBounds();
    for (MeshRef& m : meshes_)
        if (m->name == mesh->name) {
            // The new mesh takes the old one's place in the list; whoever still holds the old
            // MeshRef keeps the old mesh.
            m = std::move(mesh);
            return;
        }
    meshes_.push_back(std::move(mesh));
}

std::vector<std::string> MeshLibrary::names() const {
    std::vector<std::string> out;
    for (const MeshRef& m : meshes_) out.push_back(m->name);
    return out;
}

MeshLibrary& meshes() {
    static MeshLibrary library;
    // Static initialisation runs this once, so later calls just return the filled library.
    static const bool filled = (addProceduralMeshes(library), true);
    (void)filled;
    return library;
}

}  // namespace engine
