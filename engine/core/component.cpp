/*
 * Holds the parts of Component that need the full object, world and type table, which its header
 * only forward declares. Scheduling and sequences are passed on to services of the world with this
 * component as the owner. The world is reached through the object, so these calls need a component
 * that is already attached.
 */
#include "engine/core/component.h"

#include "engine/core/component_type.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }

std::string_view Component::typeName() const { return type_ ? std::string_view(type_->name) : std::string_view("?"); }

void Component::setEnabled(bool enabled) {
    // Without a real change the world is not asked to refresh activation.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On a dead or unattached component only the flag changes.
    if (object_ && !isDead()) object_->world().refreshActivation(*object_);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !isDead() && object_ && object_->activeInHierarchy();
}

bool Component::hasOperation(std::string_view operation) const {
    return type_ && type_->operation(operation) != nullptr;
}

// False means the type has no such operation, or there is no type. Nothing is logged here;
// callOperation adds the warning.
bool Component::call(std::string_view operation, const Value& argument) {
    const OperationInfo* op = type_ ? type_->operation(operation) : nullptr;
    if (!op) return false;
    op->call(*this, argument);
    return true;
}

void Component::invoke(std::string_view operation, float delay) {
    world().invokes().schedule(*this, operation, delay);
}

void Component::invokeRepeating(std::string_view operation, float delay, float rate) {
    world().invokes().schedule(*this, operation, delay, rate);
}

void Component::cancelInvoke(std::string_view operation) { world().invokes().cancel(*this, operation); }
void Component::cancelInvoke() { world().invokes().cancelAll(*this); }
bool Component::isInvoking(std::string_view operation) const { return world().invokes().isScheduled(*this, operation); }
bool Component::isInvoking() const { return world().invokes().isScheduled(*this); }

SequenceId Component::startSequence(Sequence sequence, std::string_view name) {
    // The object's activity decides, not the enabled flag, so a disabled component on an active
    // object can still start a sequence. A refused start returns 0.
    if (isDead() || !object_->activeInHierarchy()) {
        logWarning("Sequence \"" + std::string(name) + "\" not started: \"" + object_->name() + "\" is inactive");
        return 0;
    }
    return world().sequences().start(this, std::move(sequence), name);
}

void Component::stopSequence(std::string_view name) { world().sequences().stop(this, name); }
void Component::stopSequence(SequenceId id) { world().sequences().stop(id); }
void Component::stopAllSequences() { world().sequences().stopAll(this); }

}  // namespace engine
