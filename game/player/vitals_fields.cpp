/*
 * Reads and writes component fields by name through the component's type table, carrying flags as
 * floats where any non-zero value is true. Both directions share one lookup, which finds nothing
 * when the component, its type, the field or its reader is missing; reads then return the caller's
 * fallback and writes return false.
 */
#include "game/player/vitals_fields.h"

#include "engine/core/component.h"
#include "engine/core/component_type.h"

namespace game::vitals {
namespace {

const engine::FieldInfo* numberField(const engine::Component* component, std::string_view field) {
    if (!component || !component->type()) return nullptr;
    const engine::FieldInfo* info = component->type()->field(field);
    // A field without readFloat counts as absent, so writeFloat refuses it too.
    return info && info->readFloat ? info : nullptr;
}

}  // namespace

float readFloat(const engine::Component* component, std::string_view field, float fallback) {
    const engine::FieldInfo* info = numberField(component, field);
    return info ? info->readFloat(*component) : fallback;
}

bool readFlag(const engine::Component* component, std::string_view field, bool fallback) {
    const engine::FieldInfo* info = numberField(component, field);
    return info ? info->readFloat(*component) != 0.0f : fallback;
}

bool writeFloat(engine::Component* component, std::string_view field, float value) {
    const engine::FieldInfo* info = numberField(component, field);
    // A readable field may still have no writer.
    if (!info || !info->writeFloat) return false;
    info->writeFloat(*component, value);
    return true;
}

bool writeFlag(engine::Component* component, std::string_view field, bool value) {
    return writeFloat(component, field, value ? 1.0f : 0.0f);
}

}  // namespace game::vitals
