/*
 * Names a material's fields for a StructBuilder, and blends a value from each of two colliders
 * into one under whichever combine mode ranks higher.
 */
#include "engine/physics/physics_material.h"

#include <algorithm>

#include "engine/core/field_codec.h"

namespace engine {

void PhysicsMaterial::describe(StructBuilder<PhysicsMaterial>& b) {
    b.field("dynamicFriction", &PhysicsMaterial::dynamicFriction)
        .field("staticFriction", &PhysicsMaterial::staticFriction)
        .field("bounciness", &PhysicsMaterial::bounciness)
        .field("frictionCombine", &PhysicsMaterial::frictionCombine)
        .field("bounceCombine", &PhysicsMaterial::bounceCombine);
}

float combineMaterialValues(float a, MaterialCombine modeA, float b, MaterialCombine modeB) {
    // std::max compares enumerators by declaration order, so Average against Multiply multiplies:
    // 0.6 and 0.5 give 0.3.
    switch (std::max(modeA, modeB)) {
        case MaterialCombine::Average: return (a + b) * 0.5f;
        case MaterialCombine::Minimum: return std::min(a, b);
        case MaterialCombine::Multiply: return a * b;
        case MaterialCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

}  // namespace engine
