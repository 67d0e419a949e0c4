#pragma once
// Data only, on a level's start object: the look angles and yaw limits the player starts with.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"

namespace game {

class PlayerAngle : public engine::Component {
public:
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    engine::Vec3 PlayerLookRation;
    bool isCanMove = true;

    static void describe(engine::TypeBuilder<PlayerAngle>& type);
};

}  // namespace game
