/*
 * Stores each pose relative to the parent and works out world values on demand by walking the
 * owners' parent links. Nothing is cached here, so a moved parent shows in its children at once.
 * Setters take the opposite way, turning a world value into the parent's space before storing it.
 * worldPose collects the chain once through ancestry and folds it in worldPoseAlong, instead of
 * walking up separately for each part.
 */
#include "engine/core/transform.h"

#include <array>

#include "engine/core/scene_object.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    Vec3 p = local;
    for (const Transform* t = this; t; t = t->parent())
        p = t->localRotation_ * scale(p, t->localScale_) + t->localPosition_;
    return p;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    const Transform* p = parent();
    // The outermost parent is undone first, then each level in reverse order: position, rotation,
    // scale.
    const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    const Vec3 unrotated = localRotation_.inverse() * (inParent - localPosition_);
    // An axis scaled to zero cannot be inverted; it gives 0 rather than infinity or NaN.
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y), safeDiv(unrotated.z, localScale_.z)};
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

int Transform::ancestry(std::span<const Transform*> out) const {
    std::size_t depth = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        // Reached only when another ancestor is left over, so a chain that exactly fills the span
        // still succeeds. On 0 the span holds a partial chain.
        if (depth == out.size()) return 0;
        out[depth++] = t;
    }
    return static_cast<int>(depth);
}

// The chain must not be empty and must run from the object to its root, as ancestry fills it.
WorldPose Transform::worldPoseAlong(std::span<const Transform* const> chain) {
    // Rotation and scale fold from the root down, position from here up, as the single calls do.
    const Transform& self = *chain.front();
    const Transform& root = *chain.back();
    const std::size_t depth = chain.size();
    WorldPose pose{self.localPosition_, root.localRotation_, root.localScale_};
    // Starts at depth - 2, since the root is already in the pose. Quaternion products depend on
    // order, so the parent stays on the left.
    for (std::size_t i = depth - 1; i-- > 0;) {
        const Transform& t = *chain[i];
        pose.rotation = pose.rotation * t.localRotation_;
        pose.scale = scale(pose.scale, t.localScale_);
    }
    // Starts at 1 because an object's local position is already in its parent's space.
    for (std::size_t i = 1; i < depth; ++i) {
        const Transform& t = *chain[i];
        pose.position = t.localRotation_ * engine::scale(pose.position, t.localScale_) + t.localPosition_;
    }
    return pose;
}

WorldPose Transform::worldPose() const {
    constexpr int kDeepest = 16;
    std::array<const Transform*, kDeepest> chain{};
    const int depth = ancestry(chain);
    // A chain of more than 16 transforms does not fit and takes the separate walks.
    if (depth == 0) return {position(), rotation(), lossyScale()};
    return worldPoseAlong(std::span(chain.data(), static_cast<std::size_t>(depth)));
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // A product per axis that leaves rotation out: 2 above 3 gives 6.
    return p ? scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

void Transform::setRotation(const Quat& world) {
    const Transform* p = parent();
    localRotation_ = p ? p->rotation().inverse() * world : world;
}

void Transform::setPositionAndRotation(const Vec3& world, const Quat& worldRotation) {
    // Both conversions depend only on the parent, so neither disturbs the other.
    setPosition(world);
    setRotation(worldRotation);
}

void Transform::translate(const Vec3& delta, bool inWorldSpace) {
    // A local delta is turned by the world rotation but not scaled.
    setPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::rotate(const Vec3& eulerDegrees, bool inWorldSpace) {
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    const Quat by = Quat::euler(eulerDegrees);
    if (inWorldSpace)
        setRotation(by * rotation());
    else
        localRotation_ = localRotation_ * by;
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 direction = worldTarget - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (direction.sqrMagnitude() < 1e-12f) return;
    setRotation(Quat::lookRotation(direction, worldUp));
}

}  // namespace engine
