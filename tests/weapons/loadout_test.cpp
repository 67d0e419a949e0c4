// The weapons a mission hands the player, by mission number and darkness.
#include <gtest/gtest.h>

#include "game/weapons/player_weapons.h"

namespace weapontest {
namespace {

namespace slot = game::weapon_slot;

// Calls missionLoadout directly, with no scene loaded, and runs every row both lit and dark, so
// primary and secondary are shown not to depend on darkness.
TEST(MissionLoadout, FollowsTheMissionNumberAndTheDarkTakesTheMeleeSlot) {
    struct Case {
        int levelNo;
        int primary, secondary;
    };
    // The rows sit on both sides of each change of primary: 5 to 6, 7 to 8, and 9 to 10, where the
    // guns end. Numbers outside the missions, -3 included, must give NULL_ rather than fail.
    const Case cases[] = {
        {1, slot::M9, slot::NULL_},     {2, slot::MP5, slot::SHOTGUN}, {5, slot::MP5, slot::SHOTGUN},
        {6, slot::AK47, slot::SHOTGUN}, {7, slot::AK47, slot::SHOTGUN}, {8, slot::M4, slot::SHOTGUN},
        {9, slot::M4, slot::SHOTGUN},   {0, slot::NULL_, slot::NULL_},  {10, slot::NULL_, slot::NULL_},
        {-3, slot::NULL_, slot::NULL_},
    };
    for (const Case& c : cases)
        for (const bool dark : {false, true}) {
            const game::MissionLoadout loadout = game::missionLoadout(c.levelNo, dark);
            EXPECT_EQ(loadout.primary, c.primary) << "mission " << c.levelNo << " dark " << dark;
            EXPECT_EQ(loadout.secondary, c.secondary) << "mission " << c.levelNo << " dark " << dark;
            // Melee ignores the mission number: mission 10 has no guns yet still expects KATANA
            // when lit, and NULL_ when dark.
            EXPECT_EQ(loadout.melee, dark ? slot::NULL_ : slot::KATANA) << "mission " << c.levelNo << " dark " << dark;
        }
}

}  // namespace
}  // namespace weapontest
