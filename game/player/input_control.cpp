#include "game/player/input_control.h"

#include <cmath>
#include <string>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/math/mathf.h"
#include "game/missions/gp_manager.h"
#include "game/player/krelplayer.h"
#include "game/player/player_calls.h"
#include "game/state/player_pref.h"

namespace game {
namespace {

// Delayed calls the mapping schedules on itself; its type table takes the same names.
constexpr engine::CallName grenadethrougDelayCall{"InputControl", "grenadethrougDelay"};
constexpr engine::CallName smalldelayCall{"InputControl", "smalldelay"};
constexpr engine::CallName ordalayCall{"InputControl", "ordalay"};

// Radial dead zone: inside it nothing, beyond it the rest of the travel rescaled to 0..1.
engine::Vec2 applyDeadzone(engine::Vec2 v, float deadzone) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length < deadzone) return {};
    if (length <= 0.00001f) return v;
    const float scale = (length - deadzone) / (1.0f - deadzone) / length;
    return {v.x * scale, v.y * scale};
}

float magnitude(engine::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

// The stick pushed to 96 % of its travel beyond the dead zone, or further. The scaled length
// lands a rounding step either side of 4.8 at exactly 96 %, so the rim takes that step in.
bool reachesSprintRim(engine::Vec2 moveInput) { return magnitude(moveInput) >= kSprintRim - 1e-4f; }

namespace {

// -1, 0 or 1 from a pair of opposite direction buttons; both held cancel out.
float buttonAxis(bool negative, bool positive) {
    if (positive && !negative) return 1.0f;
    if (negative && !positive) return -1.0f;
    return 0.0f;
}

// One direction of the pad: held while pushed, pressed on the first pushed frame only.
void padDirection(bool pushed, bool& hold, bool& press, bool& latch) {
    hold = pushed;
    press = pushed && !latch;
    latch = pushed;
}

std::string toggledLine(std::string_view slot, bool value) {
    return engine::formatComposite(std::string(slot) + " Weapon toggled {0}", {value});
}

}  // namespace

void InputControl::describe(engine::TypeBuilder<InputControl>& type) {
    type.field("FPSPlayerComponent", &InputControl::FPSPlayerComponent)
        .field("mainCamera", &InputControl::mainCamera)
        .field("IsFlyCamActive", &InputControl::IsFlyCamActive)
        .field("IsCanMove", &InputControl::IsCanMove)
        .field("wait", &InputControl::wait)
        .field("deadzone", &InputControl::deadzone)
        .field("range", &InputControl::range)
        .field("fireHold", &InputControl::fireHold)
        .field("jumpHold", &InputControl::jumpHold)
        .field("crouchHold", &InputControl::crouchHold)
        .field("proneHold", &InputControl::proneHold)
        .field("sprintHold", &InputControl::sprintHold)
        .field("zoomHold", &InputControl::zoomHold)
        .field("leanLeftHold", &InputControl::leanLeftHold)
        .field("leanRightHold", &InputControl::leanRightHold)
        .field("useHold", &InputControl::useHold)
        .field("toggleCameraHold", &InputControl::toggleCameraHold)
        .field("grenadeHold", &InputControl::grenadeHold)
        .field("firePress", &InputControl::firePress)
        .field("reloadPress", &InputControl::reloadPress)
        .field("fireModePress", &InputControl::fireModePress)
        .field("jumpPress", &InputControl::jumpPress)
        .field("zoomPress", &InputControl::zoomPress)
        .field("usePress", &InputControl::usePress)
        .field("toggleCameraDown", &InputControl::toggleCameraDown)
        .field("deadzonePress", &InputControl::deadzonePress)
        .field("meleePress", &InputControl::meleePress)
        .field("flashlightPress", &InputControl::flashlightPress)
        .field("holsterPress", &InputControl::holsterPress)
        .field("dropPress", &InputControl::dropPress)
        .field("bulletTimePress", &InputControl::bulletTimePress)
        .field("menuPress", &InputControl::menuPress)
        .field("pausePress", &InputControl::pausePress)
        .field("selectNextPress", &InputControl::selectNextPress)
        .field("selectPrevPress", &InputControl::selectPrevPress)
        .field("selectGrenPress", &InputControl::selectGrenPress)
        .field("selectWeap1Press", &InputControl::selectWeap1Press)
        .field("selectWeap2Press", &InputControl::selectWeap2Press)
        .field("selectWeap3Press", &InputControl::selectWeap3Press)
        .field("moveX", &InputControl::moveX)
        .field("moveY", &InputControl::moveY)
        .field("lookX", &InputControl::lookX)
        .field("lookY", &InputControl::lookY)
        .field("mouseWheel", &InputControl::mouseWheel)
        .operation(player_calls::pickup, &InputControl::pickup)
        .operation("OnMeleeWeaponToggle", &InputControl::OnMeleeWeaponToggle)
        .operation("OnPrimaryWeaponToggle", &InputControl::OnPrimaryWeaponToggle)
        .operation("OnSecondaryWeaponToggle", &InputControl::OnSecondaryWeaponToggle)
        .operation(grenadethrougDelayCall, &InputControl::grenadethrougDelay)
        .operation(smalldelayCall, &InputControl::smalldelay)
        .operation(ordalayCall, &InputControl::ordalay)
        .order(-50);  // sampled before every reader's frame and fixed-step hook
}

void InputControl::onCreate() {
    if (krelplayer* player = object().getComponent<krelplayer>()) FPSPlayerComponent = player;
    if (PlayerPref::is_apply_chang)
        if (engine::SceneObject* manager = world().find("GP_Manager"))
            if (GP_manager* gp = manager->getComponent<GP_manager>()) Ob_GPmanaer = gp;
}

void InputControl::onUpdate() { sample(engine::InputSystem::rigOf(world())); }

// Sprinting, for one, is decided in the walker's fixed step.
void InputControl::onFixedUpdate() { samplePresses(engine::InputSystem::rigOf(world())); }

float InputControl::AccelerateInput(float input) const {
    return input * 0.125f * std::fabs(input) * 8.0f * world().clock().smoothDeltaTime() * 60.0f;
}

void InputControl::sample(const engine::InputRig& rig) {
    if (IsFlyCamActive) {
        // Held flags keep their values; one-frame presses must not repeat every frame.
        clearSampledPresses();
        clearButtonTablePresses();
        return;
    }
    PlayerPref::Range_AutoFire = range;
    const krelplayer* player = FPSPlayerComponent.get();
    if (!player || player->restarting) {
        fireHold = false;
        return;
    }

    leftHold = rig.getButton("Left");
    rightHold = rig.getButton("Right");
    forwardHold = rig.getButton("Forward");
    backHold = rig.getButton("Back");
    moveXButton = buttonAxis(leftHold, rightHold);
    moveYButton = buttonAxis(backHold, forwardHold);

    const engine::Vec2 move =
        applyDeadzone({rig.getAxis("Joystick Move X"), rig.getAxis("Joystick Move Y")}, deadzone);
    moveInput = {move.x * 5.0f, move.y * 5.0f};
    lookInput = applyDeadzone({rig.getAxis("Joystick Look X"), rig.getAxis("Joystick Look Y")}, deadzone);

    if (IsCanMove) {
        moveX = engine::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
        moveY = engine::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);
    } else {
        moveX = moveY = 0.0f;
    }

    lookX = rig.getAxisRaw("Mouse X") + AccelerateInput(lookInput.x);
    lookY = rig.getAxisRaw("Mouse Y") + AccelerateInput(lookInput.y);

    fireHold = rig.getAxisRaw("Xbox R Trigger") > 0.1f || rig.getButton("Fire");
    zoomHold = rig.getAxisRaw("Xbox L Trigger") > 0.1f || rig.getButton("Zoom");

    sampleDirectionPad(rig);
    samplePresses(rig);
    if (PlayerPref::IsZoom) return;

    mouseWheel = rig.getAxis("Mouse Scroll Wheel");
    sampleButtons(rig);
}

