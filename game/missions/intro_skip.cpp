/*
 * One call ends the intro from outside: it skips the flight, then marks every typed line to stop
 * and destroys its panel.
 */
#include "game/missions/intro_skip.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/missions/level_zombie_info.h"
#include "game/missions/typewriter.h"

namespace game {

void skipIntro(engine::World& world) {
    if (LevelZombieInfo* level = world.findComponent<LevelZombieInfo>(true)) level->skipFlyCamera();
    for (Typewriter* line : world.findComponents<Typewriter>(true)) {
        // typeLetters looks at this flag before each letter.
        line->doSkip = true;
        if (line->info) world.destroy(*line->info);
    }
}

}  // namespace game
