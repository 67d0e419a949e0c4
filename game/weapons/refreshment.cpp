/*
 * Works out both effects of one food or drink as plain arithmetic on its arguments, changing no
 * state itself.
 */
#include "game/weapons/refreshment.h"

namespace game {

Refreshment refreshment(float needPoints, int needToRemove, float hitPoints, float maximumHitPoints,
                        int healthToRestore) {
    const float remove = static_cast<float>(needToRemove);
    const float restore = static_cast<float>(healthToRestore);
    // Need 30 with 50 to remove gives -30; health 90 of 100 with 25 to restore gives 10.
    return {needPoints - remove > 0 ? -remove : -needPoints,
            hitPoints + restore < maximumHitPoints ? restore : maximumHitPoints - hitPoints};
}

}  // namespace game
