/*
 * Plays a randomly chosen death clip on the object's state machine at creation and freezes that
 * machine when stopanimation is called.
 */
#include "game/enemies/enemy_death.h"

#include "engine/anim/state_machine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/enemies/damage_rules.h"

namespace game {

void EnemyDeath::describe(engine::TypeBuilder<EnemyDeath>& type) {
    type.operation("stopanimation", &EnemyDeath::stopanimation);
}

void EnemyDeath::onCreate() {
    // Kept for stopanimation; without a state machine both methods do nothing.
    anim.reset(object().getComponent<engine::StateMachine>());
    if (engine::StateMachine* machine = anim.get())
        machine->play(damage_rules::replacementDeathClip(world().random().range(0, 1000)));
}

void EnemyDeath::stopanimation() {
    if (engine::StateMachine* machine = anim.get()) machine->setEnabled(false);
}

}  // namespace game
