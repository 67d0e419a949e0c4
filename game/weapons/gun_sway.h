#pragma once
// On the pivot's parent: the weapon lags behind the camera's turns and rolls with them, and the
// roll kick of a shot settles.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"

namespace game {

class Ironsights;
class InputControl;
class PlayerWeapons;
class SmoothMouseLook;
class krelRigidBodyWalker;
class krelplayer;

class GunSway : public engine::Component {
public:
    float dampSpeed = 0.001f;
    float swingAmt = 0.035f;
    float swingSpeed = 9;
    float gunBobRoll = 10;
    float gunBobYaw = 16;
    float swayAmount = 1;
    float rollSwayAmount = 1;
    float walkBobYawAmount = 1;
    float walkBobRollAmount = 1;
    float sprintBobYawAmount = 1;
    float sprintBobRollAmount = 1;
    bool dzAiming = false;
    float localSide = 0;   // read by the camera
    float localRaise = 0;
    float zDamp = 0;

    engine::Ref<engine::SceneObject> cameraObj;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<krelplayer> FPSPlayerComponent;
    engine::Ref<krelRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    engine::Ref<Ironsights> IronsightsComponent;

    void onStart() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<GunSway>& type);

private:
    // The camera's angles the sway measures turns against, smoothed behind the camera.
    float refYaw_ = 0, refPitch_ = 0, refRoll_ = 0;
    float refYawVelocity_ = 0, refPitchVelocity_ = 0, refRollVelocity_ = 0;
    float swayRoll_ = 0, swayPitch_ = 0;
};

}  // namespace game
