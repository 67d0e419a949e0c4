/*
 * Destroys the listed objects and mutes the listed sounds in one call; empty references in either
 * list are passed over.
 */
#include "game/missions/skip.h"

#include "engine/core/world.h"
#include "game/missions/intro_calls.h"

namespace game {

void Skip::describe(engine::TypeBuilder<Skip>& t) {
    t.field("DeleteGameobject", &Skip::DeleteGameobject)
        .field("SkipSound", &Skip::SkipSound)
        .operation(intro_calls::SkipF, &Skip::SkipF);
}

void Skip::SkipF() {
    for (const auto& doomed : DeleteGameobject)
        if (doomed) world().destroy(*doomed);
    // The sources are turned down to zero, not stopped.
    for (const auto& sound : SkipSound)
        if (sound) sound->volume = 0.0f;
}

}  // namespace game
