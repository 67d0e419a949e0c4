/*
 * Looks up a type's fields and operations by exact name with a linear scan; the first match wins
 * and a miss gives null.
 */
#include "engine/core/component_type.h"

namespace engine {

const FieldInfo* ComponentType::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::operation(std::string_view operationName) const {
    for (const auto& op : operations)
        if (op.name == operationName) return &op;
    return nullptr;
}

}  // namespace engine
