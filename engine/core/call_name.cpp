#include "engine/core/call_name.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {
namespace {

// Said once: a missing receiver is usually a whole subsystem that is absent, not a per-frame event.
void reportOnce(const CallName& name, std::string_view what) {
    static std::set<std::pair<std::string, std::string>> reported;
    if (!reported.emplace(std::string(name.receiver), std::string(name.operation)).second) return;
    logWarning("Call \"" + std::string(name.receiver) + "." + std::string(name.operation) + "\" " + std::string(what));
}

std::vector<CallName>& declared() {
    static std::vector<CallName> names;
    return names;
}

}  // namespace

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

void declareCalls(std::span<const CallName> names) {
    for (const CallName& name : names) {
        bool known = false;
        for (const CallName& d : declared()) known = known || (d.receiver == name.receiver && d.operation == name.operation);
        if (!known) declared().push_back(name);
    }
}

std::span<const CallName> declaredCalls() { return declared(); }

}  // namespace engine
