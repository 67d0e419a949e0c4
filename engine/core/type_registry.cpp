/*
 * Keeps one process-wide map from component names to their types, with a C++ type key beside each
 * entry to tell a repeated registration from a name clash.
 */
#include "engine/core/type_registry.h"

#include "engine/core/log.h"

namespace engine {

const ComponentType* TypeRegistry::find(std::string_view name) const {
    const auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.type.get();
}

ComponentType* TypeRegistry::add(std::string name, CppTypeKey cppType, std::function<std::unique_ptr<Component>()> create) {
    if (const auto it = types_.find(name); it != types_.end()) {
        if (it->second.cppType == cppType) return it->second.type.get();
        logError("Component type \"" + name + "\" is already registered for another class; the second registration is refused");
        return nullptr;
    }
    auto type = std::make_unique<ComponentType>();
    // Copied, not moved: the emplace below still needs the string for the map key.
    type->name = name;
    type->create = std::move(create);
    return types_.emplace(std::move(name), Entry{cppType, std::move(type)}).first->second.type.get();
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

const ComponentType& refusedType() {
    static const ComponentType refused;
    return refused;
}

// Built on the first call, so a registration made during static initialisation finds the map ready
// whatever order the source files initialise in.
TypeRegistry& types() {
    static TypeRegistry registry;
    return registry;
}

}  // namespace engine
