/*
 * Gives both animation components to the type registry, each under the same name as its class.
 */
#include "engine/anim/register_anim.h"

#include "engine/anim/clip_player.h"
#include "engine/anim/state_machine.h"
#include "engine/core/type_registry.h"

namespace engine {

void registerAnimationTypes() {
    registerType<ClipPlayer>("ClipPlayer");
    registerType<StateMachine>("StateMachine");
}

}  // namespace engine
