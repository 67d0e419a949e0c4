#pragma once
// Food: takes hunger off a player who uses hunger and is hungry, and heals him a little.
#include "engine/audio/audio_clip_field.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace game {

class krelplayer;

class FoodPickup : public engine::Component {
public:
    bool removeOnUse = true;
    engine::AudioClipRef pickupSound;
    engine::AudioClipRef fullSound;
    engine::Transform* myTransform = nullptr;

    int hungerToRemove = 15;
    int healthToRestore = 5;
    engine::Ref<engine::SceneObject> playerObj;
    engine::Ref<krelplayer> FPSPlayerComponent;

    void PickUpItem();
    void FreePooledObjects();

    void onStart() override;

    static void describe(engine::TypeBuilder<FoodPickup>& type);
};

}  // namespace game
