/*
 * Runs layered state machines over animation clips. setDefinition() checks a definition and
 * compiles it into a Runtime, where names become indices; the parameter setters, play() and
 * crossFade() then change that Runtime between steps. advance() moves the play heads, collects the
 * events they cross, takes transitions whose conditions hold, blends the layers through the
 * PoseMixer and only then sends the events, so handlers see the new pose. Each layer has a current
 * state and, during a fade, a next one. onLateUpdate() calls advance() with the clock's step.
 */
#include "engine/anim/state_machine.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/anim/anim_hook_order.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/event_crossings.h"
#include "engine/anim/pose_mixer.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

namespace {

struct ParameterValue {
    ParameterType type = ParameterType::Float;
    float number = 0.0f;  // floats
    int integer = 0;
    bool flag = false;  // bools and triggers
};

struct CompiledCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::IsTrue;
    float threshold = 0.0f;
};

struct CompiledTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<CompiledCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool canTransitionToSelf = false;
};

// One state of a layer while it runs. definition points into the held StateMachineDefinition, so
// it is valid only as long as that is. slots belongs to boundClip; when playing differs from it,
// advance() binds again.
struct StateRun {
    const StateDefinition* definition = nullptr;
    std::string originalClipName;
    std::shared_ptr<const AnimationClip> original;
    std::shared_ptr<const AnimationClip> playing;  // the override, or the original
    std::vector<int> slots;
    const AnimationClip* boundClip = nullptr;
};

// Both times are kept because events and exit times are judged over the stretch from previous to
// time, not at a single moment.
struct Playhead {
    int state = -1;
    double time = 0.0;      // seconds of clip, unwrapped
    double previous = 0.0;  // before the last step
    bool placed = true;     // just entered: events at the start fire, exit times count from before it
};

// next, elapsed and duration mean something only while inTransition is true. The play heads hold
// indices into states, so the two are rebuilt together.
struct LayerRun {
    std::vector<StateRun> states;
    std::vector<CompiledTransition> transitions;
    Playhead current;
    Playhead next;
    bool inTransition = false;
    float elapsed = 0.0f;
    float duration = 0.0f;
    float weight = 1.0f;
};

// States sample their clip as it wraps, but never stop: a clip made to play once holds its end.
WrapMode stateWrap(const AnimationClip& clip) {
    return clip.wrapMode == WrapMode::Once ? WrapMode::ClampForever : clip.wrapMode;
}

// Gives a divisor above zero for normalised times: a head at 3 seconds in a 2 second clip is at
// 1.5.
double stateLength(const StateRun& s) {
    // A state without a clip counts as one second long, so exit times still work on it.
    return s.playing && s.playing->length > 0.0f ? s.playing->length : 1.0;
}

}  // namespace

// The running data behind run_. parameters follows the order of definition->parameters, so one
// index serves both; overrides is keyed by original clip name and outlives a change of definition.
struct StateMachine::Runtime {
    std::shared_ptr<const StateMachineDefinition> definition;
    std::vector<ParameterValue> parameters;
    std::vector<LayerRun> layers;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> overrides;
    PoseMixer mixer;
    struct PendingEvent {
        std::shared_ptr<const AnimationClip> clip;
        const AnimationEvent* event;
    };
    std::vector<PendingEvent> pendingEvents;
    mutable std::set<std::string, std::less<>> warned;

    int parameterIndex(std::string_view name) const {
        if (!definition) return -1;
        for (std::size_t i = 0; i < definition->parameters.size(); ++i)
            if (definition->parameters[i].name == name) return static_cast<int>(i);
        return -1;
    }
    void warnOnce(const std::string& message) const {
        if (warned.insert(message).second) logWarning(message);
    }
    // The parameter of that name and type, or null after a warning (once per problem).
    ParameterValue* parameterFor(std::string_view name, ParameterType type, const std::string& owner) {
        const int index = parameterIndex(name);
        const std::string where = "State machine on \"" + owner + "\": parameter \"" + std::string(name) + "\" ";
        if (index < 0) {
            warnOnce(where + "does not exist");
            return nullptr;
        }
        ParameterValue& p = parameters[static_cast<std::size_t>(index)];
        if (p.type != type) {
            warnOnce(where + "is not of type " + std::string(enumName(type)));
            return nullptr;
        }
        return &p;
    }
};

