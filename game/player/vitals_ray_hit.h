#pragma once
// A ray hit kept between frames: its collider and object are weak, so a pick-up or enemy
// destroyed in between reads as no hit rather than a dangling pointer.
#include <optional>

#include "engine/core/handle.h"
#include "engine/math/vec.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"

namespace game {

struct VitalsRayHit {
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::SceneObject> object;
    engine::Vec3 point{};
    float distance = 0;

    static VitalsRayHit from(const std::optional<engine::RaycastHit>& hit) {
        VitalsRayHit kept;
        if (!hit) return kept;
        kept.collider = hit->collider;
        kept.object = hit->object;
        kept.point = hit->point;
        kept.distance = hit->distance;
        return kept;
    }
    bool valid() const { return collider && object; }
};

}  // namespace game
