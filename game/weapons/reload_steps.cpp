/*
 * Moves rounds from the reserve into the magazine, either all at once or one batch per step, by
 * updating the caller's ReloadCounts in place. The timing check takes its times as arguments, so
 * no clock is read here.
 */
#include "game/weapons/reload_steps.h"

#include <algorithm>

namespace game {

int clampBulletsToReload(int bulletsToReload, int bulletsPerClip) {
    // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when its
    // bounds cross.
    return std::clamp(bulletsToReload, 1, std::max(1, bulletsPerClip));
}

int refillMagazine(ReloadCounts& c) {
    const int needed = c.bulletsPerClip - c.bulletsLeft;
    if (c.ammo >= needed) {
        c.bulletsLeft = c.bulletsPerClip;
        c.ammo -= needed;
    } else {
        c.bulletsLeft += c.ammo;
        c.ammo = 0;
    }
    // The shortage before the refill, not the number of rounds moved: with 10 needed and 4 in
    // reserve it still returns 10.
    return needed;
}

ShellStep loadShellBatch(ReloadCounts& c) {
    const int batch = c.bulletsToReload;
    ShellStep step;
    step.bulletsNeeded = c.bulletsPerClip - c.bulletsLeft;
    if (step.bulletsNeeded < batch) {
        if (c.ammo >= step.bulletsNeeded) {
            c.bulletsLeft = c.bulletsPerClip;
            c.ammo -= step.bulletsNeeded;
            c.bulletsReloaded += batch;
        } else {
            c.bulletsLeft += c.ammo;
            c.ammo = 0;
        }
    } else if (c.ammo >= batch) {
        c.ammo -= batch;
        c.bulletsLeft += batch;
        c.bulletsReloaded += batch;
    } else {
        c.bulletsLeft += c.ammo;
        c.ammo = 0;
    }
    step.wasFull = step.bulletsNeeded < 1;
    // Compares the need from before this batch with the reserve left after it. Clip 8, 5 loaded,
    // batch 2, reserve 10: need 3, so 7 are loaded and another step follows; then need 1 fills the
    // clip and ends it.
    step.moreToLoad = batch < step.bulletsNeeded && c.ammo > 0;
    return step;
}

bool shellReloadInterruptible(int bulletsReloaded, int bulletsToReload, float now, float sequenceStart,
                              float reloadTime) {
    // With batches of 2, bulletsReloaded must reach 4 and reloadTime must have passed since
    // sequenceStart.
    return bulletsReloaded >= 2 * bulletsToReload && now - sequenceStart >= reloadTime;
}

}  // namespace game
