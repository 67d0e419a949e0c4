#pragma once
// Interface events bound to named operations. Content lists the bindings on the widget:
//   "onClick": [{"target": "/GP_Manager", "component": "MM_manager", "operation": "SelectGun", "argument": 2}]
// "component" is optional (without it the target's components receive it as a message);
// "argument" is optional: a fixed bool, number, string or {"object": path}. Without a fixed
// argument the operation receives the event's own value (the toggle's state, the slider's value ...).
// Code can add listeners too. Bindings and listeners run in order.
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/handle.h"
#include "engine/core/value.h"

namespace engine {

struct UiBinding {
    Ref<SceneObject> target;
    std::string component;  // a component type name; empty: a message to the object
    std::string operation;
    // monostate: pass the event's value. An object argument is held weakly.
    std::variant<std::monostate, bool, int, float, std::string, Ref<SceneObject>> argument;
};

class UiEvent {
public:
    using Listener = std::function<void(const Value&)>;

    std::vector<UiBinding> bindings;

    void addListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Runs every binding then every listener. Safe against listeners that change the event.
    void invoke(const Value& value = {}) const;

private:
    std::vector<Listener> listeners_;
};

template <>
struct FieldCodec<UiBinding> {
    static bool decode(const ContentValue& v, UiBinding& out, FieldContext& ctx);
};

template <>
struct FieldCodec<UiEvent> {
    static bool decode(const ContentValue& v, UiEvent& out, FieldContext& ctx) {
        return FieldCodec<std::vector<UiBinding>>::decode(v, out.bindings, ctx);
    }
};

}  // namespace engine
