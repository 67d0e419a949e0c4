/*
 * Answers questions about a shot's impact from values alone, keeping no state between calls. A
 * surface tag selects a row of emitter, clips and marks, while takesMark decides separately, from
 * tag and layer, whether a mark is allowed at all. The remaining functions work out loudness, the
 * scale that cancels a stretched parent, rounding and chip speed.
 */
#include "game/weapons/surface_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace game::surface {

namespace {

using enum Emitter;

constexpr SurfaceRow kOtherRow{Metal, false, Clips::Default, Clips::DefaultMelee, Marks::Dirt, Marks::DirtMelee};

// Grass, gravel and sand have sets of their own, so the ground of a level reads as what it is;
// melee on them sounds and marks as dirt.
constexpr std::array<std::pair<std::string_view, SurfaceRow>, 10> kTable{{
    {"Dirt", {Dirt, true, Clips::Default, Clips::DefaultMelee, Marks::Dirt, Marks::DirtMelee}},
    {"Metal", {Metal, true, Clips::Metal, Clips::MetalMelee, Marks::Metal, Marks::MetalMelee}},
    {"Wood", {Wood, true, Clips::Wood, Clips::WoodMelee, Marks::Wood, Marks::WoodMelee}},
    {"Stone", {Stone, true, Clips::Stone, Clips::StoneMelee, Marks::Stone, Marks::DirtMelee}},
    {"Glass", {Glass, false, Clips::Glass, Clips::Glass, Marks::Glass, Marks::Glass}},
    {"Water", {Water, false, Clips::Water, Clips::Water, Marks::None, Marks::None}},
    {"Flesh", {Flesh, false, Clips::Flesh, Clips::FleshMelee, Marks::None, Marks::None}},
    {"Grass", {Grass, true, Clips::Grass, Clips::DefaultMelee, Marks::Dirt, Marks::DirtMelee}},
    {"Gravel", {Gravel, true, Clips::Gravel, Clips::DefaultMelee, Marks::Dirt, Marks::DirtMelee}},
    {"Sand", {Sand, true, Clips::Sand, Clips::DefaultMelee, Marks::Dirt, Marks::DirtMelee}},
}};

constexpr std::array<std::string_view, 5> kUnmarkedTags{"NoHitMark", "PickUp", "Flesh", "Usable", "Water"};
constexpr int kUnmarkedLayerA = 9;
constexpr int kCharacterLayer = 13;

// The tolerance is on the squared distance, so scales within about 0.00001 of one count as
// unscaled.
bool isOne(engine::Vec3 scale) { return (scale - engine::Vec3::one).sqrMagnitude() < 1e-10f; }

engine::Vec3 reciprocal(engine::Vec3 s) { return {1.0f / s.x, 1.0f / s.y, 1.0f / s.z}; }

}  // namespace

SurfaceRow rowFor(std::string_view tag) {
    for (const auto& [name, row] : kTable)
        if (name == tag) return row;
    return kOtherRow;
}

// Either an excluded layer or an excluded tag is enough to refuse the mark.
bool takesMark(std::string_view tag, int layer) {
    if (layer == kUnmarkedLayerA || layer == kCharacterLayer) return false;
    return std::find(kUnmarkedTags.begin(), kUnmarkedTags.end(), tag) == kUnmarkedTags.end();
}

// The order decides: a semi-automatic weapon firing eight projectiles gets 0.2 for each, because
// the projectile count is tested before the fire mode.
float impactVolume(const Shooter& shooter) {
    if (shooter.npcAttack || shooter.meleeActive) return 1.0f;
    if (shooter.projectileCount > 1) return 0.2f;
    return shooter.semiAuto ? 1.0f : 0.8f;
}

// Only one level is cancelled, never the product of both. A hit object scaled (2, 1, 1) gives
// (0.5, 1, 1) whatever its parent; an unscaled child of a parent scaled (4, 4, 4) gives 0.25 on
// each axis. No component of the scale used may be zero.
engine::Vec3 holderScale(engine::Vec3 hitLocalScale, bool hitIsRoot, std::optional<engine::Vec3> parentLocalScale) {
    if (!isOne(hitLocalScale) || hitIsRoot) return reciprocal(hitLocalScale);
    if (parentLocalScale && !isOne(*parentLocalScale)) return reciprocal(*parentLocalScale);
    return engine::Vec3::one;
}

int roundHalfEven(float x) {
    // Flooring keeps the remainder in [0, 1) for negative input too: -2.5 gives -3 and 0.5, and as
    // -3 is odd the result is -2.
    const float down = std::floor(x);
    const float rest = x - down;
    const auto whole = static_cast<int>(down);
    if (rest > 0.5f) return whole + 1;
    if (rest < 0.5f) return whole;
    return whole % 2 == 0 ? whole : whole + 1;
}

// The draw is clamped, not rescaled, so the end values come up more often. With a start speed of 4
// and u = 0.9, a fast chip leaves at 7 and a slow one at 3.6.
float flingSpeed(float startSpeed, bool fast, float u) {
    return fast ? startSpeed * (1.0f + std::clamp(u, 0.25f, 0.75f)) : startSpeed * std::clamp(u, 0.1f, 1.0f);
}

}  // namespace game::surface
