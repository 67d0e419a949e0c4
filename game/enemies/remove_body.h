#pragma once
// Takes a dead body away `bodyStayTime` seconds after death, leaving a particle effect where it lay.
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace game {

class RemoveBody : public engine::Component {
public:
    float startTime = 0;
    float bodyStayTime = 15;
    engine::Asset<engine::TemplateAsset> DeathParticle;
    engine::Ref<engine::SceneObject> particleposition;
    engine::Ref<engine::SceneObject> GunPickup;
    bool isbodyStartDestroy = false;

    // Death enables it: the body's time counts from now, however long ago it was first enabled.
    void startAtDeath();

    void onEnable() override;
    void onFixedUpdate() override;

    static void describe(engine::TypeBuilder<RemoveBody>& type);

private:
    bool everEnabled_ = false;
};

}  // namespace game
