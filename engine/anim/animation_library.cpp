/*
 * Keeps clips and state machines in two name-sorted maps of shared pointers; adding overwrites the
 * entry of the same name, and a lookup that misses returns null.
 */
#include "engine/anim/animation_library.h"

namespace engine {

namespace {

template <class Map>
std::vector<std::string> keysOf(const Map& map) {
    std::vector<std::string> out;
    out.reserve(map.size());
    for (const auto& [name, value] : map) out.push_back(name);
    return out;
}

// Returns the pointer by value, so a found asset outlives a later replacement or clear() while the
// caller holds it.
template <class Map>
auto findIn(const Map& map, std::string_view name) -> typename Map::mapped_type {
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

void AnimationLibrary::addClip(std::shared_ptr<const AnimationClip> clip) {
    // Null is ignored. std::move is only a cast here, so clip->name is still readable as the key;
    // the pointer empties inside the assignment.
    if (clip) clips_[clip->name] = std::move(clip);
}

void AnimationLibrary::addStateMachine(std::shared_ptr<const StateMachineDefinition> definition) {
    if (definition) stateMachines_[definition->name] = std::move(definition);
}

std::shared_ptr<const AnimationClip> AnimationLibrary::findClip(std::string_view name) const {
    return findIn(clips_, name);
}

std::shared_ptr<const StateMachineDefinition> AnimationLibrary::findStateMachine(std::string_view name) const {
    return findIn(stateMachines_, name);
}

std::vector<std::string> AnimationLibrary::clipNames() const { return keysOf(clips_); }
std::vector<std::string> AnimationLibrary::stateMachineNames() const { return keysOf(stateMachines_); }

void AnimationLibrary::clear() {
    clips_.clear();
    stateMachines_.clear();
}

AnimationLibrary& animationLibrary() {
    static AnimationLibrary library;
    return library;
}

}  // namespace engine
