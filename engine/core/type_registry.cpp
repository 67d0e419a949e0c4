#include "engine/core/type_registry.h"

namespace engine {

const ComponentType* TypeRegistry::find(std::string_view name) const {
    const auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

ComponentType& TypeRegistry::add(std::string name, std::function<std::unique_ptr<Component>()> create) {
    auto it = types_.find(name);
    if (it != types_.end()) return *it->second;
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->create = std::move(create);
    return *types_.emplace(std::move(name), std::move(type)).first->second;
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

TypeRegistry& types() {
    static TypeRegistry registry;
    return registry;
}

}  // namespace engine
