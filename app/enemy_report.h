#pragma once
// What a mission run did with its enemies: how many were made and still stand, the kills by the
// weapon and the body part that made them, and the damage the player took.
#include <map>
#include <string>

namespace engine {
class World;
}

struct EnemyRunReport {
    int spawned = 0;  // characters the spawners made in the mission
    int live = 0;     // characters alive now, spawned or placed
    std::map<std::string, int> killsByWeapon;
    std::map<std::string, int> killsByArea;
    float damageTaken = 0;  // hit points the player lost
};

EnemyRunReport enemyReport(engine::World& world);
