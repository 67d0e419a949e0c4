#pragma once
// Shows a character's health bar only while the camera is near it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace game {

class EnemyVisible : public engine::Component {
public:
    engine::Ref<engine::SceneObject> HealthBar;
    engine::Ref<engine::SceneObject> mainCamera;
    engine::Ref<engine::SceneObject> Target;
    float playerDistance = 0;

    static constexpr float kShowWithin = 15.0f;

    void onCreate() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<EnemyVisible>& type);
};

}  // namespace game
