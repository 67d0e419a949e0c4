#pragma once
// The rag-doll switch for a character built of body parts, each with its own rigid body joined
// by joints. Kinematic parts follow their objects, so animation drives them; dynamic parts
// write their poses back, so the simulation drives the bones.
namespace engine {

class SceneObject;

// Sets every rigid body under root (root included, inactive parts too) to follow the animation
// (kinematic) or to fall freely, and wakes the dynamic ones.
void setRagdollKinematic(SceneObject& root, bool kinematic);

}  // namespace engine
