#pragma once
// Position, rotation and scale of a scene object, local to its parent.
#include <span>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

class SceneObject;

// Where a transform stands in the world, all in one walk up its parents.
struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }
    Transform* parent() const;

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    void setLocalRotation(const Quat& r) { localRotation_ = r; }
    void setLocalScale(const Vec3& s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = Quat::euler(degrees); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    // The same three values as position(), rotation() and lossyScale(), to the bit, for a third of the work.
    WorldPose worldPose() const;
    // This transform and its parents up to the root, this one first, written to `out`: how many,
    // or 0 when they do not fit. A caller that keeps the chain while SceneObject::hierarchyVersion()
    // stays the same can have worldPoseAlong it without walking the parents, whose loads then
    // overlap instead of waiting on one another.
    int ancestry(std::span<const Transform*> out) const;
    // worldPose() of chain.front(), given its ancestry.
    static WorldPose worldPoseAlong(std::span<const Transform* const> chain);
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& degrees) { setRotation(Quat::euler(degrees)); }
    void setPositionAndRotation(const Vec3& world, const Quat& rotation);

    Vec3 forward() const { return rotation() * Vec3::forward; }
    Vec3 right() const { return rotation() * Vec3::right; }
    Vec3 up() const { return rotation() * Vec3::up; }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return rotation().inverse() * world; }

    void translate(const Vec3& delta, bool inWorldSpace = false);
    // Rotates by Euler angles, about the object's own axes unless inWorldSpace.
    void rotate(const Vec3& eulerDegrees, bool inWorldSpace = false);
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3::up);

private:
    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_ = Quat::identity;
    Vec3 localScale_ = Vec3::one;
};

}  // namespace engine
