#pragma once
// A name an operation is called by from code that cannot name the receiver's C++ type (a call
// upwards, into content, or into a type not built yet). It is declared once, beside the receiver,
// and both the receiver's type table and every caller use that one declaration, so they cannot drift.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/value.h"

namespace engine {

class Component;
class SceneObject;

struct CallName {
    std::string_view receiver;   // the component type that provides the operation
    std::string_view operation;
    bool operator==(const CallName&) const = default;
};

// A number or flag field read or written from code that cannot name the owner's C++ type.
struct FieldName {
    std::string_view receiver;
    std::string_view field;
    bool operator==(const FieldName&) const = default;
};

struct FieldInfo;
struct OperationInfo;

// A field resolved once, when the caller starts, so a frame never searches a table by string.
// An unresolved handle reads the fallback and takes no write.
class FieldHandle {
public:
    FieldHandle() = default;
    // A component of another type, or one whose type lacks the field, is logged once per name.
    FieldHandle(Component* component, const FieldName& name);
    float number(float fallback = 0.0f) const;
    bool flag(bool fallback = false) const;
    bool set(float value) const;
    bool setFlag(bool value) const { return set(value ? 1.0f : 0.0f); }
    explicit operator bool() const { return info_ && component_; }

private:
    Ref<Component> component_;
    const FieldInfo* info_ = nullptr;
};

// An operation resolved once, when the caller starts.
class OperationHandle {
public:
    OperationHandle() = default;
    OperationHandle(Component* component, const CallName& name);
    bool call(const Value& argument = {}) const;
    explicit operator bool() const { return info_ && component_; }

private:
    Ref<Component> component_;
    const OperationInfo* info_ = nullptr;
};

// Calls `name` on `component`. A call that finds no such operation is logged once per name.
bool callOperation(Component* component, const CallName& name, const Value& argument = {});

// Calls `name` on the receiver-type component of `object`, if it has one. A missing receiver is
// logged once per name, since the caller may be running ahead of the receiver's subsystem.
bool callOn(const SceneObject* object, const CallName& name, const Value& argument = {});

// Each subsystem declares the names it calls out by, so `zedline check-content` can list the ones
// that nothing provides.
void declareCalls(std::span<const CallName> names);
void declareFields(std::span<const FieldName> names);
std::span<const CallName> declaredCalls();
std::span<const FieldName> declaredFields();

// A declared name that no registered type provides.
struct UnresolvedName {
    std::string receiver;
    std::string member;
    std::string problem;  // what is missing, in words
    bool operator==(const UnresolvedName&) const = default;
};

// Every declared call and field, checked against the type registry, in the order declared.
std::vector<UnresolvedName> unresolvedDeclaredNames();

}  // namespace engine
