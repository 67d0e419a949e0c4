/*
 * Measures a clip's content, keeps its events in time order, and translates between property names
 * and the targets held in a binding. parsePropertyName and propertyName share one table, so a
 * transform name that parses is written back the same. Other names are split into a component type
 * and a field, without checking that either exists.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

constexpr std::pair<std::string_view, AnimatedProperty> kTransformProperties[] = {
    {"localPosition.x", AnimatedProperty::PositionX},   {"localPosition.y", AnimatedProperty::PositionY},
    {"localPosition.z", AnimatedProperty::PositionZ},   {"localEulerAngles.x", AnimatedProperty::EulerX},
    {"localEulerAngles.y", AnimatedProperty::EulerY},   {"localEulerAngles.z", AnimatedProperty::EulerZ},
    {"localScale.x", AnimatedProperty::ScaleX},         {"localScale.y", AnimatedProperty::ScaleY},
    {"localScale.z", AnimatedProperty::ScaleZ},
};

}  // namespace

float AnimationClip::contentLength() const {
    float end = 0.0f;
    for (const auto& b : bindings) end = std::max(end, b.curve.endTime());
    for (const auto& e : events) end = std::max(end, e.time);
    return end;
}

void AnimationClip::sortEvents() {
    // Stable, so events at the same time keep the order they were given in.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

bool parsePropertyName(std::string_view text, ClipBinding& binding) {
    for (const auto& [name, property] : kTransformProperties) {
        if (text == name) {
            binding.property = property;
            // Clears what an earlier parse into the same binding may have left.
            binding.typeName.clear();
            binding.fieldName.clear();
            return true;
        }
    }
    // Exactly one dot with text on both sides is accepted: "Light.range" gives Light and range,
    // while "Light", ".range", "Light." and "a.b.c" are refused.
    const auto dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) return false;
    if (text.find('.', dot + 1) != std::string_view::npos) return false;
    const std::string_view type = text.substr(0, dot);
    // The transform's own properties are only the ones above.
    if (type == "localPosition" || type == "localEulerAngles" || type == "localScale") return false;
    binding.property = AnimatedProperty::Field;
    binding.typeName = std::string(type);
    binding.fieldName = std::string(text.substr(dot + 1));
    return true;
}

std::string propertyName(const ClipBinding& binding) {
    if (binding.property == AnimatedProperty::Field) return binding.typeName + "." + binding.fieldName;
    for (const auto& [name, property] : kTransformProperties)
        if (property == binding.property) return std::string(name);
    return {};
}

}  // namespace engine
