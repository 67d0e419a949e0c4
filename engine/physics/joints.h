#pragma once
// Joints between a rigid body on this object and a connected body (or the world when none).
// A joint waits until both bodies are in the physics world, and is rebuilt if either leaves
// and comes back.
#include <limits>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct JointSlot;
struct WorldImpl;
}  // namespace physics_detail

class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;  // none: held to the world
    Vec3 anchor;                   // in this body's frame
    Vec3 axis{1.0f, 0.0f, 0.0f};   // hinge and twist axis, in this body's frame
    // When set, the connected anchor is wherever this anchor is when the joint forms.
    bool autoConfigureConnectedAnchor = true;
    Vec3 connectedAnchor;  // in the connected body's frame, or world space without one
    float breakForce = std::numeric_limits<float>::infinity();
    bool enableCollision = false;  // whether the two bodies still collide with each other

    bool isBroken() const { return broken_; }
    bool isFormed() const { return slot_ != nullptr && formed_; }

    void onEnable() override;
    void onDisable() override;

    template <class T>
    static void describeBase(TypeBuilder<T>& b) {
        b.template field<Ref<Rigidbody>>("connectedBody", &T::connectedBody)
            .template field<Vec3>("anchor", &T::anchor)
            .template field<Vec3>("axis", &T::axis)
            .template field<bool>("autoConfigureConnectedAnchor", &T::autoConfigureConnectedAnchor)
            .template field<Vec3>("connectedAnchor", &T::connectedAnchor)
            .template field<float>("breakForce", &T::breakForce)
            .template field<bool>("enableCollision", &T::enableCollision);
    }

private:
    friend struct physics_detail::WorldImpl;
    PhysicsWorld* physics_ = nullptr;
    physics_detail::JointSlot* slot_ = nullptr;
    bool broken_ = false;
    bool formed_ = false;
};

// Holds the two bodies in their relative pose.
class FixedJoint : public Joint {
public:
    static void describe(TypeBuilder<FixedJoint>& b) { describeBase(b); }
};

// Turns about `axis` only, optionally within [minAngle, maxAngle] degrees.
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    float minAngle = -90.0f;
    float maxAngle = 90.0f;
    static void describe(TypeBuilder<HingeJoint>& b);
};

// A shoulder or hip: swings within a cone around `axis` and twists about it, limits in degrees.
class ConeTwistJoint : public Joint {
public:
    float swingLimit1 = 45.0f;
    float swingLimit2 = 45.0f;
    float twistLimit = 20.0f;
    static void describe(TypeBuilder<ConeTwistJoint>& b);
};

// Pulls the anchors together once they are further apart than maxDistance (or pushes them
// apart below minDistance), like a spring with a damper.
class SpringJoint : public Joint {
public:
    float spring = 10.0f;
    float damper = 0.2f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    static void describe(TypeBuilder<SpringJoint>& b);
};

}  // namespace engine
