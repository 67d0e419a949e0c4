#include "game/enemies/spawner.h"

#include <algorithm>
#include <string>

#include "engine/core/call_name.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/enemies/enemy_calls.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"

namespace game {

void SpawnPoint::onUpdate() {
    // Losses first: one may end the wave, and the next wave's preparation pauses this spawner.
    const int live = liveNpcs();
    const SpawnGate gate{paused(), live, maxActiveNpcs, unlimitedSpawning, spawnedNpcAmt, NpcsToSpawn, spawnTime, spawnDelay};
    if (spawnIsDue(gate, world().clock().time())) Spawn(NPCPrefab);
}

int SpawnPoint::liveNpcs() {
    const auto gone = std::remove_if(Npcs.begin(), Npcs.end(), [](const auto& npc) { return !npc; });
    const auto lost = std::distance(gone, Npcs.end());
    Npcs.erase(gone, Npcs.end());
    for (auto i = lost; i > 0; --i) npcLost();
    return static_cast<int>(Npcs.size());
}

void SpawnPoint::UnregisterSpawnedNPC(engine::Component* NpcAI) {
    const auto entry = std::find(Npcs.begin(), Npcs.end(), NpcAI);
    if (entry == Npcs.end()) return;  // already dropped (removed earlier) or never ours: counted once
    Npcs.erase(entry);
    npcLost();
}

bool SpawnPoint::createNpc(const NpcTemplate& npcPrefab) {
    if (!missionAllowsCreation(PlayerPref::Total_Enemy_Instantitale, PlayerPref::TotalEnemy) || npcPrefab.empty())
        return false;
    // Made inactive and configured first, so its enable hooks already see a spawned character.
    engine::SceneObject* npc = world().instantiate(npcPrefab.name, nullptr, false);
    if (!npc) return false;
    npc->transform().setPositionAndRotation(transform().position(), transform().rotation());
    NPCInstance = npc;
    ++PlayerPref::Total_Enemy_Instantitale;
    // Numbered in the mission's order of creation, so scripts and logs can tell them apart.
    npc->setName(npc->name() + " " + std::to_string(PlayerPref::Total_Enemy_Instantitale));
    npcCreated();

    engine::Component* ai = npc->getComponent(enemy_calls::AI);
    if (ai) {
        Npcs.emplace_back(ai);
        engine::callOperation(ai, enemy_calls::SetNPCSpawnerComponent, static_cast<engine::Component*>(this));
        if (huntPlayer) engine::FieldHandle(ai, enemy_calls::aiHuntPlayer).setFlag(true);
        engine::FieldHandle(ai, enemy_calls::aiSpawned).setFlag(true);
        engine::callOperation(ai, enemy_calls::SetWaypointGroup, waypointGroup.get());
        engine::FieldHandle(ai, enemy_calls::aiFirstWaypoint).set(static_cast<float>(firstWaypoint));
        engine::FieldHandle(ai, enemy_calls::aiWalkOnPatrol).setFlag(false);
        engine::FieldHandle(ai, enemy_calls::aiStandWatch).setFlag(false);
    }
    npc->setActive(true);
    if (ai && !ai->isDead()) engine::callOperation(ai, enemy_calls::SpawnNPC);

    spawnTime = world().clock().time();
    if (ai && !ai->isDead())
        if (const krelplayer* player = world().findComponent<krelplayer>())
            engine::callOperation(ai, enemy_calls::GoToPosition, player->transform().position());
    ++spawnedNpcAmt;
    return true;
}

}  // namespace game
