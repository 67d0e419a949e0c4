/*
 * Turns the colliders a blast reaches into damage and pushes. The caller fills its Target list
 * with the help of victimOf and falloffDamage, deals damage from the list that onePerVictim thins,
 * and gives pushBodies the full list, so that struck parts with bodies of their own still move.
 * Hits find their component by HitRow, and nothing is kept between calls.
 */
#include "game/weapons/blast.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/player/krelplayer.h"

namespace game::blast {

namespace {

WeaponHitReceiver* receiverFor(const engine::SceneObject& object, HitRow row) {
    for (WeaponHitReceiver* receiver : object.getComponents<WeaponHitReceiver>())
        if (receiver->hitRow() == row) return receiver;
    return nullptr;
}

}  // namespace

float falloffDamage(float explosionDamage, float distance, float radius) {
    // Written as a negation so that a NaN radius is refused along with zero and negative ones,
    // before the division.
    if (!(radius > 0)) return 0;
    // With damage 200 and radius 7, a distance of 3.5 gives 200 * 0.5 = 100. Past the radius the
    // factor would turn negative, and the clamp keeps the blast from healing.
    return explosionDamage * engine::clamp01(1 - distance / radius);
}

engine::SceneObject* victimOf(engine::SceneObject& object) {
    for (engine::SceneObject* o = &object; o; o = o->parent()) {
        if (receiverFor(*o, HitRow::CharacterDamage)) return o;
        if (o->getComponent<krelplayer>()) return o;
    }
    return nullptr;
}

std::vector<Target> onePerVictim(std::span<const Target> targets) {
    std::vector<Target> kept;
    for (const Target& target : targets) {
        // A null victim matches nothing, so props and level pieces are all kept.
        const auto same = std::find_if(kept.begin(), kept.end(), [&target](const Target& k) {
            return target.victim && k.victim == target.victim;
        });
        if (same == kept.end()) {
            kept.push_back(target);
        } else if (target.damage > same->damage) {
            *same = target;
        }
    }
    return kept;
}

bool deliverFirst(engine::SceneObject& object, std::span<const HitRow> rows, const WeaponHit& hit) {
    for (const HitRow row : rows)
        if (WeaponHitReceiver* receiver = receiverFor(object, row)) {
            receiver->receiveWeaponHit(hit);
            return true;
        }
    return false;
}

void hitCharacter(engine::SceneObject& object, const WeaponHit& hit) {
    // A part hands the hit on to its character unscaled, since a blast is not the player's shot.
    static constexpr HitRow rows[] = {HitRow::LocationDamage, HitRow::CharacterDamage};
    deliverFirst(object, rows, hit);
}

void pushBodies(std::span<const Target> targets, engine::Vec3 centre, float radius, float blastForce) {
    std::vector<engine::Rigidbody*> pushed;
    for (const Target& target : targets) {
        engine::Rigidbody* body = target.object ? target.object->getComponent<engine::Rigidbody>() : nullptr;
        if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
        pushed.push_back(body);
        // An impulse changes speed by its size over the mass, so the factor gives light and heavy
        // bodies the same kick at the same distance.
        body->addExplosionForce(blastForce * body->mass, centre, radius, 3, engine::ForceMode::Impulse);
    }
}

}  // namespace game::blast
