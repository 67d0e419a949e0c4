#pragma once
// Triangle meshes and the named mesh assets content refers to ("box", "sphere", ...).
// Triangles wind clockwise seen from outside: cross(b - a, c - a) points along the outer normal.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/math/vec.h"

namespace engine {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;  // one per position, unit length
    std::vector<std::uint32_t> indices;
    Vec3 boundsMin{};
    Vec3 boundsMax{};

    void recalculateBounds();
    std::size_t triangleCount() const { return indices.size() / 3; }
    // Appends another mesh moved by `offset` and scaled by `scale` (normals follow the scale).
    void append(const Mesh& part, Vec3 offset, Vec3 scale = Vec3::one);
};

using MeshRef = std::shared_ptr<const Mesh>;

// The named meshes. The procedural ones are there from the first call.
class MeshLibrary {
public:
    MeshRef find(std::string_view name) const;
    // Adds or replaces a mesh under its name.
    void add(std::shared_ptr<Mesh> mesh);
    std::vector<std::string> names() const;

private:
    std::vector<MeshRef> meshes_;
};

MeshLibrary& meshes();

// Mesh fields in content: a mesh's name, or null for none.
template <>
struct FieldCodec<MeshRef> {
    static bool decode(const ContentValue& v, MeshRef& out, FieldContext& ctx) {
        if (v.isNull()) return out.reset(), true;
        if (!v.isString()) return ctx.expected("the name of a mesh", v.kindName()), false;
        MeshRef mesh = meshes().find(v.string());
        if (!mesh) return ctx.fail("missing mesh \"" + v.string() + "\""), false;
        out = std::move(mesh);
        return true;
    }
};

}  // namespace engine
