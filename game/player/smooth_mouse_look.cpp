/*
 * Gathers look input into a yaw and a pitch, adds recoil on top, limits the result and turns the
 * transform by it. onStart finds the input component and the saved look rate; setrotation then
 * supplies the base yaw and lets onUpdate run. LookAtPoint writes the same rotationX and rotationY
 * that the input adds to, so an aimed view is applied by the next update. Recoil stays in its own
 * fields, and the view is the sum of both.
 */
#include "game/player/smooth_mouse_look.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/player/camera_control.h"
#include "game/player/input_control.h"
#include "game/player/player_calls.h"
#include "engine/store/settings.h"
#include "engine/store/settings_store.h"
#include "game/state/player_pref.h"
#include "game/state/saved_keys.h"

namespace game {

void SmoothMouseLook::describe(engine::TypeBuilder<SmoothMouseLook>& t) {
    t.field("InputComponent", &SmoothMouseLook::InputComponent)
        .field("playerObj", &SmoothMouseLook::playerObj)
        .field("sensitivity", &SmoothMouseLook::sensitivity)
        .field("sensitivityAmt", &SmoothMouseLook::sensitivityAmt)
        .field("zoomSensitivityScale", &SmoothMouseLook::zoomSensitivityScale)
        .field("minimumX", &SmoothMouseLook::minimumX)
        .field("maximumX", &SmoothMouseLook::maximumX)
        .field("minimumY", &SmoothMouseLook::minimumY)
        .field("maximumY", &SmoothMouseLook::maximumY)
        .field("rotationX", &SmoothMouseLook::rotationX)
        .field("rotationY", &SmoothMouseLook::rotationY)
        .field("inputY", &SmoothMouseLook::inputY)
        .field("horizontalDelta", &SmoothMouseLook::horizontalDelta)
        .field("smoothSpeed", &SmoothMouseLook::smoothSpeed)
        .field("playerMovedTime", &SmoothMouseLook::playerMovedTime)
        .field("recoilX", &SmoothMouseLook::recoilX)
        .field("recoilY", &SmoothMouseLook::recoilY)
        .field("dzAiming", &SmoothMouseLook::dzAiming)
        .field("invertVerticalLook", &SmoothMouseLook::invertVerticalLook)
        .field("thirdPerson", &SmoothMouseLook::thirdPerson)
        .field("tpIdleCamRotate", &SmoothMouseLook::tpIdleCamRotate)
        .field("setangle", &SmoothMouseLook::setangle)
        .operation(player_calls::setrotation, &SmoothMouseLook::setrotation)
        .operation(player_calls::LookAt, &SmoothMouseLook::LookAt);
}

// Only the base is replaced; yaw already gathered stays on top. With rotationX at 30 and no
// recoil, setrotation(90) makes the view face 120.
void SmoothMouseLook::setrotation(float y) {
    originalRotation = engine::Quat::angleAxis(y, engine::Vec3::up);
    setangle = true;
}

void SmoothMouseLook::LookAt(const std::string& objectPath) {
    if (const engine::SceneObject* target = world().find(objectPath))
        LookAtPoint(target->transform().position());
    else
        engine::logWarning("LookAt: no object \"" + objectPath + "\"");
}

// In the frame of the base yaw, a yaw of x about up and a pitch of y about left turn +Z onto
// (sin x cos y, sin y, cos x cos y).
void SmoothMouseLook::LookAtPoint(engine::Vec3 point) {
    const engine::Vec3 toTarget = point - transform().position();
    // A point within a tenth of a millimetre of the rig gives no usable direction, so the view
    // stays as it is.
    if (toTarget.sqrMagnitude() < 1e-8f) return;
    // Removing the base yaw gives angles relative to originalRotation, which onUpdate multiplies
    // back in. A later setrotation therefore turns the view away from the point.
    const engine::Vec3 local = originalRotation.inverse() * toTarget.normalized();
    constexpr float kDegrees = 57.29578f;
    // Recoil is taken off because onUpdate adds it again: a target straight to the right is at 90,
    // so with recoilX at 2 this stores 88.
    rotationX = std::atan2(local.x, local.z) * kDegrees - recoilX;
    // Rounding can leave a normalised component just above 1, where asin gives NaN.
    rotationY = std::asin(engine::clamp(local.y, -1.0f, 1.0f)) * kDegrees - recoilY;
}

// fmod keeps the sign, so 370 becomes 10 and -370 becomes -10. With limits of -360 and 360 the yaw
// wraps round instead of stopping.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    return engine::clamp(std::fmod(angle, 360.0f), min, max);
}

