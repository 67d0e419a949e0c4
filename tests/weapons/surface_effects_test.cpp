// The rules of an impact as tables: what each surface tag takes, which hits leave no mark, how
// loud an impact is, how a mark's holder cancels the scale of what it sticks to.
#include <gtest/gtest.h>

#include <string>

#include "game/weapons/surface_effects.h"

namespace {

using namespace game::surface;

// One tag with one kind of hit. The emitter and fling belong to the tag alone, while clips and
// marks may differ between bullet and melee.
struct RowCase {
    std::string tag;
    bool melee;
    Emitter emitter;
    bool fling;
    Clips clips;
    Marks marks;
};

// Tags are matched by exact case, so "dirt" gets the same fallback row as "Untagged" and not the
// row of "Dirt". The melee choice is made per column: Glass keeps the same clips and marks for
// both kinds of hit, and Flesh changes its clips but has no mark either way.
TEST(SurfaceEffectsTest, EachTagTakesItsEmitterClipsAndMarks) {
    const RowCase cases[] = {
        {"Dirt", false, Emitter::Dirt, true, Clips::Default, Marks::Dirt},
        {"Dirt", true, Emitter::Dirt, true, Clips::DefaultMelee, Marks::DirtMelee},
        {"Metal", false, Emitter::Metal, true, Clips::Metal, Marks::Metal},
        {"Metal", true, Emitter::Metal, true, Clips::MetalMelee, Marks::MetalMelee},
        {"Wood", true, Emitter::Wood, true, Clips::WoodMelee, Marks::WoodMelee},
        // A blade on stone sounds as stone and cuts as dirt.
        {"Stone", true, Emitter::Stone, true, Clips::StoneMelee, Marks::DirtMelee},
        {"Stone", false, Emitter::Stone, true, Clips::Stone, Marks::Stone},
        {"Glass", true, Emitter::Glass, false, Clips::Glass, Marks::Glass},
        {"Water", false, Emitter::Water, false, Clips::Water, Marks::None},
        {"Flesh", false, Emitter::Flesh, false, Clips::Flesh, Marks::None},
        {"Flesh", true, Emitter::Flesh, false, Clips::FleshMelee, Marks::None},
        {"Grass", false, Emitter::Grass, true, Clips::Grass, Marks::Dirt},
        {"Gravel", true, Emitter::Gravel, true, Clips::DefaultMelee, Marks::DirtMelee},
        {"Sand", false, Emitter::Sand, true, Clips::Sand, Marks::Dirt},
        // Anything else: the metal emitter without flinging, the default clips, a dirt mark.
        {"Untagged", false, Emitter::Metal, false, Clips::Default, Marks::Dirt},
        {"Untagged", true, Emitter::Metal, false, Clips::DefaultMelee, Marks::DirtMelee},
        {"dirt", false, Emitter::Metal, false, Clips::Default, Marks::Dirt},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.tag + (c.melee ? " melee" : " bullet"));
        const SurfaceRow row = rowFor(c.tag);
        EXPECT_EQ(row.emitter, c.emitter);
        EXPECT_EQ(row.fling, c.fling);
        EXPECT_EQ(row.clips(c.melee), c.clips);
        EXPECT_EQ(row.marks(c.melee), c.marks);
    }
}

// Either the tag or the layer can rule a mark out. Wood takes one on layer 8 but not on 9 or 13,
// while Flesh and PickUp are refused even on layer 0, where Stone is marked.
TEST(SurfaceEffectsTest, MarksStayOffExcludedTagsAndLayers) {
    const struct {
        std::string tag;
        int layer;
        bool marked;
    } cases[] = {
        {"Stone", 0, true},     {"Untagged", 1, true}, {"Wood", 8, true},     {"Wood", 9, false},
        {"Wood", 13, false},    {"Metal", 12, true},   {"NoHitMark", 0, false}, {"PickUp", 0, false},
        {"Usable", 0, false},   {"Flesh", 0, false},   {"Water", 4, false},   {"Dirt", 14, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag + " on layer " + std::to_string(c.layer));
        EXPECT_EQ(takesMark(c.tag, c.layer), c.marked);
    }
}

