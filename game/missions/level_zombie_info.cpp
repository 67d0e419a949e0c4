/*
 * Turns the chosen level number into a placed level and a positioned player, and later closes the
 * intro. onCreate checks the number, builds the template, looks up its named children and passes
 * the start's angles to applyPlayerStart; a bad number or template leads to goHome instead. The
 * child references it stores are shared: skipFlyCamera and the typed lines read them later to end
 * or begin the flight.
 */
#include "game/missions/level_zombie_info.h"

#include <string>

#include "engine/core/call_name.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/kits/animated_panel.h"
#include "game/missions/flythrough_camera_controller.h"
#include "game/missions/gp_animation.h"
#include "game/missions/gp_manager.h"
#include "game/missions/intro_calls.h"
#include "game/missions/player_angle.h"
#include "game/missions/skip.h"
#include "game/player/player_calls.h"
#include "game/state/player_pref.h"

namespace game {
namespace {

// These two speeds overwrite the player's own walk and sprint values whenever a start is applied.
constexpr float kWalkSpeed = 4.25f;
constexpr float kSprintSpeed = 6.5f;

// Finds the component by the name's receiver, then writes the field through a handle; a null
// object is ignored.
void setField(engine::SceneObject* object, const engine::FieldName& name, float value) {
    if (!object) return;
    engine::FieldHandle(object->getComponent(name.receiver), name).set(value);
}

}  // namespace

void LevelZombieInfo::describe(engine::TypeBuilder<LevelZombieInfo>& t) {
    // Before the gameplay manager: the level and the player's start are in place when it starts.
    t.order(-200)
        .field("GOLevel", &LevelZombieInfo::GOLevel)
        .field("levelno", &LevelZombieInfo::levelno)
        .field("ObLevel", &LevelZombieInfo::ObLevel)
        .field("FlyCamera", &LevelZombieInfo::FlyCamera)
        .field("Otherobject", &LevelZombieInfo::Otherobject)
        .field("playerPosition", &LevelZombieInfo::playerPosition)
        .field("playerRotation", &LevelZombieInfo::playerRotation)
        .field("menu", &LevelZombieInfo::menu)
        .field("skipFlyCameraButton", &LevelZombieInfo::skipFlyCameraButton)
        .operation(intro_calls::skipFlyCamera, &LevelZombieInfo::skipFlyCamera)
        .operation(intro_calls::SetEnvironment, &LevelZombieInfo::SetEnvironment);
}

void LevelZombieInfo::onCreate() {
    // The shared number replaces whatever levelno held from the scene.
    levelno = PlayerPref::LevelNo;
    // Both ends are checked: a level number of 0 (the shared start value) has no template either.
    const bool inList = levelno >= 1 && levelno <= static_cast<int>(GOLevel.size());
    // With 10 templates, levels 1 to 10 pass while 0 and 11 go home. The check must stay ahead of
    // placeLevel, which indexes the list by this number, and it applies even when an override
    // template is set.
    if (!inList) {
        goHome();
        return;
    }
    engine::log("LevelZombieInfo: " + std::to_string(levelno) + " " + std::to_string(GOLevel.size()));
    if (!placeLevel()) {
        goHome();
        return;
    }
    // The lookups run in order and the first failure ends the setup. A level without
    // "FlyingCamera" therefore leaves the later references unfilled and the player where the scene
    // put it.
    FlyCamera = ObLevel->findChild("FlyingCamera");
    if (!FlyCamera) return;
    Otherobject = ObLevel->findChild("otherobject");
    if (!Otherobject) return;
    playerPosition = ObLevel->findChild("PlayerPosition");
    if (!playerPosition) return;
    const PlayerAngle* angle = playerPosition->getComponent<PlayerAngle>();
    if (!angle) return;
    applyPlayerStart(*angle);
}

// The count is shared state, so it is zeroed here instead of carrying over from the level before.
void LevelZombieInfo::onStart() { PlayerPref::Total_Enemy_Instantitale = 0; }

// A template that is not there (or will not build) sends the player home instead of a crash.
bool LevelZombieInfo::placeLevel() {
    // Level 1 reads entry 0, so levelno must already be known to be in range. An override wins
    // over the list.
    const std::string& name =
        levelTemplateOverride.empty() ? GOLevel[static_cast<std::size_t>(levelno - 1)].name : levelTemplateOverride;
    // An empty name gives an empty reference, which the caller sees as the same failure as a
    // template that did not build.
    ObLevel = name.empty() ? nullptr : world().instantiate(name);
    return static_cast<bool>(ObLevel);
}

// The manager is looked for on this same object; without one the call does nothing.
void LevelZombieInfo::goHome() {
    if (GP_manager* manager = object().getComponent<GP_manager>()) manager->Home();
}

void LevelZombieInfo::applyPlayerStart(const PlayerAngle& angle) {
    const engine::Vec3 start = playerPosition->transform().position();
    // All three objects go to the same point. A missing one ends the whole method, so speeds and
    // look limits are not written, though objects earlier in the list have already moved.
    for (const char* name : {"FPS Player", "FPS Camera", "Main Camera"}) {
        engine::SceneObject* moved = world().find(name);
        if (!moved) return;
        moved->transform().setPosition(start);
    }
    // The loop above has returned if this object was missing, so the pointer needs no check of its
    // own.
    engine::SceneObject* player = world().find("FPS Player");
    engine::FieldHandle(player->getComponent(intro_calls::IsCanMove.receiver), intro_calls::IsCanMove)
        .setFlag(angle.isCanMove);
    setField(player, intro_calls::walkSpeed, kWalkSpeed);
    setField(player, intro_calls::sprintSpeed, kSprintSpeed);
    // Only the y angle of the start's look is passed on.
    engine::callOn(world().find("FPS Camera"), player_calls::setrotation, angle.PlayerLookRation.y);
    engine::FieldHandle(playerRotation.get(), intro_calls::lookMinimumX).set(angle.minimumX);
    engine::FieldHandle(playerRotation.get(), intro_calls::lookMaximumX).set(angle.maximumX);
}

// An empty FlyCamera means there is no flight to skip, and the method leaves everything as it is,
// the shared skip flag included.
void LevelZombieInfo::skipFlyCamera() {
    if (!FlyCamera) return;
    if (engine::SceneObject* camera = FlyCamera->findChild("Camera"))
        if (FlythroughCameraController* flight = camera->getComponent<FlythroughCameraController>()) flight->delay();
    if (Otherobject)
        if (Skip* skip = Otherobject->getComponent<Skip>()) skip->SkipF();
    PlayerPref::isSkipCamera = true;
}

// The end of the intro: the controls come back, and the task banner says what to do.
void LevelZombieInfo::SetEnvironment() {
    // Each part here is optional: a scene without a menu or skip button still gets its task
    // banner.
    if (menu) menu->setActive(true);
    // A flight that ends by itself takes its skip button with it, as a skipped one does.
    if (skipFlyCameraButton)
        if (engine::AnimatedPanel* button = skipFlyCameraButton->getComponent<engine::AnimatedPanel>())
            if (button->isShown()) button->moveOut();
    if (GP_animation* banners = object().getComponent<GP_animation>()) banners->TargetTaskTextShow();
}

}  // namespace game