float SmoothMouseLook::scopeSensitivity(float fov, float current) {
    struct Band {
        float upTo;  // inclusive upper field of view of the band
        float value;
    };
    // The first match wins, so the bands must stay in ascending order. A field of view of 5 misses
    // the first band and gives 0.2, 8 also gives 0.2, and 8.5 gives 0.3; above 25 the current
    // value is kept.
    static constexpr Band bands[] = {{4.999f, 0.1f}, {8, 0.2f},  {13, 0.3f}, {14, 0.4f}, {15, 0.5f}, {16, 0.6f},
                                     {18, 0.7f},     {21, 0.8f}, {24, 0.9f}, {25, 1.0f}};
    for (const Band& band : bands)
        if (fov <= band.upTo) return band.value;
    return current;
}

namespace {
// What the settings create on the first run; a store that never held the setting looks at this rate.
constexpr float kFirstRunSensitivity = 1.0f;
}  // namespace

float SmoothMouseLook::savedSensitivity() {
    const engine::SettingsStore& store = engine::settings();
    if (!store.hasKey(keys::Sensivity)) return kFirstRunSensitivity;
    const float saved = store.getFloat(keys::Sensivity);
    // A NaN from the store would pass through sensitivityAmt into rotationX and rotationY, which
    // carry over from frame to frame.
    return std::isfinite(saved) ? saved : kFirstRunSensitivity;
}

void SmoothMouseLook::onStart() {
    myTransform = &transform();
    // The main camera's player takes precedence over one already set here, while an InputComponent
    // already set is kept.
    if (const engine::Camera* cam = engine::Camera::main(world()))
        if (const CameraControl* control = cam->object().getComponent<CameraControl>())
            if (control->playerObj) playerObj = control->playerObj;
    if (playerObj && !InputComponent) InputComponent = playerObj->getComponent<InputControl>();
    // Keeps physics from turning a body whose rotation is set by onUpdate.
    if (engine::Rigidbody* body = object().getComponent<engine::Rigidbody>()) body->setFreezeRotation(true);
    // A mission started without the menu still looks at the player's saved rate.
    PlayerPref::Sensitivity = savedSensitivity();
    sensitivityAmt = sensitivity + PlayerPref::Sensitivity;
}

void SmoothMouseLook::onUpdate() {
    const engine::Clock& clock = world().clock();
    const float scale = clock.timeScale();
    // The time scale is a divisor in the smoothing below, so a stopped clock has to leave here.
    if (!setangle || scale <= 0.0f || !myTransform) return;

    if (PlayerPref::IsZoom)
        sensitivityAmt = scopeSensitivity(static_cast<float>(PlayerPref::Fov), sensitivityAmt);
    else
        sensitivityAmt = (sensitivity + PlayerPref::Sensitivity) * zoomSensitivityScale;

    const float smoothDt = clock.smoothDeltaTime();
    if (smoothDt <= 0.0f) return;

    const InputControl* in = InputComponent.get();
    const float lookX = in ? in->lookX : 0.0f;
    const float lookY = in ? in->lookY : 0.0f;
    // Taken before input, recoil folding and wrapping, so that horizontalDelta covers all three.
    const float previousX = rotationX;
    if (!dzAiming) {
        rotationX += lookX * sensitivityAmt * scale;
        const float pitchStep = lookY * sensitivityAmt * scale;
        rotationY += invertVerticalLook ? -pitchStep : pitchStep;
    }

    // Recoil beyond the remaining head room is folded into the view at once.
    if (recoilY > maximumY - lookY * sensitivityAmt * scale) {
        // Moving recoil into the pitch leaves their sum, and so the view, unchanged at this step.
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (recoilX > maximumX - lookX * sensitivityAmt * scale) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }

    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    // The limits shift by the recoil so that the sum stays within them: with maximumY 85 and
    // recoilY 5, rotationY stops at 80.
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;

    xQuaternion = engine::Quat::angleAxis(rotationX + recoilX, engine::Vec3::up);
    yQuaternion = engine::Quat::angleAxis(rotationY + recoilY, engine::Vec3::left);

    // Brings the change back to the short way round. Going from 359 to 361 wraps to 1, a
    // difference of -358, which becomes 2 here.
    float delta = rotationX - previousX;
    delta -= 360.0f * std::floor(delta / 360.0f);
    horizontalDelta = delta > 180.0f ? delta - 360.0f : delta;

    // The angles above are still updated for their readers; only the transform is left alone.
    if (thirdPerson) return;

    // Pitch acts first, then yaw, then the base, so the pitch axis turns with the yaw and the
    // horizon stays level.
    const engine::Quat target = originalRotation * xQuaternion * yQuaternion;
    const float now = static_cast<float>(clock.time());
    engine::Quat next = target;
    // For a tenth of a second after playerMovedTime the view snaps to the target; later it eases.
    // At a 1/60 s step and normal time scale it covers 0.35 of the remaining turn per frame.
    if (now > playerMovedTime + 0.1f)
        next = engine::slerp(myTransform->rotation(), target, smoothSpeed * smoothDt * 60.0f / scale);
    // Interpolation can bring in some roll, so only pitch and yaw are kept.
    const engine::Vec3 e = next.eulerAngles();
    myTransform->setRotation(engine::Quat::euler({e.x, e.y, 0.0f}));
}

}  // namespace game
