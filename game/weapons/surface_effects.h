#pragma once
// The plain rules of a shot's impact: which emitter, clip list and mark list a surface tag
// takes, which hits take no mark, how loud the impact is, how a mark's holder cancels the scale
// of what it sticks to. Free of the world, so tests drive them as tables.
#include <optional>
#include <string_view>

#include "engine/math/vec.h"

namespace game::surface {

// The impact emitters; Flesh is the pooled blood burst instead of an emitter.
enum class Emitter { Dirt, Metal, Wood, Stone, Glass, Water, Grass, Gravel, Sand, Flesh };

// The impact clip lists.
enum class Clips {
    Default,
    DefaultMelee,
    Metal,
    MetalMelee,
    Wood,
    WoodMelee,
    Stone,
    StoneMelee,
    Glass,
    Water,
    Flesh,
    FleshMelee,
    Grass,
    Gravel,
    Sand,
};

// The lists of mark pool indices; None leaves no mark.
enum class Marks { Dirt, Metal, Wood, Glass, Stone, DirtMelee, MetalMelee, WoodMelee, None };

struct SurfaceRow {
    Emitter emitter;
    bool fling;  // chips fly out along the surface normal
    Clips bulletClips;
    Clips meleeClips;
    Marks bulletMarks;
    Marks meleeMarks;

    Clips clips(bool melee) const { return melee ? meleeClips : bulletClips; }
    Marks marks(bool melee) const { return melee ? meleeMarks : bulletMarks; }
};

// The row of a hit object's tag; any tag not in the table takes the metal emitter without
// flinging, the default clips and dirt marks.
SurfaceRow rowFor(std::string_view tag);

// Whether a hit on an object with this tag and layer may leave a mark.
bool takesMark(std::string_view tag, int layer);

// What fired the shot, for its impact's loudness.
struct Shooter {
    bool npcAttack = false;
    bool meleeActive = false;
    int projectileCount = 1;
    bool semiAuto = false;
};
float impactVolume(const Shooter& shooter);

// The local scale of a mark's holder parented to the hit object, so the mark keeps its size:
// the reciprocal of the hit object's own scale when it is scaled or a root, else of its parent's.
engine::Vec3 holderScale(engine::Vec3 hitLocalScale, bool hitIsRoot, std::optional<engine::Vec3> parentLocalScale);

// Rounds to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(float x);

// The speed a flung chip leaves with: fast (1.25 to 1.75 of the start speed) when `fast`, else
// 0.1 to 1 of it, `u` a random value in [0, 1].
float flingSpeed(float startSpeed, bool fast, float u);

}  // namespace game::surface
