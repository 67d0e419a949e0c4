/*
 * Checks the arithmetic of reloading on plain counts, with no scene and no running clock. A table
 * row fills a fresh ReloadCounts, one call changes it in place, and the result is compared with
 * the row. The chain helper instead keeps passing the same counts through shell steps, so each
 * step starts from what the last one left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/weapons/reload_steps.h"

namespace {

using game::ReloadCounts;

struct MagazineCase {
    const char* name;
    int left, perClip, ammo;
    int expectLeft, expectAmmo;
};

TEST(ReloadSteps, RefillMagazine) {
    const MagazineCase cases[] = {
        {"spare covers part of the need", 5, 30, 10, 15, 0},
        {"spare covers the need", 5, 30, 90, 30, 65},
        {"spare exactly the need", 0, 8, 8, 8, 0},
        {"already full", 30, 30, 40, 30, 40},
        {"no spare", 3, 30, 0, 3, 0},
    };
    for (const MagazineCase& c : cases) {
        // The batch is set to the clip size here. With 5 of 30 left the need is 25, so 10 spare
        // gives 15 and 0, and 90 spare gives 30 and 65.
        ReloadCounts counts{c.left, c.perClip, c.perClip, c.ammo, 0};
        game::refillMagazine(counts);
        EXPECT_EQ(counts.bulletsLeft, c.expectLeft) << c.name;
        EXPECT_EQ(counts.ammo, c.expectAmmo) << c.name;
    }
}

struct BatchCase {
    const char* name;
    int left, perClip, batch, ammo, reloaded;
    int expectLeft, expectAmmo, expectReloaded;
    bool wasFull, moreToLoad;
};

// The reloaded count is not the number of shells moved. A partial batch of two that loads one
// shell still adds two (4 to 6), a full magazine goes from 6 to 7 with nothing loaded, and a spare
// short of the batch adds nothing even when a shell goes in.
TEST(ReloadSteps, OneShellBatch) {
    const BatchCase cases[] = {
        {"one shell of six missing", 2, 8, 1, 24, 0, 3, 23, 1, false, true},
        {"the last shell", 7, 8, 1, 24, 5, 8, 23, 6, false, false},
        {"a full batch of two", 2, 8, 2, 24, 0, 4, 22, 2, false, true},
        {"a partial last batch", 7, 8, 2, 24, 4, 8, 23, 6, false, false},
        {"spare short of a full batch", 2, 8, 2, 1, 0, 3, 0, 0, false, false},
        {"spare short of a partial batch", 7, 8, 3, 0, 0, 7, 0, 0, false, false},
        {"the last spare shell", 2, 8, 1, 1, 1, 3, 0, 2, false, false},
        {"already full", 8, 8, 1, 24, 6, 8, 24, 7, true, false},
    };
    for (const BatchCase& c : cases) {
        ReloadCounts counts{c.left, c.perClip, c.batch, c.ammo, c.reloaded};
        const game::ShellStep step = game::loadShellBatch(counts);
        EXPECT_EQ(counts.bulletsLeft, c.expectLeft) << c.name;
        EXPECT_EQ(counts.ammo, c.expectAmmo) << c.name;
        EXPECT_EQ(counts.bulletsReloaded, c.expectReloaded) << c.name;
        EXPECT_EQ(step.wasFull, c.wasFull) << c.name;
        EXPECT_EQ(step.moreToLoad, c.moreToLoad) << c.name;
    }
}

// The magazine after each step of a chain, until a step says nothing more is to load.
std::vector<int> chain(ReloadCounts counts) {
    std::vector<int> magazine;
    // The bound turns a chain that would not end into a failed comparison instead of a hung test.
    for (int guard = 0; guard < 64; ++guard) {
        const game::ShellStep step = game::loadShellBatch(counts);
        magazine.push_back(counts.bulletsLeft);
        if (!step.moreToLoad) break;
    }
    return magazine;
}

TEST(ReloadSteps, ShellChains) {
    EXPECT_EQ(chain({2, 8, 1, 24, 0}), (std::vector<int>{3, 4, 5, 6, 7, 8}));
    // Running dry loads what is left and stops.
    EXPECT_EQ(chain({2, 8, 1, 2, 0}), (std::vector<int>{3, 4}));
    // The first batch of three leaves one spare shell, and the second step loads just that one.
    EXPECT_EQ(chain({1, 8, 3, 4, 0}), (std::vector<int>{4, 5}));
}

TEST(ReloadSteps, BatchIsAtLeastOne) {
    EXPECT_EQ(game::clampBulletsToReload(0, 8), 1);
    EXPECT_EQ(game::clampBulletsToReload(-3, 8), 1);
    EXPECT_EQ(game::clampBulletsToReload(50, 30), 30);
    EXPECT_EQ(game::clampBulletsToReload(1, 8), 1);
    // With a clip size of zero the lower bound of one wins over the upper bound.
    EXPECT_EQ(game::clampBulletsToReload(5, 0), 1);
    // With the clamp, a chain with a zero batch setting ends.
    const int batch = game::clampBulletsToReload(0, 8);
    EXPECT_EQ(chain({6, 8, batch, 24, 0}).size(), 2u);
}

// Both conditions must hold: two whole batches counted, so 3 shells at a batch of 2 fall short of
// 4, and a full interval since the start, where exactly one is enough.
TEST(ReloadSteps, FireCutsAShellReloadAfterTwoBatchesAndOneInterval) {
    struct Case {
        int reloaded, batch;
        float now;
        bool expect;
    } const cases[] = {
        {1, 1, 5.0f, false},   // one shell in
        {2, 1, 0.5f, false},   // two in, less than an interval since the start
        {2, 1, 1.0f, true},    // the moment the second shell loads
        {2, 1, 1.4f, true},    // any moment of the wait for the third
        {5, 1, 4.9f, true},
        {3, 2, 3.0f, false},   // a batch and a half of two
        {4, 2, 3.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::shellReloadInterruptible(c.reloaded, c.batch, 10.0f + c.now, 10.0f, 1.0f), c.expect)
            << c.reloaded << " loaded at +" << c.now;
}

}  // namespace
