#include "app/enemy_report.h"

#include "engine/core/world.h"
#include "game/enemies/ai.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"

EnemyRunReport enemyReport(const engine::World& world) {
    EnemyRunReport report;
    report.spawned = game::PlayerPref::Total_Enemy_Instantitale;
    for (const game::AI* ai : world.findComponents<game::AI>())
        if (ai->isAlive()) ++report.live;
    if (const auto* player = world.findComponent<game::krelplayer>(true)) report.damageTaken = player->damageTaken;
    return report;
}