namespace {

int stateIndex(const LayerDefinition& layer, std::string_view name) {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
    return -1;
}

// Greater and Less compare as floats, an Int being converted first; the equality modes compare
// whole numbers, with the threshold rounded, so 2.6 counts as 3.
bool conditionHolds(const CompiledCondition& c, const ParameterValue& p) {
    const float value = p.type == ParameterType::Int ? static_cast<float>(p.integer) : p.number;
    switch (c.mode) {
        case ConditionMode::Greater: return value > c.threshold;
        case ConditionMode::Less: return value < c.threshold;
        case ConditionMode::Equals: return p.integer == static_cast<int>(std::lround(c.threshold));
        case ConditionMode::NotEquals: return p.integer != static_cast<int>(std::lround(c.threshold));
        case ConditionMode::IsTrue: return p.flag;
        case ConditionMode::IsFalse: return !p.flag;
    }
    return false;
}

// Tells whether the last step passed the exit time. Below 1 it comes round in each loop: for 0.75,
// a step from 1.7 to 1.8 gives floor(1.05) = 1 against floor(0.95) = 0, so it was passed. From 1
// up it is a point on the unwrapped time, and counts as reached while the head is at or beyond it.
bool exitTimeReached(const CompiledTransition& t, const StateRun& state, const Playhead& head) {
    if (!t.hasExitTime) return true;
    const double length = stateLength(state);
    const double now = head.time / length;
    // A state just entered has not yet passed the point it started at.
    const double before = head.placed ? head.previous / length - 1e-9 : head.previous / length;
    if (t.exitTime >= 1.0f) return now >= t.exitTime;
    // For an exit time of 0 on a state just entered, before is -1e-9 and its floor -1, so the
    // first step forward counts as passing it.
    return std::floor(now - t.exitTime) > std::floor(before - t.exitTime);
}

}  // namespace

StateMachine::StateMachine() : run_(std::make_unique<Runtime>()) {}
StateMachine::~StateMachine() = default;

void StateMachine::describe(TypeBuilder<StateMachine>& type) {
    type.field("definition", &StateMachine::definition)
        .field("unscaledTime", &StateMachine::unscaledTime)
        .order(kAnimationHookOrder);
}

// Replaces the running machine with a fresh one. A null or invalid definition returns false before
// anything is touched, so the old machine keeps running. Parameters go back to their defaults and
// layers to their starting states; clip overrides stay and are applied again by name.
bool StateMachine::setDefinition(std::shared_ptr<const StateMachineDefinition> newDefinition) {
    if (!newDefinition) return false;
    const auto problems = validateStateMachine(*newDefinition);
    if (!problems.empty()) {
        for (const auto& p : problems) logError(p);
        return false;
    }
    Runtime& r = *run_;
    r.definition = std::move(newDefinition);
    // Old slot numbers end here; the StateRuns made below start with no boundClip and so bind
    // afresh.
    r.mixer.clear();
    r.pendingEvents.clear();

    r.parameters.clear();
    for (const auto& p : r.definition->parameters) {
        // All three fields are filled whatever the type: a default of 1 gives number 1, integer 1
        // and flag true, so a trigger with that default starts out set.
        ParameterValue v;
        v.type = p.type;
        v.number = p.defaultValue;
        v.integer = static_cast<int>(std::lround(p.defaultValue));
        v.flag = p.defaultValue != 0.0f;
        r.parameters.push_back(v);
    }

    r.layers.clear();
    for (const auto& layerDef : r.definition->layers) {
        LayerRun layer;
        layer.weight = layerDef.weight;
        for (const auto& stateDef : layerDef.states) {
            StateRun s;
            s.definition = &stateDef;
            s.original = stateDef.clip;
            if (!s.original && !stateDef.clipName.empty()) {
                s.original = animationLibrary().findClip(stateDef.clipName);
                if (!s.original)
                    logWarning("State machine \"" + r.definition->name + "\": state \"" + stateDef.name +
                               "\" plays clip \"" + stateDef.clipName + "\", which is not loaded");
            }
            // The name is kept even when no clip was found, so an override can still give this
            // state something to play.
            s.originalClipName = stateDef.clip ? stateDef.clip->name : stateDef.clipName;
            const auto o = r.overrides.find(s.originalClipName);
            s.playing = o != r.overrides.end() ? o->second : s.original;
            layer.states.push_back(std::move(s));
        }
        for (const auto& t : layerDef.transitions) {
            CompiledTransition c;
            c.from = t.from.empty() ? -1 : stateIndex(layerDef, t.from);
            c.to = stateIndex(layerDef, t.to);
            c.hasExitTime = t.hasExitTime;
            c.exitTime = t.exitTime;
            c.duration = t.duration;
            c.canTransitionToSelf = t.canTransitionToSelf;
            for (const auto& cond : t.conditions) c.conditions.push_back({r.parameterIndex(cond.parameter), cond.mode, cond.threshold});
            layer.transitions.push_back(std::move(c));
        }
        const int first = layerDef.defaultState.empty() ? 0 : stateIndex(layerDef, layerDef.defaultState);
        layer.current.state = layer.states.empty() ? -1 : first;
        r.layers.push_back(std::move(layer));
    }
    return true;
}

