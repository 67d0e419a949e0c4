/*
 * Resolves a field name through the component's type table on each call and moves the value as a
 * float. Reads and writes share one lookup, so a null, dead or untyped component is treated like
 * one without the field.
 */
#include "engine/core/field_access.h"

#include "engine/core/component.h"
#include "engine/core/component_type.h"

namespace engine::fields {
namespace {

const FieldInfo* numberField(const Component* component, std::string_view field) {
    if (!component || component->isDead() || !component->type()) return nullptr;
    const FieldInfo* info = component->type()->field(field);
    // Writes pass this readFloat test too, so a field must be readable as a float before it can be
    // set.
    return info && info->readFloat ? info : nullptr;
}

}  // namespace

float number(const Component* component, std::string_view field, float fallback) {
    const FieldInfo* info = numberField(component, field);
    return info ? info->readFloat(*component) : fallback;
}

bool flag(const Component* component, std::string_view field, bool fallback) {
    const FieldInfo* info = numberField(component, field);
    return info ? info->readFloat(*component) != 0.0f : fallback;
}

bool set(Component* component, std::string_view field, float value) {
    const FieldInfo* info = numberField(component, field);
    if (!info || !info->writeFloat) return false;
    info->writeFloat(*component, value);
    return true;
}

bool setFlag(Component* component, std::string_view field, bool value) { return set(component, field, value ? 1.0f : 0.0f); }

}  // namespace engine::fields
