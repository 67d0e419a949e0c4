/*
 * Tests the pass that pushes overlapping discs apart, on plain data with no world or mesh. Each
 * test fills a list of discs, has the spacer change it in place and reads the positions back by
 * index, so the order of the list must survive the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/nav_spacing.h"

using engine::NavDisc;
using engine::NavSpacer;

namespace {

float flatDistance(const NavDisc& a, const NavDisc& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// With a radius of 0.3 two discs touch at 0.6 m, and with a height of 1.8 one of them at y = 2 is
// clear of the other's head.
NavDisc disc(float x, float z, bool movable = true, float y = 0.0f) { return {x, y, z, 0.3f, 1.8f, movable}; }

}  // namespace

TEST(NavSpacer, PartsPairsByWhatEachMayMove) {
    struct Case {
        const char* name;
        NavDisc a, b;
        float wantAx, wantBx;  // along x, where each ends
    };
    // In the first row the discs are 0.4 apart and need 0.6, so each moves 0.1. In the second the
    // held disc cannot move and the other takes the full 0.2.
    const Case cases[] = {
        {"both movable share the push", disc(0.0f, 0), disc(0.4f, 0), -0.1f, 0.5f},
        {"a held disc pushes the other the whole way", disc(0.0f, 0, false), disc(0.4f, 0), 0.0f, 0.6f},
        {"touching discs stay put", disc(0.0f, 0), disc(0.6f, 0), 0.0f, 0.6f},
        {"one above the other's head is left alone", disc(0.0f, 0), disc(0.2f, 0, true, 2.0f), 0.0f, 0.2f},
        {"two held discs are left alone", disc(0.0f, 0, false), disc(0.2f, 0, false), 0.0f, 0.2f},
    };
    // One spacer serves all the cases, so anything it kept from an earlier list would show up in a
    // later row.
    NavSpacer spacer;
    for (const Case& c : cases) {
        std::vector<NavDisc> discs{c.a, c.b};
        spacer.spread(discs, 1);
        EXPECT_NEAR(discs[0].x, c.wantAx, 1e-5f) << c.name;
        EXPECT_NEAR(discs[1].x, c.wantBx, 1e-5f) << c.name;
        EXPECT_FLOAT_EQ(discs[0].z, 0.0f) << c.name;
    }
}

TEST(NavSpacer, AHeapOnOnePointSpreadsOutWithinItsPasses) {
    // Fifty on one spot and on top of each other: the coincident ones still need a way apart.
    std::vector<NavDisc> discs;
    // Odd and even discs sit 1 mm apart, so the heap holds both exact duplicates, which have no
    // direction between them, and pairs that are almost duplicates.
    for (int i = 0; i < 50; ++i) discs.push_back(disc(1.0f + 0.001f * static_cast<float>(i % 2), 2.0f));
    discs.push_back(disc(1.0f, 2.0f, false));
    NavSpacer spacer;
    for (int update = 0; update < 20; ++update) spacer.spread(discs, 10);
    int overlapping = 0;
    // Compares each pair once and adds 1 for each closer than 0.55, which forgives 5 cm of the
    // full 0.6.
    for (std::size_t i = 0; i < discs.size(); ++i)
        for (std::size_t j = i + 1; j < discs.size(); ++j) overlapping += flatDistance(discs[i], discs[j]) < 0.55f;
    EXPECT_EQ(overlapping, 0);
    EXPECT_FLOAT_EQ(discs.back().x, 1.0f) << "the held disc never moves";
    EXPECT_FLOAT_EQ(discs.back().z, 2.0f);
}

TEST(NavSpacer, ABrokenPositionIsLeftOutAndTheRestStillPart) {
    // Two sound discs next to a NaN and a finite but enormous coordinate: neither may spoil the
    // sound pair, and both must come back unchanged.
    std::vector<NavDisc> discs{disc(0.0f, 0), disc(0.4f, 0), disc(std::nanf(""), 0), disc(1e30f, 0)};
    NavSpacer spacer;
    spacer.spread(discs, 4);
    EXPECT_NEAR(flatDistance(discs[0], discs[1]), 0.6f, 1e-5f);
    EXPECT_TRUE(std::isnan(discs[2].x));
    EXPECT_FLOAT_EQ(discs[3].x, 1e30f);
}
