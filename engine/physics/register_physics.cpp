/*
 * Binds each physics component class to a name string. The strings stand apart from the C++ names,
 * so a class can be renamed freely, but changing a string breaks content that refers to it.
 */
#include "engine/physics/register_physics.h"

#include "engine/physics/joints.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_colliders.h"

namespace engine {

void registerPhysicsTypes() {
    registerType<Rigidbody>("Rigidbody");
    registerType<BoxCollider>("BoxCollider");
    registerType<SphereCollider>("SphereCollider");
    registerType<CapsuleCollider>("CapsuleCollider");
    registerType<MeshCollider>("MeshCollider");
    registerType<FixedJoint>("FixedJoint");
    registerType<HingeJoint>("HingeJoint");
    registerType<ConeTwistJoint>("ConeTwistJoint");
    registerType<SpringJoint>("SpringJoint");
}

}  // namespace engine
