#pragma once
// A health kit: heals the player who takes it, unless he is at full health.
#include "engine/audio/audio_clip_field.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/ui/picture_library.h"

namespace engine {
class MinimapMarker;
}

namespace game {

class krelplayer;

class HealthPickup : public engine::Component {
public:
    bool removeOnUse = true;
    engine::AudioClipRef pickupSound;
    engine::AudioClipRef fullSound;
    engine::Transform* myTransform = nullptr;

    float healthToAdd = 25;
    engine::Asset<engine::ImageAsset> healthPickupReticle;
    engine::Ref<krelplayer> FPSPlayerComponent;
    engine::Ref<engine::MinimapMarker> MMIcon;

    // `user` is the player's object.
    void PickUpItem(engine::SceneObject* user);
    void FreePooledObjects();

    void onStart() override;

    static void describe(engine::TypeBuilder<HealthPickup>& type);

private:
    void removeMinimapIcon();
};

}  // namespace game
