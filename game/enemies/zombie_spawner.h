#pragma once
// A spawn point of the zombie mode, driven by a ZombieWaveManager through its pause flag and
// reporting each creation and each loss by its two events.
#include "engine/ui/ui_event.h"
#include "game/enemies/spawner.h"

namespace game {

class ZombieWaveManager;

class ZombieSpawner : public SpawnPoint {
public:
    engine::Ref<ZombieWaveManager> WaveManager;
    bool PauseSpawning = false;
    engine::UiEvent OnEnemySpawned;
    engine::UiEvent OnEnemyKilled;

    bool pauseSpawning() const { return PauseSpawning; }
    void setPauseSpawning(bool pause);

    void Spawn(const NpcTemplate& NpcPrefab) override;
    void UnregisterSpawnedNPC(engine::Component* NpcAI) override { SpawnPoint::UnregisterSpawnedNPC(NpcAI); }

    static void describe(engine::TypeBuilder<ZombieSpawner>& type);

private:
    bool paused() const override { return PauseSpawning; }
    void npcCreated() override { OnEnemySpawned.invoke(); }
    void npcLost() override { OnEnemyKilled.invoke(); }
};

}  // namespace game
