#pragma once
// The clips and state machines the content defines, by name. Clip players and state machines
// look their assets up here.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/state_machine_definition.h"

namespace engine {

class AnimationLibrary {
public:
    // Adding a name again replaces the entry; players already using the old one keep it.
    void addClip(std::shared_ptr<const AnimationClip> clip);
    void addStateMachine(std::shared_ptr<const StateMachineDefinition> definition);

    std::shared_ptr<const AnimationClip> findClip(std::string_view name) const;
    std::shared_ptr<const StateMachineDefinition> findStateMachine(std::string_view name) const;
    std::vector<std::string> clipNames() const;
    std::vector<std::string> stateMachineNames() const;
    void clear();

private:
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::map<std::string, std::shared_ptr<const StateMachineDefinition>, std::less<>> stateMachines_;
};

// The library the running game loads its content into.
AnimationLibrary& animationLibrary();

}  // namespace engine
