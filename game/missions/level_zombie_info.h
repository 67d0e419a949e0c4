#pragma once
// Places the mission's level into the scene from its template, moves the player and cameras to the
// level's start and gives the player the level's look limits; ends the intro on skip.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace game {

class PlayerAngle;

class LevelZombieInfo : public engine::Component {
public:
    std::vector<engine::Asset<engine::TemplateAsset>> GOLevel;  // index: level number - 1
    int levelno = 0;
    engine::Ref<engine::SceneObject> ObLevel;
    engine::Ref<engine::SceneObject> FlyCamera;
    engine::Ref<engine::SceneObject> Otherobject;
    engine::Ref<engine::SceneObject> playerPosition;
    engine::Ref<engine::Component> playerRotation;  // the look component of "FPS Camera"
    engine::Ref<engine::SceneObject> menu;
    engine::Ref<engine::SceneObject> skipFlyCameraButton;  // the intro's skip button, gone with the intro

    // A level designer's run (`zedline run --level`) and the tests that need the test range place
    // this template in the mission's place; empty places the mission's own.
    static inline std::string levelTemplateOverride;

    void onCreate() override;
    void onStart() override;

    void skipFlyCamera();
    void SetEnvironment();

    static void describe(engine::TypeBuilder<LevelZombieInfo>& type);

private:
    void goHome();
    bool placeLevel();
    void applyPlayerStart(const PlayerAngle& angle);
};

}  // namespace game
