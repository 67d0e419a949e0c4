#pragma once
// A simulated body. Colliders on its object and on children without a body of their own move
// with it. Dynamic bodies write their pose to the object after each step; kinematic ones follow it.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodySlot;
struct WorldImpl;
}  // namespace physics_detail

class Rigidbody : public Component {
public:
    // Settings, read at every step: change them whenever.
    float mass = 1.0f;             // kilograms; at least 1e-4
    float drag = 0.0f;             // linear damping per second: v /= 1 + drag * dt each step
    float angularDrag = 0.05f;     // the same for spin
    bool useGravity = true;
    bool isKinematic = false;      // moved by its transform or movePosition, pushes others, never pushed
    bool freezeRotationX = false;  // world axes
    bool freezeRotationY = false;
    bool freezeRotationZ = false;
    float maxAngularVelocity = 7.0f;  // radians per second

    void setFreezeRotation(bool frozen) { freezeRotationX = freezeRotationY = freezeRotationZ = frozen; }

    // State. Velocities are in world space, spin in radians per second about world axes.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    float speed() const { return velocity().magnitude(); }
    // Velocity of the body's material at a world point, spin included.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    // The body's pose: its object's. Setting it teleports the body.
    Vec3 position() const;
    Quat rotation() const;
    void setPosition(Vec3 p);
    void setRotation(Quat r);

    // Centre of mass in the body's frame (its object's position and rotation, world units).
    // Computed from the solid colliders unless set.
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(Vec3 localTorque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPosition, ForceMode mode = ForceMode::Force);
    // A blast at `centre`: the push falls off linearly to nothing at `radius` (radius 0: no
    // fall-off), is measured to the nearest point of the body's colliders, and acts along the line
    // from a centre lowered by upwardsModifier, which lifts bodies and sets them spinning.
    void addExplosionForce(float force, Vec3 centre, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Kinematic bodies: where to be after the next step (dynamic bodies are teleported there).
    void movePosition(Vec3 target);
    void moveRotation(Quat target);

    // The pose to draw now: between the last two steps, by how far game time has moved past the
    // last step (the drawn pose runs one step behind the simulation, and never jumps at a step).
    Vec3 interpolatedPosition() const;
    Quat interpolatedRotation() const;

    bool inPhysicsWorld() const { return slot_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Rigidbody>& b);

private:
    friend struct physics_detail::WorldImpl;
    PhysicsWorld* physics_ = nullptr;
    physics_detail::BodySlot* slot_ = nullptr;
    // Held until the body joins a physics world.
    Vec3 pendingVelocity_;
    Vec3 pendingAngularVelocity_;
    Vec3 centerOfMassOverride_;
    bool hasCenterOfMassOverride_ = false;
};

}  // namespace engine
