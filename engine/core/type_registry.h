#pragma once
// Registers component types and their tables. Each type describes itself once, in a static
// `describe(TypeBuilder<T>&)` function.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/call_name.h"
#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/field_codec.h"

namespace engine {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        FieldInfo info;
        info.name = std::move(name);
        info.assign = [member](Component& c, const ContentValue& v, FieldContext& ctx) {
            return FieldCodec<F>::decode(v, static_cast<T&>(c).*member, ctx);
        };
        if constexpr (std::is_arithmetic_v<F>) {
            info.readFloat = [member](const Component& c) { return static_cast<float>(static_cast<const T&>(c).*member); };
            info.writeFloat = [member](Component& c, float v) {
                if constexpr (std::is_same_v<F, bool>)
                    static_cast<T&>(c).*member = v != 0.0f;
                else
                    static_cast<T&>(c).*member = static_cast<F>(v);
            };
        }
        type_.fields.push_back(std::move(info));
        return *this;
    }

    TypeBuilder& operation(std::string name, void (T::*method)()) {
        type_.operations.push_back({std::move(name), [method](Component& c, const Value&) { (static_cast<T&>(c).*method)(); }});
        return *this;
    }

    template <class A>
    TypeBuilder& operation(std::string name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        type_.operations.push_back({std::move(name), [method](Component& c, const Value& v) {
                                        (static_cast<T&>(c).*method)(ValueCast<Arg>::from(v));
                                    }});
        return *this;
    }

    // An operation that others call by a declared name: the table takes the name from the declaration.
    TypeBuilder& operation(const CallName& name, void (T::*method)()) {
        return operation(std::string(name.operation), method);
    }

    template <class A>
    TypeBuilder& operation(const CallName& name, void (T::*method)(A)) {
        return operation(std::string(name.operation), method);
    }

    // Takes on the fields and operations of a registered base type.
    template <class Base>
        requires std::is_base_of_v<Base, T>
    TypeBuilder& inherit();

    TypeBuilder& order(int executionOrder) {
        type_.order = executionOrder;
        return *this;
    }

private:
    ComponentType& type_;
};

// Identifies a C++ component type without run-time type information: one address per type.
using CppTypeKey = const void*;
template <class T>
inline constexpr char cppTypeTag = 0;
template <class T>
CppTypeKey cppTypeKey() {
    return &cppTypeTag<T>;
}

class TypeRegistry {
public:
    const ComponentType* find(std::string_view name) const;
    // Binds a name to one C++ type. The same binding again returns the existing entry; a name
    // already bound to another C++ type is refused (logged, null), so two tables never merge.
    ComponentType* add(std::string name, CppTypeKey cppType, std::function<std::unique_ptr<Component>()> create);
    std::vector<std::string> names() const;

private:
    struct Entry {
        CppTypeKey cppType;
        std::unique_ptr<ComponentType> type;
    };
    std::map<std::string, Entry, std::less<>> types_;
};

TypeRegistry& types();

template <class T>
struct TypeOf {
    static inline const ComponentType* type = nullptr;
};

template <class T>
const ComponentType* typeOf() {
    return TypeOf<T>::type;
}

// The table every refused registration gets: no fields, no operations, makes nothing.
const ComponentType& refusedType();

// Whether T (or a base between it and Component) declares the hook: if not, taking its address
// names Component's own empty one.
template <class T>
constexpr FrameHooks frameHooksOf() {
    using Hook = void (Component::*)();
    return {!std::is_same_v<decltype(&T::onFixedUpdate), Hook>, !std::is_same_v<decltype(&T::onUpdate), Hook>,
            !std::is_same_v<decltype(&T::onLateUpdate), Hook>};
}

// Registers T under `name` once. A name taken by another C++ type is refused with a logged error:
// T stays unregistered (its components have no table) and the refused table is returned.
template <class T>
    requires std::is_base_of_v<Component, T>
const ComponentType& registerType(std::string name) {
    if (TypeOf<T>::type) return *TypeOf<T>::type;
    ComponentType* type = types().add(std::move(name), cppTypeKey<T>(), [] { return std::make_unique<T>(); });
    if (!type) return refusedType();
    TypeOf<T>::type = type;
    type->hooks = frameHooksOf<T>();
    if constexpr (requires(TypeBuilder<T>& b) { T::describe(b); }) {
        TypeBuilder<T> builder(*type);
        T::describe(builder);
    }
    return *type;
}

template <class T>
template <class Base>
    requires std::is_base_of_v<Base, T>
TypeBuilder<T>& TypeBuilder<T>::inherit() {
    if (const ComponentType* base = typeOf<Base>()) {
        type_.fields.insert(type_.fields.end(), base->fields.begin(), base->fields.end());
        type_.operations.insert(type_.operations.end(), base->operations.begin(), base->operations.end());
    }
    return *this;
}

}  // namespace engine
