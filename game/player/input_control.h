#pragma once
// The one reader of the touch input rig for player actions: each frame it turns the rig's named
// buttons and axes into plain flags and values that the player and weapon components read.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"

namespace engine {
class InputRig;
}

namespace game {

class GP_manager;
class krelplayer;

// The move stick's scaled length at which it sprints without the sprint button.
inline constexpr float kSprintRim = 4.8f;
bool reachesSprintRim(engine::Vec2 moveInput);

class InputControl : public engine::Component {
public:
    // References.
    engine::Ref<krelplayer> FPSPlayerComponent;
    engine::Ref<GP_manager> Ob_GPmanaer;
    engine::Ref<engine::SceneObject> mainCamera;

    // Gates.
    bool IsFlyCamActive = true;  // all input is ignored while set
    bool IsCanMove = true;
    bool wait = true;  // the pick-up button is ready

    // Held flags.
    bool fireHold = false;
    bool jumpHold = false;
    bool crouchHold = false;
    bool proneHold = false;
    bool sprintHold = false;
    bool zoomHold = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool useHold = false;
    bool toggleCameraHold = false;
    bool grenadeHold = false;
    bool leftHold = false;
    bool rightHold = false;
    bool forwardHold = false;
    bool backHold = false;

    // Press flags: true only in the frame the control went down.
    bool firePress = false;
    bool reloadPress = false;
    bool fireModePress = false;
    bool jumpPress = false;
    bool zoomPress = false;
    bool usePress = false;
    bool usePressUp = false;
    bool toggleCameraDown = false;
    bool deadzonePress = false;
    bool meleePress = false;
    bool flashlightPress = false;
    bool holsterPress = false;
    bool dropPress = false;
    bool bulletTimePress = false;
    bool helpPress = false;
    bool menuPress = false;
    bool pausePress = false;
    bool selectNextPress = false;
    bool selectPrevPress = false;
    bool selectGrenPress = false;
    bool selectWeap1Press = false;
    bool selectWeap2Press = false;
    bool selectWeap3Press = false;

    // Values.
    float moveXButton = 0;
    float moveYButton = 0;
    float deadzone = 0.15f;
    engine::Vec2 moveInput{};
    engine::Vec2 lookInput{};
    float moveX = 0;
    float moveY = 0;
    float lookX = 0;
    float lookY = 0;
    float mouseWheel = 0;
    int range = 0;

    // Game-pad direction pad.
    bool xboxDpadLeftHold = false;
    bool xboxDpadRightHold = false;
    bool xboxDpadUpHold = false;
    bool xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false;
    bool xboxDpadRightPress = false;
    bool xboxDpadUpPress = false;
    bool xboxDpadDownPress = false;
    bool xbdpLstate = false;
    bool xbdpRstate = false;
    bool xbdpUstate = false;
    bool xbdpDstate = false;

    // Bound to the on-screen pick-up button and the three weapon-slot toggles.
    void pickup();
    void OnMeleeWeaponToggle(bool VAL);
    void OnPrimaryWeaponToggle(bool VAL);
    void OnSecondaryWeaponToggle(bool VAL);

    // Run by name after their delays.
    void grenadethrougDelay();
    void smalldelay();
    void ordalay();

    // One frame of sampling from a rig; the frame hook samples the world's rig.
    void sample(const engine::InputRig& rig);
    // The press flags again, for a fixed step: read there, the rig's presses are those since the
    // last step, so step-driven readers see each tap once at any frame rate.
    void samplePresses(const engine::InputRig& rig);

    void onCreate() override;
    void onFixedUpdate() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<InputControl>& type);

private:
    float AccelerateInput(float input) const;
    void sampleDirectionPad(const engine::InputRig& rig);
    void sampleButtons(const engine::InputRig& rig);
    void sampleButtonPresses(const engine::InputRig& rig);
    bool sampling() const;
    void clearSampledPresses();
    void clearButtonTablePresses();

    bool usePulse_ = false;  // the pick-up button's short press is on
};

}  // namespace game
