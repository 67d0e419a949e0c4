#pragma once
// What explosive props and mines share: the fall-off arithmetic, the targets a blast reaches and
// how it hands them damage and a push. A character (or the player) made of several colliders is
// hurt once per blast, by the part the blast hurts most.
#include <span>
#include <vector>

#include "engine/math/vec.h"
#include "game/weapons/weapon_hit.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace game::blast {

// Damage at `distance` from the centre of a blast of `explosionDamage` reaching `radius`:
// linear, nothing at or past the radius.
float falloffDamage(float explosionDamage, float distance, float radius);

// The object that takes a hit on `object` as a whole: the character (its damage component) or the
// player above it, or null for a prop or the level.
engine::SceneObject* victimOf(engine::SceneObject& object);

// A collider the blast reaches in the open, and what it deals there.
struct Target {
    engine::Collider* collider = nullptr;
    engine::SceneObject* object = nullptr;  // the collider's object
    engine::SceneObject* victim = nullptr;  // victimOf(object)
    float damage = 0;
};

// One target per victim (the one dealt the most, where the first of them stood), every other
// target as it came.
std::vector<Target> onePerVictim(std::span<const Target> targets);

// The first row of `rows` that `object` answers, given `hit`; true when one was.
bool deliverFirst(engine::SceneObject& object, std::span<const HitRow> rows, const WeaponHit& hit);
// A character's body part or main collider: its own damage row, once.
void hitCharacter(engine::SceneObject& object, const WeaponHit& hit);

// The physics blast on every target's body (each body once): `blastForce` per unit of its mass.
void pushBodies(std::span<const Target> targets, engine::Vec3 centre, float radius, float blastForce);

}  // namespace game::blast