// Sampling stops for the fly-through and a restart (the fly-through clears stale presses).
bool InputControl::sampling() const {
    const krelplayer* player = FPSPlayerComponent.get();
    return !IsFlyCamActive && player && !player->restarting;
}

void InputControl::samplePresses(const engine::InputRig& rig) {
    if (!sampling()) return;
    sprintHold = reachesSprintRim(moveInput) || rig.getButtonDown("Sprint");
    firePress = rig.getButtonDown("Fire");
    zoomPress = rig.getButtonDown("Zoom");
    if (PlayerPref::IsZoom) {
        // The scope view samples no more buttons; their stale presses are cleared, not repeated.
        // Fire, zoom and the pad were just read and stand.
        clearButtonTablePresses();
        return;
    }
    sampleButtonPresses(rig);
}

void InputControl::sampleDirectionPad(const engine::InputRig& rig) {
    const float x = rig.getAxis("Xbox Dpad X");
    const float y = rig.getAxis("Xbox Dpad Y");
    padDirection(x > 0.0f, xboxDpadRightHold, xboxDpadRightPress, xbdpRstate);
    padDirection(x < 0.0f, xboxDpadLeftHold, xboxDpadLeftPress, xbdpLstate);
    padDirection(y > 0.0f, xboxDpadUpHold, xboxDpadUpPress, xbdpUstate);
    padDirection(y < 0.0f, xboxDpadDownHold, xboxDpadDownPress, xbdpDstate);
}

