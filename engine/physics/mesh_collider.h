#pragma once
// A static triangle mesh, for level geometry. It never moves with a rigid body.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

struct TriangleMeshData {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
};

class MeshCollider : public Collider {
public:
    // Replaces the mesh. A broken list (not whole triangles, an index past the vertices) is
    // refused with a logged error and the old mesh is kept.
    bool setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    const TriangleMeshData& mesh() const { return mesh_; }

    ColliderShape shape(Vec3 lossyScale) const override;
    const TriangleMeshData* triangleMesh() const override { return &mesh_; }
    static void describe(TypeBuilder<MeshCollider>& b);

private:
    TriangleMeshData mesh_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