const StateMachineDefinition* StateMachine::currentDefinition() const { return run_->definition.get(); }

void StateMachine::setFloat(std::string_view name, float value) {
    if (auto* p = run_->parameterFor(name, ParameterType::Float, object().name())) p->number = value;
}

// Queries take an unknown name quietly and give zero or false; the setters warn.
float StateMachine::getFloat(std::string_view name) const {
    const int i = run_->parameterIndex(name);
    return i < 0 ? 0.0f : run_->parameters[static_cast<std::size_t>(i)].number;
}

void StateMachine::setInteger(std::string_view name, int value) {
    if (auto* p = run_->parameterFor(name, ParameterType::Int, object().name())) p->integer = value;
}

int StateMachine::getInteger(std::string_view name) const {
    const int i = run_->parameterIndex(name);
    return i < 0 ? 0 : run_->parameters[static_cast<std::size_t>(i)].integer;
}

void StateMachine::setBool(std::string_view name, bool value) {
    if (auto* p = run_->parameterFor(name, ParameterType::Bool, object().name())) p->flag = value;
}

bool StateMachine::getBool(std::string_view name) const {
    const int i = run_->parameterIndex(name);
    return i >= 0 && run_->parameters[static_cast<std::size_t>(i)].flag;
}

void StateMachine::setTrigger(std::string_view name) {
    if (auto* p = run_->parameterFor(name, ParameterType::Trigger, object().name())) p->flag = true;
}

void StateMachine::resetTrigger(std::string_view name) {
    if (auto* p = run_->parameterFor(name, ParameterType::Trigger, object().name())) p->flag = false;
}

bool StateMachine::hasParameter(std::string_view name) const { return run_->parameterIndex(name) >= 0; }

int StateMachine::findState(std::string_view state, int layer) const {
    const Runtime& r = *run_;
    if (!r.definition || layer < 0 || layer >= layerCount()) {
        logWarning("State machine on \"" + object().name() + "\" has no layer " + std::to_string(layer));
        return -1;
    }
    const int index = stateIndex(r.definition->layers[static_cast<std::size_t>(layer)], state);
    if (index < 0)
        logWarning("State machine on \"" + object().name() + "\" has no state \"" + std::string(state) + "\"");
    return index;
}

// Jumps to a state with no fade and drops any fade under way. With IfPlaying::Continue a state
// that is already playing, or being faded to, is left where it is and the call still returns true.
bool StateMachine::play(std::string_view state, int layer, IfPlaying ifPlaying) {
    const int index = findState(state, layer);
    if (index < 0) return false;
    LayerRun& l = run_->layers[static_cast<std::size_t>(layer)];
    if (ifPlaying == IfPlaying::Continue) {
        const int playing = l.inTransition ? l.next.state : l.current.state;
        if (playing == index) return true;
    }
    // placed is true, so events at time 0 fire on the next advance().
    l.current = Playhead{index, 0.0, 0.0, true};
    l.inTransition = false;
    return true;
}

bool StateMachine::crossFade(std::string_view state, float duration, int layer) {
    // Keeps l.duration above zero, as advance() divides by it.
    if (duration <= 0.0f) return play(state, layer);
    const int index = findState(state, layer);
    if (index < 0) return false;
    LayerRun& l = run_->layers[static_cast<std::size_t>(layer)];
    if ((l.inTransition ? l.next.state : l.current.state) == index) return true;
    // A fade under way is cut short: the new one starts from the state it was heading to.
    if (l.inTransition) l.current = l.next;
    l.next = Playhead{index, 0.0, 0.0, true};
    l.inTransition = true;
    l.elapsed = 0.0f;
    l.duration = duration;
    return true;
}

// During a fade this is still the state being left. The view points into the definition, so it may
// go stale when setDefinition() replaces that.
std::string_view StateMachine::currentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const LayerRun& l = run_->layers[static_cast<std::size_t>(layer)];
    if (l.current.state < 0) return {};
    return l.states[static_cast<std::size_t>(l.current.state)].definition->name;
}

