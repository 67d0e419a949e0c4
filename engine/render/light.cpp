/*
 * Registers a light's fields and works out how strongly it reaches a point and what its shadow map
 * covers. Reach depends on the object's position and, for spots, its forward axis. The shadow box
 * takes only the rotation from the object and its place from the caller's focus.
 */
#include "engine/render/light.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace engine {

void Light::describe(TypeBuilder<Light>& type) {
    type.field("lightType", &Light::lightType)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows)
        .field("shadowDistance", &Light::shadowDistance);
}

Light* Light::firstActiveDirectional(const World& world) {
    for (Light* light : world.findComponents<Light>())
        if (light->lightType == LightType::Directional && light->isActiveAndEnabled()) return light;
    return nullptr;
}

float Light::reachAt(Vec3 point) const {
    if (lightType == LightType::Directional) return 1.0f;
    const Vec3 toPoint = point - transform().position();
    const float d = toPoint.magnitude();
    // Also keeps a zero range out of the division below.
    if (range <= 0.0f || d >= range) return 0.0f;
    // The same fall-off the shader uses: smooth to zero at the range.
    const float x = d / range;
    // Halfway to the range, x is 0.5 and the reach is 0.75 squared, about 0.56.
    float reach = clamp01(1.0f - x * x);
    reach *= reach;
    // At the light's own position there is no direction to test, so the cone is skipped.
    if (lightType == LightType::Spot && d > 1e-6f) {
        const float cosAngle = dot(toPoint / d, transform().forward());
        // A 30 degree spot is full within 12 degrees of its axis and fades to nothing at 15.
        const float outer = std::cos(spotAngle * 0.5f * kDegToRad);
        const float inner = std::cos(spotAngle * 0.4f * kDegToRad);
        reach *= clamp01((cosAngle - outer) / std::max(inner - outer, 1e-4f));
    }
    return reach;
}

Mat4 Light::shadowClipFromWorld(Vec3 focus, int mapSize) const {
    const Quat rotation = transform().rotation();
    const float extent = std::max(shadowDistance, 1.0f);
    const float half = extent * 0.5f;
    // Deep enough to catch casters well behind the box, towards the light.
    const float depth = extent * 2.0f;
    const Mat4 turn = Mat4::rotation(rotation).inverse();
    Vec3 centre = turn.multiplyPoint3x4(focus);
    // 40 metres over 2000 texels gives steps of 0.02; snapping happens in light space, where
    // texels line up with x and y.
    const float texel = extent / static_cast<float>(std::max(mapSize, 1));
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    // Light space: x right, y up, z along the light; the box starts `depth * 0.75` before the focus.
    const Mat4 view = Mat4::translation(Vec3{-centre.x, -centre.y, -(centre.z - depth * 0.75f)}) * turn;
    Mat4 ortho;
    ortho(0, 0) = 1.0f / half;
    ortho(1, 1) = 1.0f / half;
    // Maps the box's depth to -1..1: with a depth of 80 the focus lies at 60, which becomes 0.5.
    ortho(2, 2) = 2.0f / depth;
    ortho(2, 3) = -1.0f;
    return ortho * view;
}

}  // namespace engine
