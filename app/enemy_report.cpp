/*
 * Gathers a run's enemy figures from the world's enemy registry and its krelplayer; if the world
 * lacks either of them, the fields it would have filled stay at zero or empty.
 */
#include "app/enemy_report.h"

#include "engine/core/world.h"
#include "game/enemies/enemy_registry.h"
#include "game/player/krelplayer.h"

EnemyRunReport enemyReport(engine::World& world) {
    EnemyRunReport report;
    if (const game::EnemyRegistry* registry = game::EnemyRegistry::of(world)) {
        const game::CombatTally& tally = registry->tally();
        report.spawned = tally.spawned;
        report.live = registry->liveCount();
        report.killsByWeapon = tally.killsByWeapon;
        report.killsByArea = tally.killsByArea;
    }
    if (const auto* player = world.findComponent<game::krelplayer>(true)) report.damageTaken = player->damageTaken;
    return report;
}
