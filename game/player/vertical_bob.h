#pragma once
// The up-and-down walking bob and its roll, pitch and yaw waves; steps the footstep sounds and
// the weapon's step clip once per cycle, and breathes while idle.
#include "engine/core/call_name.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"

namespace game {

class krelRigidBodyWalker;
class CameraControl;

// The bob waves' scale into a height: what dividing a wave by the frame time and taking a hundredth
// gives at 60 frames a second, held at every frame rate so the bob is as deep at 30 Hz as at 144 Hz.
inline constexpr float kBobHeightScale = 0.01f * 60.0f;

class VerticalBob : public engine::Component {
public:
    engine::Ref<krelRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<engine::Component> IronsightsComponent;
    engine::Ref<CameraControl> CameraControlComponent;
    engine::Ref<engine::Component> FootstepsComponent;
    engine::Ref<engine::Component> WeaponPivotComponent;
    engine::Ref<engine::Component> FPSPlayerComponent;
    engine::Ref<engine::SceneObject> playerObj;
    float timer = 0.0f;
    float timerRoll = 0.0f;
    float bobbingSpeed = 0.0f;
    float dampOrg = 0.0f;
    float dampTo = 0.0f;
    engine::Vec3 tempLocalEulerAngles;
    float bobbingAmount = 0.0f;
    float rollingAmount = 0.0f;
    float yawingAmount = 0.0f;
    float pitchingAmount = 0.0f;
    float midpoint = 0.0f;
    float idleYBob = 0.0f;
    float translateChange = 0.0f;
    float translateChangeRoll = 0.0f;
    float translateChangePitch = 0.0f;
    float translateChangeYaw = 0.0f;
    float waveslice = 0.0f;
    float wavesliceRoll = 0.0f;
    float dampVelocity = 0.0f;
    float totalAxes = 0.0f;
    float horizontal = 0.0f;
    float vertical = 0.0f;
    float inputSpeed = 0.0f;
    bool doOnce = false;

    void onStart() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<VerticalBob>& type);

private:
    // Resolved at start: the step sound, the weapon's step clip and the sights' idle bobs.
    engine::OperationHandle footstepSfx_, pivotPlayAnim_;
    engine::FieldHandle idleBobAmt_, swimBobAmt_;
};

}  // namespace game
