#pragma once
// An animation clip: curves bound to properties of an object and its descendants, and events.
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/anim/wrap_mode.h"
#include "engine/core/value.h"

namespace engine {

// What a curve drives. Transform properties are local to the target's parent; Field drives a
// number field of a component through its type table.
enum class AnimatedProperty {
    PositionX, PositionY, PositionZ,
    EulerX, EulerY, EulerZ,
    ScaleX, ScaleY, ScaleZ,
    Field,
};

struct ClipBinding {
    std::string path;  // the target, from the animated object: "" is the object itself, "Arm/Hand" a descendant
    AnimatedProperty property = AnimatedProperty::PositionX;
    std::string typeName;   // for Field: the component type
    std::string fieldName;  // for Field: the number field
    AnimationCurve curve;
};

// A named operation called on the animated object when the play head crosses `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string operation;
    Value argument;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipBinding> bindings;
    std::vector<AnimationEvent> events;  // kept sorted by time

    // The latest key or event time, for clips built without an explicit length.
    float contentLength() const;
    void sortEvents();
};

// The property named in content: "localPosition.x", "localEulerAngles.y", "localScale.z";
// anything else of the form "TypeName.fieldName" is a component field.
bool parsePropertyName(std::string_view text, ClipBinding& binding);
std::string propertyName(const ClipBinding& binding);

}  // namespace engine
