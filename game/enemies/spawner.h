#pragma once
// The spawners' base, and the spawn point that the two wave-driven spawners share: a point that
// creates its template every spawnDelay seconds while below its limits and the mission's cap.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/scene_object.h"
#include "game/enemies/wave_table.h"

namespace game {

class AI;

// What a character created by a spawner holds on to, and leaves through at death.
class Spawner : public engine::Component {
public:
    virtual void Spawn(const NpcTemplate& NpcPrefab) = 0;
    virtual void UnregisterSpawnedNPC(engine::Component* NpcAI) = 0;
};

class SpawnPoint : public Spawner {
public:
    NpcTemplate NPCPrefab;
    float spawnDelay = 30;
    double spawnTime = -1024;  // so the first creation is immediate
    engine::Ref<engine::SceneObject> NPCInstance;
    std::vector<engine::Ref<AI>> Npcs;  // the live characters' behaviour
    engine::Ref<engine::SceneObject> waypointGroup;
    int firstWaypoint = 1;
    bool unlimitedSpawning = true;
    bool huntPlayer = false;
    int maxActiveNpcs = 3;
    int NpcsToSpawn = 5;
    int spawnedNpcAmt = 0;

    void onUpdate() override;

    // Live characters; ones removed without dying are dropped and reported as lost.
    int liveNpcs();
    void UnregisterSpawnedNPC(engine::Component* NpcAI) override;

    template <class T>
    static void describeSpawnPoint(engine::TypeBuilder<T>& type);

protected:
    virtual bool paused() const = 0;
    // Raised once per character gone from Npcs, by death or removal.
    virtual void npcLost() {}
    // Creates and configures one character; false when the mission's cap or a missing template stops it.
    bool createNpc(const NpcTemplate& npcPrefab);
    virtual void npcCreated() {}
};

}  // namespace game
