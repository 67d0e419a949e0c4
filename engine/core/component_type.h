#pragma once
// The one table per component type: its name, how to make one, its fields and its operations.
// Content loading, messages, scheduled calls, interface bindings, tweens and animation events
// all go through it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

namespace engine {

class Component;
class FieldContext;
struct ContentValue;

struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const ContentValue&, FieldContext&)> assign;
    // Present for number and boolean fields, which animation curves and tweens can drive.
    std::function<float(const Component&)> readFloat;
    std::function<void(Component&, float)> writeFloat;
};

struct OperationInfo {
    std::string name;
    std::function<void(Component&, const Value&)> call;
};

// The per-frame hooks a type overrides. The frame calls only those, so the many components with
// no frame work (colliders, renderers, bodies) cost nothing in it; a type not registered from its
// C++ class keeps them all.
struct FrameHooks {
    bool fixedUpdate = true;
    bool update = true;
    bool lateUpdate = true;
};

struct ComponentType {
    std::string name;
    int order = 0;  // lower orders get their hooks first each frame
    FrameHooks hooks;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view fieldName) const;
    const OperationInfo* operation(std::string_view operationName) const;
};

}  // namespace engine
