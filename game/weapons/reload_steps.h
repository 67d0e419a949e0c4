#pragma once
// The arithmetic of a reload, apart from the component: how bullets move from the spare
// ammunition into the magazine, for a whole magazine at once or batch by batch.

namespace game {

// The counts a reload reads and moves.
struct ReloadCounts {
    int bulletsLeft = 0;      // in the magazine
    int bulletsPerClip = 0;   // magazine size
    int bulletsToReload = 1;  // one batch of a shell-by-shell reload [Limit: >= 1]
    int ammo = 0;             // spare
    int bulletsReloaded = 0;  // loaded in this shell-by-shell sequence
};

// What one shell-by-shell step found and did.
struct ShellStep {
    int bulletsNeeded = 0;  // missing before the step
    bool wasFull = false;   // nothing was missing: the sequence ends here
    bool moreToLoad = false;  // another batch is missing and spare ammunition is left
};

// A batch of zero would make every step load nothing, so the chain would never end.
int clampBulletsToReload(int bulletsToReload, int bulletsPerClip);

// Fills the magazine from the spare, or empties the spare into it when it is short. A magazine
// reload ends with this, and so does one completed at once when a sprint cuts it past half.
// Returns the bullets that were missing.
int refillMagazine(ReloadCounts& counts);

// Loads one batch: the last, partial batch fills the magazine; a batch the spare cannot cover
// loads what is left.
ShellStep loadShellBatch(ReloadCounts& counts);

// Fire may cut a shell-by-shell reload short once two batches are in and one interval has
// passed since the sequence began, at any moment of the wait for the next batch.
bool shellReloadInterruptible(int bulletsReloaded, int bulletsToReload, float now, float sequenceStart,
                              float reloadTime);

}  // namespace game
