#pragma once
// The arithmetic of an enemy's shot, apart from the scene so it can be checked by table.
#include "engine/math/vec.h"

namespace engine {
class Random;
}

namespace game::attack_rules {

// Within this distance a blow lands exactly where the target was last seen.
inline constexpr float kExactAimDistance = 2.5f;
inline constexpr float kFlashShare = 0.33f;
inline constexpr float kFireVolume = 0.8f;
// A tiny source volume would otherwise ask for a huge gain to reach the fire volume.
inline constexpr float kMaxVolumeScale = 8.0f;

struct AimInput {
    engine::Vec3 npcPosition;
    engine::Vec3 lastVisibleTargetPosition;
    float inaccuracy = 0;
    bool raiseToEyes = false;  // the target is the player, standing
    engine::Vec3 playerUp{0, 1, 0};
    float targetEyeHeight = 0;
};

engine::Vec3 aimPoint(const AimInput& in, engine::Random& random);
// Each hit deals twice a uniform value in [damage, damage + 0.5].
float damageAmount(float damage, engine::Random& random);
// Unit direction, or zero when the two points coincide.
engine::Vec3 shotDirection(engine::Vec3 from, engine::Vec3 to);
// The ray stops at the aim point, and never runs further than range + 1.
float rayLength(float range, engine::Vec3 from, engine::Vec3 to);
// A continuous force for one physics step that moves a hit body as the shot's push.
engine::Vec3 pushForce(engine::Vec3 direction, float force, float fixedStep);
float fireVolumeScale(float sourceVolume);

}  // namespace game::attack_rules
