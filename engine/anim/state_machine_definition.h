#pragma once
// The shape of a state machine, shared by every object that runs it: parameters, and per layer
// the states, the default state and the transitions.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/enum_names.h"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };

template <>
struct EnumNames<ParameterType> {
    static constexpr std::pair<std::string_view, ParameterType> values[] = {
        {"float", ParameterType::Float},
        {"int", ParameterType::Int},
        {"bool", ParameterType::Bool},
        {"trigger", ParameterType::Trigger},
    };
};

struct ParameterDefinition {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

// Greater and Less compare floats and ints; Equals and NotEquals compare ints;
// IsTrue and IsFalse test bools, and IsTrue a trigger (which the transition then consumes).
enum class ConditionMode { Greater, Less, Equals, NotEquals, IsTrue, IsFalse };

template <>
struct EnumNames<ConditionMode> {
    static constexpr std::pair<std::string_view, ConditionMode> values[] = {
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notEquals", ConditionMode::NotEquals},
        {"true", ConditionMode::IsTrue},     {"false", ConditionMode::IsFalse},
    };
};

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::IsTrue;
    float threshold = 0.0f;
};

struct StateTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<TransitionCondition> conditions;
    // With an exit time the transition waits until the source state's normalized time passes
    // it (for exit times below 1, once in every loop).
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;  // seconds of cross-fade
    // Any-state transitions only: whether one may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct StateDefinition {
    std::string name;
    std::string clipName;                       // looked up in the animation library
    std::shared_ptr<const AnimationClip> clip;  // or given directly
    float speed = 1.0f;
};

struct LayerDefinition {
    std::string name;
    float weight = 1.0f;  // the base layer always counts fully
    std::string defaultState;  // empty: the first state
    std::vector<StateDefinition> states;
    std::vector<StateTransition> transitions;
};

struct StateMachineDefinition {
    std::string name;
    std::vector<ParameterDefinition> parameters;
    std::vector<LayerDefinition> layers;

    const ParameterDefinition* parameter(std::string_view name) const;
};

// Problems that would make the machine misbehave: unknown states or parameters, conditions that
// do not fit their parameter's type, duplicate names. Empty when the definition is sound.
std::vector<std::string> validateStateMachine(const StateMachineDefinition& definition);

}  // namespace engine
