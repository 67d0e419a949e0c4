/*
 * Computes where an enemy's shot goes, how hard it hits and pushes, and how loud it sounds, from
 * its arguments alone; randomness comes from the generator passed in.
 */
#include "game/enemies/attack_rules.h"

#include <algorithm>

#include "engine/core/random.h"

namespace game::attack_rules {

engine::Vec3 aimPoint(const AimInput& in, engine::Random& random) {
    const engine::Vec3 seen = in.lastVisibleTargetPosition;
    if (engine::distance(in.npcPosition, seen) <= kExactAimDistance) return seen;
    const float a = in.inaccuracy;
    const float x = random.range(-a, a);
    const float y = random.range(-a, a);
    const float z = random.range(-a, a);
    engine::Vec3 aim = seen + engine::Vec3{x, y, z};
    if (in.raiseToEyes) aim = aim + in.playerUp * in.targetEyeHeight;
    return aim;
}

// A damage of 10 gives between 20 and 21.
float damageAmount(float damage, engine::Random& random) { return 2.0f * random.range(damage, damage + 0.5f); }

engine::Vec3 shotDirection(engine::Vec3 from, engine::Vec3 to) {
    const engine::Vec3 d = to - from;
    const float length = d.magnitude();
    return length <= 1e-5f ? engine::Vec3{} : d * (1.0f / length);
}

// With range 20, a point 30 away gives 21 and one 5 away gives 5.
float rayLength(float range, engine::Vec3 from, engine::Vec3 to) {
    return std::min(range + 1.0f, engine::distance(from, to));
}

// A step of 0.02 divides by 2, so force 50 becomes 25.
engine::Vec3 pushForce(engine::Vec3 direction, float force, float fixedStep) {
    return direction * (force / (fixedStep * 100.0f));
}

// Volume 0.4 gives 2; 0.05 would give 16 and is capped at 8.
float fireVolumeScale(float sourceVolume) { return std::min(kFireVolume / sourceVolume, kMaxVolumeScale); }

}  // namespace game::attack_rules
