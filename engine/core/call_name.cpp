/*
 * Resolves calls and field accesses, given as a receiver and a member name, against the type
 * tables of components. callOperation and callOn search on each use, while the handles search once
 * at construction and keep the table entry beside a reference to the component. Failed lookups
 * warn through reportOnce and leave the caller with false or a fallback. Separately, names
 * declared by subsystems gather in shared lists, which unresolvedDeclaredNames compares with the
 * type registry.
 */
#include "engine/core/call_name.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {

// Said once: a missing receiver is usually a whole subsystem that is absent, not a per-frame event.
void reportOnce(std::string_view receiver, std::string_view member, std::string_view what) {
    // Keyed by receiver and member, not by the message, so a second, different problem with the
    // same name stays silent. The strings are copied, so entries do not depend on the caller's
    // text.
    static std::set<std::pair<std::string, std::string>> reported;
    if (!reported.emplace(std::string(receiver), std::string(member)).second) return;
    logWarning("Call \"" + std::string(receiver) + "." + std::string(member) + "\" " + std::string(what));
}

void reportOnce(const CallName& name, std::string_view what) { reportOnce(name.receiver, name.operation, what); }

bool isOfType(const Component& component, std::string_view receiver) { return component.typeName() == receiver; }

std::string wrongType(const Component& component) {
    return "was resolved on a component of another type, \"" + std::string(component.typeName()) + "\"";
}

// One list for each name type. Being local to the function, it is constructed on first use, so
// names may be declared even during static initialisation.
template <class Name>
std::vector<Name>& declared() {
    static std::vector<Name> names;
    return names;
}

// Skips duplicates and keeps the order of declaration. The stored names are views, so their text
// must live as long as the list, as string literals do.
template <class Name>
void addOnce(std::span<const Name> names) {
    auto& all = declared<Name>();
    for (const Name& name : names)
        if (std::find(all.begin(), all.end(), name) == all.end()) all.push_back(name);
}

}  // namespace

// The receiver part of the name is used only for the warning: a component of another type that has
// the operation still takes the call. A null component gives false without a warning.
bool callOperation(Component* component, const CallName& name, const Value& argument) {
    if (!component) return false;
    if (component->call(name.operation, argument)) return true;
    reportOnce(name, "is not an operation of \"" + std::string(component->typeName()) + "\"");
    return false;
}

bool callOn(const SceneObject* object, const CallName& name, const Value& argument) {
    if (!object) return false;
    Component* receiver = object->getComponent(name.receiver);
    if (!receiver) {
        reportOnce(name, "found no receiver on \"" + object->name() + "\"");
        return false;
    }
    return callOperation(receiver, name, argument);
}

// Every early return leaves both members unset, which is the unresolved state. The type is
// compared first, so a field of the same name on another type is not picked up by accident.
FieldHandle::FieldHandle(Component* component, const FieldName& name) {
    if (!component) return;
    if (!isOfType(*component, name.receiver)) {
        reportOnce(name.receiver, name.field, wrongType(*component));
        return;
    }
    const FieldInfo* info = component->type() ? component->type()->field(name.field) : nullptr;
    // A field without a float reader counts as missing, since every read goes through it.
    if (!info || !info->readFloat) {
        reportOnce(name.receiver, name.field, "is not a number field of \"" + std::string(component->typeName()) + "\"");
        return;
    }
    component_ = component;
    info_ = info;
}

float FieldHandle::number(float fallback) const {
    const Component* c = component_.get();
    return c && info_ ? info_->readFloat(*c) : fallback;
}

// Flags share the float accessors: any value but 0 reads as true, and setFlag writes 1 or 0.
bool FieldHandle::flag(bool fallback) const {
    const Component* c = component_.get();
    return c && info_ ? info_->readFloat(*c) != 0.0f : fallback;
}

bool FieldHandle::set(float value) const {
    Component* c = component_.get();
    // A field may be readable yet have no writer; the write is then refused without a warning.
    if (!c || !info_ || !info_->writeFloat) return false;
    info_->writeFloat(*c, value);
    return true;
}

// Stricter than callOperation, as the component's type name must equal the receiver.
OperationHandle::OperationHandle(Component* component, const CallName& name) {
    if (!component) return;
    if (!isOfType(*component, name.receiver)) {
        reportOnce(name, wrongType(*component));
        return;
    }
    const OperationInfo* info = component->type() ? component->type()->operation(name.operation) : nullptr;
    if (!info) {
        reportOnce(name, "is not an operation of \"" + std::string(component->typeName()) + "\"");
        return;
    }
    component_ = component;
    info_ = info;
}

bool OperationHandle::call(const Value& argument) const {
    Component* c = component_.get();
    if (!c || !info_) return false;
    info_->call(*c, argument);
    return true;
}

void declareCalls(std::span<const CallName> names) { addOnce(names); }
void declareFields(std::span<const FieldName> names) { addOnce(names); }
// The span views the list itself, so a later declareCalls that grows it can leave the span
// dangling. Fetch it again instead of keeping it.
std::span<const CallName> declaredCalls() { return declared<CallName>(); }
std::span<const FieldName> declaredFields() { return declared<FieldName>(); }

// Gives at most one problem for each name, calls before fields. If a type is not registered, each
// name declared on it is listed separately.
std::vector<UnresolvedName> unresolvedDeclaredNames() {
    std::vector<UnresolvedName> out;
    const auto missing = [&out](std::string_view receiver, std::string_view member, std::string problem) {
        out.push_back({std::string(receiver), std::string(member), std::move(problem)});
    };
    for (const CallName& name : declaredCalls()) {
        const ComponentType* type = types().find(name.receiver);
        if (!type)
            missing(name.receiver, name.operation, "no component type of that name is registered");
        else if (!type->operation(name.operation))
            missing(name.receiver, name.operation, "the type has no such operation");
    }
    for (const FieldName& name : declaredFields()) {
        const ComponentType* type = types().find(name.receiver);
        // Stays null for an unregistered type, which the first branch below reports before the
        // field is looked at.
        const FieldInfo* field = type ? type->field(name.field) : nullptr;
        if (!type)
            missing(name.receiver, name.field, "no component type of that name is registered");
        else if (!field || !field->readFloat)
            missing(name.receiver, name.field, "the type has no such number field");
    }
    return out;
}

}  // namespace engine
