#pragma once
// A name an operation is called by from code that cannot name the receiver's C++ type (a call
// upwards, into content, or into a type not built yet). It is declared once, beside the receiver,
// and both the receiver's type table and every caller use that one declaration, so they cannot drift.
#include <span>
#include <string_view>

#include "engine/core/value.h"

namespace engine {

class Component;
class SceneObject;

struct CallName {
    std::string_view receiver;   // the component type that provides the operation
    std::string_view operation;
};

// Calls `name` on `component`. A call that finds no such operation is logged once per name.
bool callOperation(Component* component, const CallName& name, const Value& argument = {});

// Calls `name` on the receiver-type component of `object`, if it has one. A missing receiver is
// logged once per name, since the caller may be running ahead of the receiver's subsystem.
bool callOn(const SceneObject* object, const CallName& name, const Value& argument = {});

// Each subsystem declares the names it calls out by, so `zedline check-content` can list the ones
// that nothing provides.
void declareCalls(std::span<const CallName> names);
std::span<const CallName> declaredCalls();

}  // namespace engine
