#pragma once
// Draws a mesh with a material at its object's transform.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/enum_names.h"
#include "engine/math/mat4.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Camera;

// ShadowsOnly renderers cast shadows but are not seen.
enum class ShadowMode : std::uint8_t { On, Off, ShadowsOnly };

template <>
struct EnumNames<ShadowMode> {
    static constexpr std::pair<std::string_view, ShadowMode> values[] = {
        {"On", ShadowMode::On}, {"Off", ShadowMode::Off}, {"ShadowsOnly", ShadowMode::ShadowsOnly}};
};

class MeshRenderer : public Component {
public:
    MeshRef mesh;
    // Each renderer owns its material: changing it changes this renderer only.
    Material material;
    // Alternatives game code may switch to with useMaterial(index).
    std::vector<Material> materials;
    ShadowMode shadowMode = ShadowMode::On;

    static void describe(TypeBuilder<MeshRenderer>& type);

    // Copies materials[index] in; out-of-range indices are logged and change nothing.
    void useMaterial(int index);
    Mat4 localToWorld() const;
    // The world-space box around the mesh; a point at the object when there is no mesh.
    void worldBounds(Vec3& lo, Vec3& hi) const;
    // Whether the camera would draw it: enabled, visible, on a drawn layer and inside the view.
    bool isVisibleFrom(const Camera& camera) const;
    // The same, with the camera's view matrix already worked out (once per camera, not per renderer).
    bool isVisibleFrom(const Camera& camera, const Mat4& view) const;
    bool drawsColour() const { return shadowMode != ShadowMode::ShadowsOnly; }
};

}  // namespace engine
