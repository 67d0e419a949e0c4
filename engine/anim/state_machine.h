#pragma once
// Runs a state machine on its object: parameters drive transitions between states, each state
// plays a clip, layers blend over the base layer by their weight.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_assets.h"
#include "engine/anim/state_machine_definition.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"

namespace engine {

// What play() does when the state asked for is already playing.
enum class IfPlaying { Restart, Continue };

class StateMachine : public Component {
public:
    // Content: the definition's name in the animation library.
    Asset<StateMachineAsset> definition;
    bool unscaledTime = false;

    StateMachine();
    ~StateMachine() override;
    static void describe(TypeBuilder<StateMachine>& type);

    // Starts every layer in its default state with the parameters at their defaults. A definition
    // with problems is refused: they are logged and the old one stays.
    bool setDefinition(std::shared_ptr<const StateMachineDefinition> newDefinition);
    const StateMachineDefinition* currentDefinition() const;

    // Parameters by name. A name that does not exist, or is of another type, is warned about once.
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;  // triggers too: whether it is set
    // A trigger stays set until a transition that tests it is taken, or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;

    // Jumps to a state at its start; with Continue a state already playing (or being faded to) goes on.
    bool play(std::string_view state, int layer = 0, IfPlaying ifPlaying = IfPlaying::Restart);
    // Fades from the current state to another over `duration` seconds.
    bool crossFade(std::string_view state, float duration, int layer = 0);

    // The state playing on a layer; during a transition, the one being left.
    std::string_view currentStateName(int layer = 0) const;
    bool isInState(std::string_view state, int layer = 0) const { return currentStateName(layer) == state; }
    // The current state's play time over its clip's length, unwrapped (1.5: halfway through the second loop).
    double normalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    std::string_view nextStateName(int layer = 0) const;

    int layerCount() const;
    int layerIndex(std::string_view name) const;  // -1 when there is none
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // The clips the definition's states use, by name, each once; overrides replace them here
    // without touching the shared definition. A null replacement restores the original.
    std::vector<std::string> clipNames() const;
    bool overrideClip(std::string_view originalName, std::shared_ptr<const AnimationClip> replacement);
    void clearOverrides();

    // Moves every layer on by `seconds`, takes transitions, writes the pose, fires events; the frame does this.
    void advance(float seconds);

    void onCreate() override;
    void onLateUpdate() override;

private:
    struct Runtime;
    int findState(std::string_view state, int layer) const;
    std::unique_ptr<Runtime> run_;
};

}  // namespace engine
