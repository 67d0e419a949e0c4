/*
 * Runs the bindings of an interface event and decodes them from content. Decoding resolves the
 * target and checks the component and operation at once, so a mistake is reported at its place in
 * the content. Invoking looks everything up again, because objects and components may have gone
 * since, and then logs a warning or does nothing instead of failing.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

// Picks what the operation receives: the event's value when no argument is fixed, otherwise the
// fixed one. An object argument whose object is gone arrives as a null object.
Value argumentFor(const UiBinding& b, const Value& eventValue) {
    return std::visit(
        [&](const auto& a) -> Value {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>)
                return eventValue;
            else if constexpr (std::is_same_v<A, Ref<SceneObject>>)
                return a.get();
            else
                return a;
        },
        b.argument);
}

void run(const UiBinding& b, const Value& eventValue) {
    SceneObject* target = b.target.get();
    if (!target) return;  // its object is gone: nothing to tell
    const Value arg = argumentFor(b, eventValue);
    if (b.component.empty()) {
        target->sendMessage(b.operation, arg);
        return;
    }
    Component* c = target->getComponent(b.component);
    if (!c) {
        logWarning("Interface event: \"" + target->name() + "\" has no " + b.component);
        return;
    }
    if (!c->call(b.operation, arg))
        logWarning("Interface event: " + b.component + " has no operation " + b.operation);
}

// The check for bindings without a component: one component with the operation is enough, since
// the message goes to the object as a whole.
bool anyComponentHas(const SceneObject& object, std::string_view operation) {
    for (const auto& c : object.components())
        if (c->hasOperation(operation)) return true;
    return false;
}

}  // namespace

void UiEvent::invoke(const Value& value) const {
    const std::vector<UiBinding> bound = bindings;  // a handler may rebind this event
    for (const UiBinding& b : bound) run(b, value);
    // Copied only after the bindings have run, so a listener added by a binding still runs in this
    // call, while one added by a listener waits for the next.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners) l(value);
}

namespace {

// Reports a problem at one member of the binding.
bool failAt(FieldContext& ctx, const char* member, std::string message) {
    // The pushed member makes the error point at that part of the binding; the pop restores the
    // path for the caller.
    ctx.push(member);
    ctx.fail(std::move(message));
    ctx.pop();
    return false;
}

}  // namespace

bool FieldCodec<UiBinding>::decode(const ContentValue& v, UiBinding& out, FieldContext& ctx) {
    if (!v.isObject()) return ctx.expected("a binding {\"target\", \"operation\"}", v.kindName()), false;
    const ContentValue* target = v.find("target");
    const ContentValue* operation = v.find("operation");
    if (!target || !operation || !operation->isString())
        return ctx.fail("a binding needs \"target\" (an object path) and \"operation\" (a name)"), false;
    UiBinding b;
    ctx.push("/target");
    // `ok` tells a path that failed, already reported by then, from one that gave no object, which
    // is dealt with below.
    bool ok = true;
    SceneObject* object = decodeObjectPath(*target, ctx, ok);
    ctx.pop();
    if (!ok) return false;
    // The context may accept a path it cannot resolve. The binding then counts as decoded, but
    // `out` stays as the caller passed it.
    if (!object && target->isString() && ctx.acceptsUnresolved(target->string())) return true;
    if (!object) return failAt(ctx, "/target", "a binding's target must name an object");
    b.target = object;
    b.operation = operation->string();
    if (const ContentValue* comp = v.find("component")) {
        if (!comp->isString()) return failAt(ctx, "/component", "expected a component type name");
        b.component = comp->string();
        const Component* c = object->getComponent(b.component);
        if (!c) return failAt(ctx, "/component", "object \"" + object->name() + "\" has no " + b.component);
        if (!c->hasOperation(b.operation))
            return failAt(ctx, "/operation", b.component + " has no operation \"" + b.operation + "\"");
    } else if (!anyComponentHas(*object, b.operation)) {
        return failAt(ctx, "/operation",
                      "no component of \"" + object->name() + "\" has operation \"" + b.operation + "\"");
    }
    if (const ContentValue* a = v.find("argument")) {
        if (a->isBool()) {
            b.argument = a->boolean();
        } else if (a->isInteger()) {
            // Whole numbers are tried before other numbers, so 2 is stored as an int and 2.5 as a
            // float. The range is checked before the cast: 3000000000 is reported, not converted.
            if (!a->isInt32())
                return failAt(ctx, "/argument", "expected a whole number from -2147483648 to 2147483647");
            b.argument = static_cast<int>(a->number());
        } else if (a->isNumber()) {
            b.argument = static_cast<float>(a->number());
        } else if (a->isString()) {
            b.argument = a->string();
        } else if (const ContentValue* path = a->find("object")) {
            ctx.push("/argument/object");
            SceneObject* arg = decodeObjectPath(*path, ctx, ok);
            ctx.pop();
            if (!ok) return false;
            // A path that gives no object while `ok` stays true is stored as an empty reference,
            // not treated as an error.
            b.argument = Ref<SceneObject>(arg);
        } else {
            ctx.push("/argument");
            ctx.expected("a bool, number, string or {\"object\": path}", a->kindName());
            ctx.pop();
            return false;
        }
    }
    // Written only once everything has passed, so a failed decode leaves `out` untouched.
    out = std::move(b);
    return true;
}

}  // namespace engine
