#pragma once
// Registers the physics component types under their content names.
namespace engine {
void registerPhysicsTypes();
}
