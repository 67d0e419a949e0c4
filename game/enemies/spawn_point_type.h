#pragma once
// The fields both wave-driven spawners show to content, in one place.
#include "engine/core/type_registry.h"
#include "game/enemies/spawner.h"

namespace game {

// A base member as the derived type's, which the type table takes.
template <class T, class F>
F T::*asMemberOf(F SpawnPoint::*member) {
    return static_cast<F T::*>(member);
}

template <class T>
void SpawnPoint::describeSpawnPoint(engine::TypeBuilder<T>& type) {
    type.field("NPCPrefab", asMemberOf<T>(&SpawnPoint::NPCPrefab))
        .field("spawnDelay", asMemberOf<T>(&SpawnPoint::spawnDelay))
        .field("spawnTime", asMemberOf<T>(&SpawnPoint::spawnTime))
        .field("waypointGroup", asMemberOf<T>(&SpawnPoint::waypointGroup))
        .field("firstWaypoint", asMemberOf<T>(&SpawnPoint::firstWaypoint))
        .field("unlimitedSpawning", asMemberOf<T>(&SpawnPoint::unlimitedSpawning))
        .field("huntPlayer", asMemberOf<T>(&SpawnPoint::huntPlayer))
        .field("maxActiveNpcs", asMemberOf<T>(&SpawnPoint::maxActiveNpcs))
        .field("NpcsToSpawn", asMemberOf<T>(&SpawnPoint::NpcsToSpawn))
        .field("spawnedNpcAmt", asMemberOf<T>(&SpawnPoint::spawnedNpcAmt));
}

}  // namespace game
