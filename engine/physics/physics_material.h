#pragma once
// Surface response of a collider. Each collider holds its own copy, so changing one collider's
// friction never leaks into another's.
#include "engine/core/enum_names.h"

namespace engine {

// When two colliders disagree, the mode with the higher rank wins: Average < Minimum < Multiply < Maximum.
enum class MaterialCombine { Average, Minimum, Multiply, Maximum };

template <>
struct EnumNames<MaterialCombine> {
    static constexpr std::pair<std::string_view, MaterialCombine> values[] = {
        {"Average", MaterialCombine::Average},
        {"Minimum", MaterialCombine::Minimum},
        {"Multiply", MaterialCombine::Multiply},
        {"Maximum", MaterialCombine::Maximum},
    };
};

template <class S>
class StructBuilder;

// In content: "material": {"dynamicFriction": 0.2, "frictionCombine": "Minimum", ...}.
struct PhysicsMaterial {
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    float bounciness = 0.0f;
    MaterialCombine frictionCombine = MaterialCombine::Average;
    MaterialCombine bounceCombine = MaterialCombine::Average;

    static void describe(StructBuilder<PhysicsMaterial>& b);
};

float combineMaterialValues(float a, MaterialCombine modeA, float b, MaterialCombine modeB);

}  // namespace engine