// The order of the checks matters. An NPC attack or an active melee gives full volume even with
// eight projectiles, and the projectile count is weighed before semiAuto: both together give 0.2,
// where semiAuto alone gives 1.
TEST(SurfaceEffectsTest, ImpactLoudnessFollowsWhatFired) {
    EXPECT_FLOAT_EQ(impactVolume({.npcAttack = true, .projectileCount = 8}), 1.0f);
    EXPECT_FLOAT_EQ(impactVolume({.meleeActive = true, .projectileCount = 8}), 1.0f);
    EXPECT_FLOAT_EQ(impactVolume({.projectileCount = 8, .semiAuto = true}), 0.2f);  // a shotgun pellet
    EXPECT_FLOAT_EQ(impactVolume({.semiAuto = true}), 1.0f);                         // a pistol
    EXPECT_FLOAT_EQ(impactVolume({}), 0.8f);                                          // an automatic rifle
}

// The holder's scale is the reciprocal on each axis, so holder and object multiply back to one and
// the mark is not stretched.
TEST(SurfaceEffectsTest, AMarksHolderCancelsTheScaleOfWhatItSticksTo) {
    const engine::Vec3 one = engine::Vec3::one;
    const auto expectScale = [](engine::Vec3 got, engine::Vec3 want) {
        EXPECT_FLOAT_EQ(got.x, want.x);
        EXPECT_FLOAT_EQ(got.y, want.y);
        EXPECT_FLOAT_EQ(got.z, want.z);
    };
    expectScale(holderScale({2, 1, 1}, false, one), {0.5f, 1, 1});
    // No parent scale is passed here, so the object's own scale alone decides: 4 becomes 0.25 and
    // 0.5 becomes 2.
    expectScale(holderScale({27, 4, 0.5f}, true, std::nullopt), {1 / 27.0f, 0.25f, 2});
    // An unscaled child of a scaled parent takes the parent's reciprocal.
    expectScale(holderScale(one, false, engine::Vec3{4, 4, 2}), {0.25f, 0.25f, 0.5f});
    expectScale(holderScale(one, false, one), one);
    expectScale(holderScale(one, true, std::nullopt), one);
}

// A tie goes to the even neighbour, so 0.5 gives 0 and 2.5 gives 2, where rounding halves up would
// give 1 and 3. The rows at 2.49 and 2.51 show that only exact ties are treated this way.
TEST(SurfaceEffectsTest, BurstCountsRoundHalvesToEven) {
    const struct {
        float rate;
        int count;
    } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {2.49f, 2}, {2.51f, 3}, {8, 8}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.rate), c.count) << c.rate;
}

// The last argument runs from 0 to 1 and picks a speed within the range, and the flag chooses
// which range applies.
TEST(SurfaceEffectsTest, FlungChipsLeaveAtATenthToOneAndThreeQuartersOfTheStartSpeed) {
    EXPECT_FLOAT_EQ(flingSpeed(4, false, 0), 0.4f);
    EXPECT_FLOAT_EQ(flingSpeed(4, false, 1), 4);
    // Halfway gives 2, plainly 4 times 0.5. A blend from 0.4 to 4 would give 2.2, so the tenth
    // acts as a floor on the factor and not as the start of a blend.
    EXPECT_FLOAT_EQ(flingSpeed(4, false, 0.5f), 2);
    EXPECT_FLOAT_EQ(flingSpeed(4, true, 0), 5);
    EXPECT_FLOAT_EQ(flingSpeed(4, true, 1), 7);
    // With the flag set the factor runs evenly from 1.25 to 1.75, so halfway is 4 times 1.5.
    EXPECT_FLOAT_EQ(flingSpeed(4, true, 0.5f), 6);
}

}  // namespace
