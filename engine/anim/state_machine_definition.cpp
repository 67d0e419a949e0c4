/*
 * Checks a state machine's data and reports what is wrong as text. validateStateMachine gathers
 * parameter names first, then walks each layer's states, default state and transitions, finding
 * each condition's parameter through StateMachineDefinition::parameter and matching its type
 * against the condition's mode. It carries on after a problem, so one call lists everything it
 * checks for, and it leaves the definition unchanged.
 */
#include "engine/anim/state_machine_definition.h"

#include <algorithm>
#include <set>

namespace engine {

namespace {

// Equality is for ints only, so a float equality test is rejected. A trigger takes only IsTrue: a
// transition can wait for it to be set, not for it to be unset.
bool conditionFits(ParameterType type, ConditionMode mode) {
    switch (mode) {
        case ConditionMode::Greater:
        case ConditionMode::Less:
            return type == ParameterType::Float || type == ParameterType::Int;
        case ConditionMode::Equals:
        case ConditionMode::NotEquals:
            return type == ParameterType::Int;
        case ConditionMode::IsTrue:
            return type == ParameterType::Bool || type == ParameterType::Trigger;
        case ConditionMode::IsFalse:
            return type == ParameterType::Bool;
    }
    // Reached only when mode holds a value that is none of the enumerators.
    return false;
}

bool hasState(const LayerDefinition& layer, std::string_view name) {
    return std::any_of(layer.states.begin(), layer.states.end(),
                       [&](const StateDefinition& s) { return s.name == name; });
}

}  // namespace

// Scans in order, so the first of two parameters with one name wins. The pointer aims into the
// parameters vector and dangles once that vector reallocates or the definition is destroyed.
const ParameterDefinition* StateMachineDefinition::parameter(std::string_view parameterName) const {
    for (const auto& p : parameters)
        if (p.name == parameterName) return &p;
    return nullptr;
}

std::vector<std::string> validateStateMachine(const StateMachineDefinition& definition) {
    std::vector<std::string> problems;
    const std::string where = "state machine \"" + definition.name + "\": ";
    std::set<std::string, std::less<>> parameterNames;
    // insert reports false for a name already in the set, so a name used three times gives two
    // messages.
    for (const auto& p : definition.parameters)
        if (!parameterNames.insert(p.name).second) problems.push_back(where + "parameter \"" + p.name + "\" appears twice");

    if (definition.layers.empty()) problems.push_back(where + "has no layers");
    for (const auto& layer : definition.layers) {
        const std::string inLayer = where + "layer \"" + layer.name + "\": ";
        std::set<std::string, std::less<>> stateNames;
        for (const auto& s : layer.states)
            if (!stateNames.insert(s.name).second) problems.push_back(inLayer + "state \"" + s.name + "\" appears twice");
        // An empty default is accepted because it stands for the first state.
        if (!layer.defaultState.empty() && !hasState(layer, layer.defaultState))
            problems.push_back(inLayer + "default state \"" + layer.defaultState + "\" is not one of its states");
        for (const auto& t : layer.transitions) {
            const std::string label = "transition " + (t.from.empty() ? std::string("from any state") : "\"" + t.from + "\"") +
                                      " to \"" + t.to + "\": ";
            if (!t.from.empty() && !hasState(layer, t.from))
                problems.push_back(inLayer + label + "no state \"" + t.from + "\"");
            if (!hasState(layer, t.to)) problems.push_back(inLayer + label + "no state \"" + t.to + "\"");
            if (t.duration < 0.0f) problems.push_back(inLayer + label + "duration is negative");
            if (t.hasExitTime && t.exitTime < 0.0f) problems.push_back(inLayer + label + "exit time is negative");
            for (const auto& c : t.conditions) {
                const ParameterDefinition* p = definition.parameter(c.parameter);
                // Type checking needs the parameter, so an unknown name gives this one message and
                // skips the fit test.
                if (!p)
                    problems.push_back(inLayer + label + "no parameter \"" + c.parameter + "\"");
                else if (!conditionFits(p->type, c.mode))
                    problems.push_back(inLayer + label + "condition \"" + std::string(enumName(c.mode)) +
                                       "\" does not apply to " + std::string(enumName(p->type)) + " parameter \"" +
                                       c.parameter + "\"");
            }
        }
    }
    return problems;
}

}  // namespace engine
