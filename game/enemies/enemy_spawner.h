#pragma once
// A spawn point of the endless waves: a WaveManager pauses and configures it, and it reports
// each loss to that manager, which starts its next wave when the wave's creations are all gone.
#include "game/enemies/spawner.h"

namespace game {

class WaveManager;

class EnemySpawner : public SpawnPoint {
public:
    engine::Ref<game::WaveManager> WaveManager;
    bool pauseSpawning = false;

    void Spawn(const NpcTemplate& NpcPrefab) override { createNpc(NpcPrefab); }
    void UnregisterSpawnedNPC(engine::Component* NpcAI) override { SpawnPoint::UnregisterSpawnedNPC(NpcAI); }

    static void describe(engine::TypeBuilder<EnemySpawner>& type);

private:
    bool paused() const override { return pauseSpawning; }
    void npcLost() override;
};

}  // namespace game