double StateMachine::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0;
    const LayerRun& l = run_->layers[static_cast<std::size_t>(layer)];
    if (l.current.state < 0) return 0.0;
    return l.current.time / stateLength(l.states[static_cast<std::size_t>(l.current.state)]);
}

bool StateMachine::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && run_->layers[static_cast<std::size_t>(layer)].inTransition;
}

std::string_view StateMachine::nextStateName(int layer) const {
    if (!isInTransition(layer)) return {};
    const LayerRun& l = run_->layers[static_cast<std::size_t>(layer)];
    return l.states[static_cast<std::size_t>(l.next.state)].definition->name;
}

int StateMachine::layerCount() const { return static_cast<int>(run_->layers.size()); }

int StateMachine::layerIndex(std::string_view name) const {
    if (!run_->definition) return -1;
    const auto& layers = run_->definition->layers;
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name) return static_cast<int>(i);
    return -1;
}

float StateMachine::layerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return run_->layers[static_cast<std::size_t>(layer)].weight;
}

// Layer 0 stores a weight too, but advance() gives it full weight in the pose.
void StateMachine::setLayerWeight(int layer, float weight) {
    if (layer < 0 || layer >= layerCount()) return;
    run_->layers[static_cast<std::size_t>(layer)].weight = weight < 0.0f ? 0.0f : (weight > 1.0f ? 1.0f : weight);
}

// Lists the original names, without repeats and in order of first use, because overrideClip()
// looks clips up by those and not by their replacements.
std::vector<std::string> StateMachine::clipNames() const {
    std::vector<std::string> names;
    for (const LayerRun& l : run_->layers)
        for (const StateRun& s : l.states)
            if (!s.originalClipName.empty() && std::find(names.begin(), names.end(), s.originalClipName) == names.end())
                names.push_back(s.originalClipName);
    return names;
}

// Swaps a clip in every state that uses it, or restores the original when replacement is null.
// Play heads keep their time, and the new bindings are made in the next advance() that shows the
// state.
bool StateMachine::overrideClip(std::string_view originalName, std::shared_ptr<const AnimationClip> replacement) {
    const auto names = clipNames();
    if (std::find(names.begin(), names.end(), originalName) == names.end()) {
        logWarning("State machine on \"" + object().name() + "\" uses no clip \"" + std::string(originalName) + "\"");
        return false;
    }
    Runtime& r = *run_;
    if (replacement)
        r.overrides[std::string(originalName)] = replacement;
    else
        r.overrides.erase(std::string(originalName));
    for (LayerRun& l : r.layers)
        for (StateRun& s : l.states)
            if (s.originalClipName == originalName) s.playing = replacement ? replacement : s.original;
    return true;
}

void StateMachine::clearOverrides() {
    run_->overrides.clear();
    for (LayerRun& l : run_->layers)
        for (StateRun& s : l.states) s.playing = s.original;
}

namespace {

// Moves one head and hands on the events it crossed. speed scales the step, so at speed 2 a step
// of 0.1 moves 0.2 seconds, and a negative speed moves back. Time is left unwrapped, since the
// event search counts the cycles between previous and time.
template <class Sink>
void stepPlayhead(Playhead& head, const StateRun& state, float seconds, Sink&& onEvent) {
    head.previous = head.time;
    head.time += static_cast<double>(seconds) * state.definition->speed;
    if (state.playing) {
        std::vector<const AnimationEvent*> crossed;
        collectEventCrossings(*state.playing, stateWrap(*state.playing), head.previous, head.time, head.placed, crossed);
        for (const AnimationEvent* e : crossed) onEvent(state.playing, e);
    }
}

}  // namespace

