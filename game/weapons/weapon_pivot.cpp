/*
 * Turns the held gun about a pivot point by two angles, x sideways and y up and down, and plays
 * the pivot's bob, jump and land clips on request. Each running frame first settles whether
 * dead-zone aiming is on. If it is, look input moves the angles within limits and the excess turns
 * the view; if not, the angles ease to rest or lead the look. The gun is turned last, on top of
 * the pose it already has, so that pose must be placed earlier in the frame. sumX and sumY match x
 * and y in both modes, so a switch carries on from the current angle.
 */
#include "game/weapons/weapon_pivot.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/clip_state.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "game/weapons/aim_pose.h"
#include "game/player/camera_control.h"
#include "game/player/horizontal_bob.h"
#include "game/player/input_control.h"
#include "game/player/krel_rigid_body_walker.h"
#include "game/player/krelplayer.h"
#include "game/player/smooth_mouse_look.h"
#include "game/player/vertical_bob.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_calls.h"

namespace game {

void WeaponPivot::describe(engine::TypeBuilder<WeaponPivot>& t) {
    t.field("pivot", &WeaponPivot::pivot)
        .field("childTransform", &WeaponPivot::childTransform)
        .field("noDeadzoneAiming", &WeaponPivot::noDeadzoneAiming)
        .field("deadzoneLooking", &WeaponPivot::deadzoneLooking)
        .field("deadzoneZooming", &WeaponPivot::deadzoneZooming)
        .field("swayLeadingMode", &WeaponPivot::swayLeadingMode)
        .field("swayLeadingFollowCrosshair", &WeaponPivot::swayLeadingFollowCrosshair)
        .field("verticalSpeed", &WeaponPivot::verticalSpeed)
        .field("horizontalSpeed", &WeaponPivot::horizontalSpeed)
        .field("swayAmount", &WeaponPivot::swayAmount)
        .field("neutralSpeed", &WeaponPivot::neutralSpeed)
        .field("animSpeed", &WeaponPivot::animSpeed)
        .field("maxFreeAimFOV", &WeaponPivot::maxFreeAimFOV)
        .field("mouseOffsetTarg", &WeaponPivot::mouseOffsetTarg)
        .field("animOffsetTarg", &WeaponPivot::animOffsetTarg)
        .field("sumX", &WeaponPivot::sumX)
        .field("sumY", &WeaponPivot::sumY)
        .field("x", &WeaponPivot::x)
        .field("y", &WeaponPivot::y)
        .field("AnimationComponent", &WeaponPivot::AnimationComponent)
        .field("PlayerWeaponsComponent", &WeaponPivot::PlayerWeaponsComponent)
        .field("FPSPlayerComponent", &WeaponPivot::FPSPlayerComponent)
        .field("FPSWalkerComponent", &WeaponPivot::FPSWalkerComponent)
        .field("InputComponent", &WeaponPivot::InputComponent)
        .field("MouseLookComponent", &WeaponPivot::MouseLookComponent)
        .field("IronsightsComponent", &WeaponPivot::IronsightsComponent)
        .operation(weapon_calls::pivot::PlayAnim, &WeaponPivot::PlayAnim)
        .operation(weapon_calls::pivot::PlayJumpAnim, &WeaponPivot::PlayJumpAnim)
        .operation(weapon_calls::pivot::PlayLandAnim, &WeaponPivot::PlayLandAnim)
        .operation("ToggleDeadzoneZooming", &WeaponPivot::ToggleDeadzoneZooming)
        .operation("ToggleSwayLeadingMode", &WeaponPivot::ToggleSwayLeadingMode)
        .order(40);  // last of the weapon motion: turns the placed weapon about the pivot
}

namespace {

// These must match the names of the clips on the clip player; a clip that is not there is skipped
// without any effect.
constexpr std::string_view kVertClip = "WeaponPivotVert";
constexpr std::string_view kJumpClip = "WeaponPivotJump";
constexpr std::string_view kLandClip = "WeaponPivotLand";

}  // namespace

// Fills just the references that are still empty, so ones already set are kept. The player's parts
// are reached through the main camera's CameraControl. If that path fails and they were not set
// beforehand, onUpdate has no sights or player and does nothing.
void WeaponPivot::onStart() {
    if (!AnimationComponent) AnimationComponent = object().getComponent<engine::ClipPlayer>();
    if (!pivot) pivot = &object();
    if (!childTransform) childTransform = object().child(0);
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = object().getComponentInParent<PlayerWeapons>();
    if (engine::Camera* main = engine::Camera::main(world()))
        if (const CameraControl* control = main->object().getComponent<CameraControl>(); control && control->playerObj) {
            engine::SceneObject& player = *control->playerObj;
            if (!FPSPlayerComponent) FPSPlayerComponent = player.getComponent<krelplayer>();
            if (!FPSWalkerComponent) FPSWalkerComponent = player.getComponent<krelRigidBodyWalker>();
            if (!InputComponent) InputComponent = player.getComponent<InputControl>();
            if (!IronsightsComponent) IronsightsComponent = player.getComponent<Ironsights>();
            // The mouse look is taken from the camera's parent, not from the player as the others
            // are.
            if (!MouseLookComponent)
                if (engine::SceneObject* rig = main->object().parent()) MouseLookComponent = rig->getComponent<SmoothMouseLook>();
        }
    // The positions at this moment become the rest pose that updateNeutral returns to, so both
    // objects must be in place before this runs.
    pivotRest_ = object().transform().localPosition();
    if (childTransform) childRest_ = childTransform->transform().localPosition();
}

// Restarts the vertical bob at a speed that follows the movement input and the weapon's
// pivotBobSpeed. It is skipped when sprinting in bullet time.
void WeaponPivot::PlayAnim() {
    engine::ClipPlayer* clips = AnimationComponent.get();
    const krelplayer* player = FPSPlayerComponent.get();
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (!clips || !clips->hasClip(kVertClip)) return;
    if (player && walker && player->bulletTimeActive && walker->sprintActive) return;
    const WeaponBehavior* weapon = IronsightsComponent ? IronsightsComponent->WeaponBehaviorComponent.get() : nullptr;
    const InputControl* input = InputComponent.get();
    // The larger axis counts, not the sum, so moving diagonally does not bob faster: inputs of 0.5
    // and -1 give 1. Without an input component the bob runs at full speed.
    const float moveAmt = input ? std::max(std::fabs(input->moveX), std::fabs(input->moveY)) : 1.0f;
    float speed = (weapon ? weapon->pivotBobSpeed : 1.0f) * moveAmt;
    // Replaces the speed worked out above, so neither the weapon nor the movement matters while
    // zoomed dead-zone aiming is in use.
    if (deadzoneZooming && deadzoneLooking) speed = 0.6f;
    // Rewound first, so a call made while the clip is still playing starts it over.
    clips->rewind(kVertClip);
    clips->state(kVertClip)->speed = speed;
    clips->crossFade(kVertClip, 0.01f);
}

void WeaponPivot::PlayJumpAnim() { playAirClip(kJumpClip); }
void WeaponPivot::PlayLandAnim() { playAirClip(kLandClip); }

// Shared by the jump and land clips. A walker with jumpingAnims off blocks them, while a missing
// walker does not.
void WeaponPivot::playAirClip(std::string_view name) {
    engine::ClipPlayer* clips = AnimationComponent.get();
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (!clips || !clips->hasClip(name) || (walker && !walker->jumpingAnims)) return;
    clips->rewind(name);
    clips->state(name)->speed = animSpeed;
    clips->crossFade(name, 0.1f);
}

// The helpers below dereference the sights and the player without checking, so both are tested
// here first. A paused frame skips everything, the final turn included.
void WeaponPivot::onUpdate() {
    const engine::Clock& clock = world().clock();
    const float dt = clock.deltaTime();
    if (dt <= 0.0f || clock.timeScale() <= 0.0f) return;
    Ironsights* sights = IronsightsComponent.get();
    krelplayer* player = FPSPlayerComponent.get();
    if (!sights || !player) return;
    // Comes before the branch because it may change deadzoneLooking, which picks the path for this
    // same frame.
    updateDeadzoneMode(static_cast<float>(clock.time()));
    if (deadzoneLooking) updateDeadzoneLook(clock.timeScale());
    else updateNeutral(dt);
    turnWeapon();
}

// The dead-zone button toggles the mode; sprinting, crawling, climbing and zooming set it aside.
void WeaponPivot::updateDeadzoneMode(float now) {
    krelplayer& player = *FPSPlayerComponent;
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    const InputControl* input = InputComponent.get();
    const CameraControl* control = player.CameraControlComponent.get();
    const bool thirdPerson = control && control->thirdPersonActive;
    // While the mode is suspended, a press cancels its return instead of toggling. Pressed during
    // a sprint that did not interrupt the mode, it turns the mode on, and the suspension below
    // puts it off until the sprint ends.
    if (!noDeadzoneAiming && !thirdPerson && input && input->deadzonePress) {
        if (suspended_) suspended_ = false;
        else deadzoneLooking = !deadzoneLooking;
    }
    const bool suspend = (walker && (walker->sprintActive || walker->proneMove || walker->climbing)) ||
                         (player.zoomed && !deadzoneZooming);
    const WeaponBehavior* weapon = IronsightsComponent->WeaponBehaviorComponent.get();
    if (suspend) {
        // suspended_ is set just when the mode was on, so later suspended frames, which find it
        // already off, do not lose the memory of it.
        if (deadzoneLooking) suspended_ = true;
        deadzoneLooking = false;
    } else if (suspended_ && (!weapon || now > weapon->recoveryTime + 0.1f)) {
        // Resumes once the weapon's recovery has been over for 0.1 s: with a recoveryTime of 12,
        // just after 12.1. Without a weapon it resumes at once.
        deadzoneLooking = true;
        suspended_ = false;
    }
    // Passed on even when unchanged, so the player and the mouse look agree with this frame's
    // mode. The weapon's roll also reads the player's flag and stays off while it is set.
    player.dzAiming = deadzoneLooking;
    if (SmoothMouseLook* look = MouseLookComponent.get()) look->dzAiming = deadzoneLooking;
    player.raycastCrosshair = deadzoneLooking || (swayLeadingMode && swayLeadingFollowCrosshair);
}

// The look moves the weapon within the dead zone; what goes past turns the view.
void WeaponPivot::updateDeadzoneLook(float timeScale) {
    const InputControl* input = InputComponent.get();
    const WeaponBehavior* weapon = IronsightsComponent->WeaponBehaviorComponent.get();
    if (!input) return;
    // The limits come from the weapon in use, with fixed ones when there is none. Without input
    // the method has already returned, and the weapon holds its angles.
    const float horizontalDZ = weapon ? weapon->horizontalDZ : 48.0f;
    const float upper = weapon ? weapon->verticalDZUpper : 31.0f;
    const float lower = weapon ? weapon->verticalDZLower : 12.0f;
    // With a limit of 48, a sum of 47 and a look step of 3, the weapon stops at 48 and the
    // remaining 2 go to the view.
    const aim::DeadzoneStep sideways = aim::accumulateDeadzone(sumX, input->lookX * horizontalSpeed, -horizontalDZ, horizontalDZ);
    // Negated because pitch grows downward. For the same reason the upper limit is the negative
    // end, giving a range of -31 to 12 with the defaults.
    const aim::DeadzoneStep upways = aim::accumulateDeadzone(sumY, -input->lookY * verticalSpeed, -upper, lower);
    sumX = x = sideways.sum;
    sumY = y = upways.sum;
    HorizontalLook(sideways.excess, timeScale);
    VerticalLook(upways.excess, timeScale);
}

// Scaled by time, so slow motion slows the view as well: an excess of 2 at sensitivity 4 and half
// speed adds 4 to rotationX.
void WeaponPivot::HorizontalLook(float excess, float timeScale) {
    if (SmoothMouseLook* look = MouseLookComponent.get()) look->rotationX += excess * look->sensitivityAmt * timeScale;
}

// The weapon's pitch grows downward, the view's upward.
void WeaponPivot::VerticalLook(float excess, float timeScale) {
    // Pushing past the top gives a negative excess, and subtracting it raises the view: -3 at
    // sensitivity 4 and normal speed adds 12 to rotationY.
    if (SmoothMouseLook* look = MouseLookComponent.get()) look->rotationY -= excess * look->sensitivityAmt * timeScale;
}

// Outside the dead zone the weapon settles back, or leads the look in sway-leading mode.
void WeaponPivot::updateNeutral(float dt) {
    engine::Transform& self = object().transform();
    // The step is dt itself, so the pivot and its child return at one unit a second.
    self.setLocalPosition(engine::moveTowards(self.localPosition(), pivotRest_, dt));
    if (engine::SceneObject* child = childTransform.get())
        child->transform().setLocalPosition(engine::moveTowards(child->transform().localPosition(), childRest_, dt));
    const krelplayer& player = *FPSPlayerComponent;
    const krelRigidBodyWalker* walker = FPSWalkerComponent.get();
    const InputControl* input = InputComponent.get();
    float targetX = 0, targetY = 0;
    // Zooming, sprinting or having no input leaves both targets at 0, which brings the weapon back
    // to centre.
    if (swayLeadingMode && !player.zoomed && !(walker && walker->sprintActive) && input) {
        // The lead is capped either way: a look of 3 with a swayAmount of 10 asks for 30, and a
        // maxFreeAimFOV of 20 holds it to 20.
        targetX = std::clamp(input->lookX * swayAmount, -maxFreeAimFOV, maxFreeAimFOV);
        targetY = std::clamp(-input->lookY * swayAmount, -maxFreeAimFOV, maxFreeAimFOV);
    }
    // neutralSpeed is passed as the smoothing time, so a larger value makes the weapon settle more
    // slowly.
    x = engine::smoothDamp(x, targetX, xVelocity_, neutralSpeed, engine::kNoSpeedLimit, dt);
    y = engine::smoothDamp(y, targetY, yVelocity_, neutralSpeed, engine::kNoSpeedLimit, dt);
    // Keeps the dead-zone sums in step, so turning the mode on starts from the current angle
    // instead of jumping to an old one.
    sumX = x;
    sumY = y;
}

// Applies x and y as whole angles, not as changes since the last frame. If the gun's pose were not
// placed afresh beforehand, the turns would pile up.
void WeaponPivot::turnWeapon() {
    engine::SceneObject* weaponObj = IronsightsComponent->gun.get();
    const engine::SceneObject* point = pivot.get();
    if (!weaponObj || !point) return;
    const engine::Transform& p = point->transform();
    engine::Transform& t = weaponObj->transform();
    // Sideways first, then up and down. Both axes belong to the pivot, not the gun, and the gun
    // swings around the pivot's position as well as turning.
    aim::rotateAround(t, p.position(), p.up(), x);
    aim::rotateAround(t, p.position(), p.right(), y);
}

}  // namespace game
