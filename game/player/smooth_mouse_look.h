#pragma once
// Turns the look stick into yaw and pitch of the camera rig, with smoothing, recoil and a
// scope-dependent sensitivity. Inert until setrotation gives it a base yaw.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace game {

class InputControl;

class SmoothMouseLook : public engine::Component {
public:
    engine::Ref<InputControl> InputComponent;
    engine::Ref<engine::SceneObject> playerObj;
    float sensitivity = 4.0f;
    float sensitivityAmt = 4.0f;
    // The sights' share of the turn while aiming through them (the weapon's zoom sensitivity), 1 otherwise.
    float zoomSensitivityScale = 1.0f;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -85.0f;
    float maximumY = 85.0f;
    float rotationX = 0.0f;  // yaw, degrees
    float rotationY = 0.0f;  // pitch, degrees, up positive
    engine::Quat xQuaternion = engine::Quat::identity;
    engine::Quat yQuaternion = engine::Quat::identity;
    float inputY = 0.0f;           // pitch with recoil, read by the walker
    float horizontalDelta = 0.0f;  // yaw change of the last frame, (-180, 180]
    float smoothSpeed = 0.35f;
    float playerMovedTime = 0.0f;
    engine::Quat originalRotation = engine::Quat::identity;
    engine::Transform* myTransform = nullptr;
    float recoilX = 0.0f;
    float recoilY = 0.0f;
    bool dzAiming = false;
    bool invertVerticalLook = false;
    bool thirdPerson = false;
    bool tpIdleCamRotate = false;
    bool setangle = false;

    void setrotation(float y);
    // For input scripts and tests: turns the view onto a named object (a path from a root), as far
    // as the look limits allow. The mouse still moves it from there.
    void LookAt(const std::string& objectPath);
    void LookAtPoint(engine::Vec3 point);
    static float ClampAngle(float angle, float min, float max);
    // The scope sensitivity for a field of view, or the current value when the table has none.
    static float scopeSensitivity(float fov, float current);
    // The player's saved look setting, added to `sensitivity`.
    static float savedSensitivity();

    void onStart() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<SmoothMouseLook>& type);
};

}  // namespace game