void StateMachine::advance(float seconds) {
    Runtime& r = *run_;
    r.pendingEvents.clear();
    const auto queue = [&r](const std::shared_ptr<const AnimationClip>& clip, const AnimationEvent* e) {
        r.pendingEvents.push_back({clip, e});
    };

    for (LayerRun& l : r.layers) {
        if (l.current.state < 0) continue;
        StateRun& current = l.states[static_cast<std::size_t>(l.current.state)];
        stepPlayhead(l.current, current, seconds, queue);
        // Both states run on during a fade, and this layer looks for no transition until it ends,
        // so it leaves triggers set meanwhile alone.
        if (l.inTransition) {
            stepPlayhead(l.next, l.states[static_cast<std::size_t>(l.next.state)], seconds, queue);
            l.next.placed = false;
            l.elapsed += seconds;
            if (l.elapsed >= l.duration) {
                l.current = l.next;
                l.inTransition = false;
            }
            l.current.placed = false;
            continue;
        }
        // Any-state transitions are tried first, then those leaving the current state, in order.
        const CompiledTransition* taken = nullptr;
        // The first pass takes only any-state transitions, the second only those from the current
        // state; the first one that holds ends the search.
        for (int pass = 0; pass < 2 && !taken; ++pass) {
            for (const CompiledTransition& t : l.transitions) {
                if (pass == 0 ? t.from != -1 : t.from != l.current.state) continue;
                // Without this, an any-state transition whose condition stays true would restart
                // its own target each step.
                if (pass == 0 && t.to == l.current.state && !t.canTransitionToSelf) continue;
                if (!exitTimeReached(t, current, l.current)) continue;
                // An empty list holds, so a transition with just an exit time is taken as soon as
                // that is reached.
                bool holds = true;
                for (const CompiledCondition& c : t.conditions)
                    holds = holds && conditionHolds(c, r.parameters[static_cast<std::size_t>(c.parameter)]);
                if (holds) {
                    taken = &t;
                    break;
                }
            }
        }
        // Cleared only after the search, since exitTimeReached() reads it, and before a new state
        // is entered, whose own flag must stay true for its start events.
        l.current.placed = false;
        if (!taken) continue;
        // Only the transition taken uses up its triggers; others stay set for later steps. Layers
        // share the parameters, so a layer further on no longer sees a trigger used here.
        for (const CompiledCondition& c : taken->conditions) {
            ParameterValue& p = r.parameters[static_cast<std::size_t>(c.parameter)];
            if (p.type == ParameterType::Trigger) p.flag = false;
        }
        const Playhead entered{taken->to, 0.0, 0.0, true};
        if (taken->duration <= 0.0f) {
            l.current = entered;
        } else {
            l.next = entered;
            l.inTransition = true;
            l.elapsed = 0.0f;
            l.duration = taken->duration;
        }
    }

    // Pose: the top layer claims its weight first, the base layer always counts fully.
    r.mixer.beginFrame();
    // Adds one state's curves to the mixer. Binding waits until a state first counts, and is done
    // again after its clip changes; it can happen in mid-frame because a new Slot starts with the
    // same values beginFrame() sets.
    const auto addState = [&](StateRun& s, const Playhead& head, float weight) {
        if (!s.playing || weight <= 0.0f) return;
        if (s.boundClip != s.playing.get()) {
            s.slots = r.mixer.bind(object(), *s.playing);
            s.boundClip = s.playing.get();
        }
        const float local = static_cast<float>(wrapTime(stateWrap(*s.playing), head.time, s.playing->length));
        const auto& bindings = s.playing->bindings;
        for (std::size_t i = 0; i < bindings.size(); ++i) r.mixer.add(s.slots[i], bindings[i].curve.evaluate(local), weight);
    };
    for (std::size_t i = r.layers.size(); i-- > 0;) {
        LayerRun& l = r.layers[i];
        if (l.current.state < 0) continue;
        // At 0.1 of a 0.4 second fade t is 0.25, so the states weigh 0.75 and 0.25. If one has no
        // clip, its share is left to lower layers or the rest value.
        const float t = l.inTransition ? l.elapsed / l.duration : 0.0f;
        addState(l.states[static_cast<std::size_t>(l.current.state)], l.current, 1.0f - t);
        if (l.inTransition) addState(l.states[static_cast<std::size_t>(l.next.state)], l.next, t);
        r.mixer.endLayer(i == 0 ? 1.0f : l.weight);
    }
    r.mixer.apply();

    // Handlers may change or destroy this machine: work from a copy.
    const auto events = std::move(r.pendingEvents);
    r.pendingEvents.clear();
    const auto self = anchor();
    for (const auto& p : events) {
        // alive is tested first because isActiveAndEnabled() reads this object, which a handler
        // may have destroyed. Disabling it drops the events that remain.
        if (!self->alive || !isActiveAndEnabled()) return;
        object().sendMessage(p.event->operation, p.event->argument);
    }
}

// A definition already set from code is kept; the named one is looked up only when there is none.
void StateMachine::onCreate() {
    if (definition.empty() || run_->definition) return;
    if (auto found = animationLibrary().findStateMachine(definition.name))
        setDefinition(std::move(found));
    else
        logWarning("State machine on \"" + object().name() + "\": no state machine \"" + definition.name + "\" is loaded");
}

void StateMachine::onLateUpdate() {
    const Clock& c = world().clock();
    advance(unscaledTime ? c.unscaledDeltaTime() : c.deltaTime());
}

}  // namespace engine
