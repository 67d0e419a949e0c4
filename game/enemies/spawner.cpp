#include "game/enemies/spawner.h"

#include <algorithm>
#include <string>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/enemies/ai.h"
#include "game/enemies/kill_record.h"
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
    const auto entry = std::find_if(Npcs.begin(), Npcs.end(), [NpcAI](const auto& npc) { return npc.get() == NpcAI; });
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
    recordSpawn(world());
    npcCreated();

    AI* ai = npc->getComponent<AI>();
    if (ai) {
        Npcs.emplace_back(ai);
        ai->NPCSpawnerComponent = this;
        if (huntPlayer) ai->huntPlayer = true;
        ai->spawned = true;
        ai->waypointGroup = waypointGroup;
        ai->firstWaypoint = firstWaypoint;
        ai->walkOnPatrol = false;
        ai->standWatch = false;
    }
    npc->setActive(true);
    if (ai && !ai->isDead()) ai->SpawnNPC();

    spawnTime = world().clock().time();
    if (ai && !ai->isDead())
        if (const krelplayer* player = world().findComponent<krelplayer>()) ai->GoToPosition(player->transform().position(), true);
    ++spawnedNpcAmt;
    return true;
}

}  // namespace game
