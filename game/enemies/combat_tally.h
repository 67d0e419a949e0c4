#pragma once
// What the enemies of a run came to, for its report: creations by the spawners and deaths, by the
// weapon that killed and the hit area of the killing hit.
#include <map>
#include <string>

namespace game {

struct CombatTally {
    int spawned = 0;
    int killed = 0;
    std::map<std::string, int> killsByWeapon;
    std::map<std::string, int> killsByArea;
};

}  // namespace game
