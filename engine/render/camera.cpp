/*
 * Maps between world space, screen pixels and GL clip space from a camera's lens settings and
 * transform. The view matrix is the base of both ways forward, the point projection and the clip
 * matrix; the screen ray undoes the projection with the same half-angle tangent and aspect. Screen
 * size is read from the world on each call, so a resize needs no refresh here.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace engine {

void Camera::describe(TypeBuilder<Camera>& type) {
    type.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("cullingMask", &Camera::cullingMask)
        .field("depth", &Camera::depth)
        .field("clear", &Camera::clear)
        .field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::main(const World& world) {
    const auto cameras = world.findComponents<Camera>();
    Camera* named = nullptr;
    Camera* lowest = nullptr;
    for (Camera* c : cameras) {
        if (!c->isActiveAndEnabled()) continue;
        // A tagged camera ends the search at once; name and depth matches are only remembered,
        // since a tagged one may still follow.
        if (c->object().compareTag("MainCamera")) return c;
        if (!named && c->object().name() == "Main Camera") named = c;
        if (!lowest || c->depth < lowest->depth) lowest = c;
    }
    return named ? named : lowest;
}

float Camera::aspect() const {
    const Screen& s = world().screen();
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // With the scale fixed at one, a scaled camera object does not stretch what it sees.
    return Mat4::trs(t.position(), t.rotation(), Vec3::one).inverse();
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec3 local = viewMatrix().multiplyPoint3x4(world);
    const Screen& s = this->world().screen();
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    // A point on the camera plane has no screen position; keep it finite.
    const float z = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
    // With a 90 degree field of view on a 200 x 100 screen, the local point (5, 0, 5) gets ndcX =
    // 5 / (5 * 1 * 2) = 0.5 and lands on pixel (150, 50).
    const float ndcX = local.x / (z * tanHalf * aspect());
    const float ndcY = local.y / (z * tanHalf);
    return {(ndcX + 1.0f) * 0.5f * static_cast<float>(s.width), (1.0f - ndcY) * 0.5f * static_cast<float>(s.height),
            local.z};
}

CameraRay Camera::screenPointToRay(Vec2 screen) const {
    const Screen& s = world().screen();
    const float ndcX = s.width > 0 ? 2.0f * screen.x / static_cast<float>(s.width) - 1.0f : 0.0f;
    const float ndcY = s.height > 0 ? 1.0f - 2.0f * screen.y / static_cast<float>(s.height) : 0.0f;
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    const Vec3 local{ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.0f};
    const Transform& t = transform();
    const Quat rotation = t.rotation();
    // local has z = 1, so multiplying it by nearClip lands exactly on the near plane; a normalized
    // vector would fall short of it away from the centre.
    return {t.position() + rotation * (local * nearClip), (rotation * local).normalized()};
}

Mat4 Camera::clipFromWorld() const {
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    const float n = nearClip;
    const float f = farClip > nearClip ? farClip : nearClip + 0.01f;
    // GL perspective after flipping z: the engine's +Z forward becomes GL's -Z forward.
    Mat4 p;
    p(0, 0) = 1.0f / (tanHalf * aspect());
    p(1, 1) = 1.0f / tanHalf;
    p(2, 2) = (f + n) / (f - n);
    p(2, 3) = -2.0f * f * n / (f - n);
    // w takes the view depth z, so z = n comes out at depth -n / n = -1 and z = f at 1.
    p(3, 2) = 1.0f;
    p(3, 3) = 0.0f;
    return p * viewMatrix();
}

}  // namespace engine
