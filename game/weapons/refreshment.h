#pragma once
// What a food or drink does to a need (hunger or thirst, which count up) and to health: the need
// falls by the item's amount but never below 0, and the health it restores stops at the maximum.
namespace game {

struct Refreshment {
    float needChange = 0;      // negative: handed to the need's update
    float healthRestored = 0;  // handed to the healing
};

Refreshment refreshment(float needPoints, int needToRemove, float hitPoints, float maximumHitPoints,
                        int healthToRestore);

}  // namespace game