// The held buttons and the grenade pulse, once a frame; the presses were just read.
void InputControl::sampleButtons(const engine::InputRig& rig) {
    jumpHold = rig.getButton("Jump");
    crouchHold = rig.getButton("Crouch");
    proneHold = rig.getButton("Prone");
    leanLeftHold = rig.getButton("Lean Left");
    leanRightHold = rig.getButton("Lean Right");
    toggleCameraHold = rig.getButton("Toggle Camera");
    if (rig.getButtonDown("Throw Grenade") && PlayerPref::TotalGrenade > 0) {
        grenadeHold = true;
        invoke(grenadethrougDelayCall.operation, 0.1f);
    }
    // The use key, touch button or pad button held, or the pick-up button's pulse.
    useHold = rig.getButton("Use") || usePulse_;
}

void InputControl::sampleButtonPresses(const engine::InputRig& rig) {
    reloadPress = rig.getButtonDown("Reload");
    fireModePress = rig.getButtonDown("Fire Mode");
    jumpPress = rig.getButtonDown("Jump");
    toggleCameraDown = rig.getButtonDown("Toggle Camera");
    meleePress = rig.getButtonDown("Melee Attack");
    flashlightPress = rig.getButtonDown("Toggle Flashlight");
    holsterPress = rig.getButtonDown("Holster Weapon");
    dropPress = rig.getButtonDown("Drop Weapon");
    bulletTimePress = rig.getButtonDown("Bullet Time");
    deadzonePress = rig.getButtonDown("Toggle Deadzone Aiming");
    helpPress = rig.getButtonDown("Help");
    menuPress = rig.getButtonDown("Main Menu");
    pausePress = rig.getButtonDown("Pause");
    selectNextPress = rig.getButtonDown("Select Next Weapon");
    selectPrevPress = rig.getButtonDown("Select Previous Weapon");
    selectGrenPress = rig.getButtonDown("Select Next Grenade");
    // The number keys choose a slot as its heads-up button does; the inventory clears the flag.
    if (rig.getButtonDown("Select Weapon 1")) selectWeap1Press = true;
    if (rig.getButtonDown("Select Weapon 2")) selectWeap2Press = true;
    if (rig.getButtonDown("Select Weapon 3")) selectWeap3Press = true;
    usePress = rig.getButtonDown("Use") || usePulse_;
}

// The one-frame edges read before the scope gate: fire, zoom and the pad.
void InputControl::clearSampledPresses() {
    for (bool* press : {&firePress, &zoomPress, &xboxDpadLeftPress, &xboxDpadRightPress, &xboxDpadUpPress,
                        &xboxDpadDownPress})
        *press = false;
}

// The button table's one-frame edges; the slot toggles' flags and the use pulse are not rig presses.
void InputControl::clearButtonTablePresses() {
    for (bool* press : {&reloadPress, &fireModePress, &jumpPress, &toggleCameraDown, &deadzonePress, &meleePress,
                        &flashlightPress, &holsterPress, &dropPress, &bulletTimePress, &helpPress, &menuPress,
                        &pausePress, &selectNextPress, &selectPrevPress, &selectGrenPress})
        *press = false;
    if (!usePulse_) usePress = false;
}

void InputControl::grenadethrougDelay() { grenadeHold = false; }

void InputControl::pickup() {
    if (!wait) return;
    usePulse_ = true;
    useHold = usePress = true;
    invoke(smalldelayCall.operation, 0.07002f);
}

void InputControl::smalldelay() {
    usePulse_ = false;
    useHold = usePress = false;
    usePressUp = true;
    wait = false;
    invoke(ordalayCall.operation, 1.0f);
}

void InputControl::ordalay() { wait = true; }

void InputControl::OnMeleeWeaponToggle(bool VAL) {
    selectWeap1Press = VAL;
    engine::log(toggledLine("Melee", VAL));
}

void InputControl::OnPrimaryWeaponToggle(bool VAL) {
    selectWeap2Press = VAL;
    engine::log(toggledLine("Primary", VAL));
}

void InputControl::OnSecondaryWeaponToggle(bool VAL) {
    selectWeap3Press = VAL;
    engine::log(toggledLine("Secondary", VAL));
}

}  // namespace game
