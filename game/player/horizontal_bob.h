/*
 * Holds the wave's phase between frames together with the latest input and output values, all
 * rewritten by onUpdate.
 */
#pragma once
// The sideways walking bob wave, read by the aiming component.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace game {

class krelRigidBodyWalker;
class CameraControl;

class HorizontalBob : public engine::Component {
public:
    engine::Ref<krelRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<engine::SceneObject> playerObj;
    // Phase in radians, kept within one period while walking and put back to 0 when the player
    // stops or leaves the ground.
    float timer = 0.0f;
    float bobbingSpeed = 0.0f;
    float bobbingAmount = 0.0f;
    float translateChange = 0.0f;
    float waveslice = 0.0f;
    float dampVelocity = 0.0f;
    float totalAxes = 0.0f;
    float dampOrg = 0.0f;
    // The finished offset: translateChange times the shared height scale.
    float dampTo = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    float inputSpeed = 0.0f;

    void onStart() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<HorizontalBob>& type);
};

}  // namespace game
