#pragma once
// On a zombie's head collider: a ray that hits it counts a head shot and damages the zombie
// through its root. It has no fields; being on the collider the ray hit is what makes a head shot.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

class HeadShoot : public engine::Component {
public:
    // Counts a head shot (unless the shot has counted one already) and damages the root's
    // zombie. True when the damage reached a receiver.
    bool HeadShotf(float demange, bool countShot = true);

    static void describe(engine::TypeBuilder<HeadShoot>& type);
};

}  // namespace game
