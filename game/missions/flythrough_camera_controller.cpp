/*
 * Flies a camera through a level's intro and then hands over to play. onCreate hides the menu and
 * touch controls, shortens the player camera's view and schedules moveCAmera; that starts a tween
 * which writes only percentage, and onLateUpdate turns percentage into a position and a direction.
 * When the tween completes, delay is scheduled by name and puts everything in place for the
 * player. The player's input is released both there and on destruction, so a flight cut short does
 * not leave it held.
 */
#include "game/missions/flythrough_camera_controller.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/quat.h"
#include "engine/tween/spline_path.h"
#include "engine/tween/tween.h"
#include "game/missions/intro_calls.h"
#include "game/missions/level_zombie_info.h"

namespace game {
namespace {

constexpr float kFlightFarClip = 5.0f;
// The touch controls' object on the heads-up canvas.
constexpr const char* kTouchControls = "FPSMenu";

}  // namespace

void FlythroughCameraController::describe(engine::TypeBuilder<FlythroughCameraController>& t) {
    t.field("movePath", &FlythroughCameraController::movePath)
        .field("lookPath", &FlythroughCameraController::lookPath)
        .field("lookTarget", &FlythroughCameraController::lookTarget)
        .field("percentage", &FlythroughCameraController::percentage)
        .field("WaveManger", &FlythroughCameraController::WaveManger)
        .field("FlayingCamera", &FlythroughCameraController::FlayingCamera)
        .field("staytimeflycamera", &FlythroughCameraController::staytimeflycamera)
        .field("cameraFarplan", &FlythroughCameraController::cameraFarplan)
        .operation(intro_calls::moveCAmera, &FlythroughCameraController::moveCAmera)
        .operation(intro_calls::delay, &FlythroughCameraController::delay);
}

void FlythroughCameraController::onCreate() {
    if (engine::SceneObject* menuMain = world().find("Menu_main")) menuMain->setActive(false);
    // Kept so the same object can be shown again later; delay searches once more if it was not
    // found here.
    touchControls_ = world().find(kTouchControls);
    showTouchControls(false);
    if (engine::SceneObject* main = world().find("Main Camera")) playerCamera = main->getComponent<engine::Camera>();
    // The player camera sees 5 units far during the flight; delay sets it to cameraFarplan, 500 by
    // default.
    if (playerCamera) playerCamera->farClip = kFlightFarClip;
    invoke(intro_calls::moveCAmera.operation, staytimeflycamera);
}

void FlythroughCameraController::moveCAmera() {
    // Stops a flight already running on this object, so two tweens do not write percentage at
    // once.
    engine::stopAllTweens(object());
    engine::ValueTween flight;
    // Starts from the current value, so a flight begun again carries on from where the camera is.
    flight.from = percentage;
    flight.to = 1.0f;
    flight.duration = kFlightSeconds;
    flight.ease = engine::Ease::OutExpo;
    flight.update = [this](float value) { percentage = value; };
    // With the default wait, delay runs about 0.7 + 10 + 1.5 = 12.2 s after creation.
    flight.complete = [this] { invoke(intro_calls::delay.operation, kHoldSeconds); };
    engine::tweenValue(object(), flight);
}

void FlythroughCameraController::onLateUpdate() {
    // Runs before the flight as well, which holds the camera at the path position for the starting
    // percentage. The position must be set first, since the look direction below is measured from
    // it.
    engine::putOnPath(transform(), movePath, percentage);
    const engine::Vec3 lookPoint = engine::pointOnPath(lookPath, percentage);
    if (lookTarget) lookTarget->transform().setPosition(lookPoint);
    const engine::Vec3 toLook = lookPoint - transform().position();
    // When the look point lies almost on the camera there is no direction to turn to, so the last
    // rotation stays.
    if (toLook.magnitude() > 1e-4f) transform().setRotation(engine::Quat::lookRotation(toLook));
}

void FlythroughCameraController::delay() {
    if (engine::SceneObject* background = world().find("FlyingCameraBackground")) background->setActive(true);
    // A second chance for a camera that onCreate did not find; without it the far clip could not
    // be set.
    if (engine::SceneObject* main = world().find("Main Camera"); main && !playerCamera)
        playerCamera = main->getComponent<engine::Camera>();
    if (playerCamera) playerCamera->farClip = static_cast<float>(cameraFarplan);
    if (WaveManger) WaveManger->setActive(true);
    if (FlayingCamera) world().destroy(*FlayingCamera);
    if (engine::SceneObject* manager = world().find("GP_Manager")) {
        if (LevelZombieInfo* level = manager->getComponent<LevelZombieInfo>()) level->SetEnvironment();
        engine::log("show canva");
    }
    if (!touchControls_) touchControls_ = world().find(kTouchControls);
    showTouchControls(true);
    // A rig skipped before it was ever switched on is never created, so its destruction alone
    // would leave the player's input held.
    releasePlayerInput();
}

void FlythroughCameraController::onDestroy() { releasePlayerInput(); }

void FlythroughCameraController::showTouchControls(bool shown) {
    if (touchControls_) touchControls_->setActive(shown);
}

void FlythroughCameraController::releasePlayerInput() {
    engine::SceneObject* player = world().find("FPS Player");
    if (!player) return;
    // The flag is reached by name. Clearing it twice, from delay and again on destruction, changes
    // nothing.
    engine::FieldHandle(player->getComponent(intro_calls::IsFlyCamActive.receiver), intro_calls::IsFlyCamActive)
        .setFlag(false);
}

}  // namespace game
