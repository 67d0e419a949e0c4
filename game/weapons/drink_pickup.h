#pragma once
// Drink: takes thirst off a player who uses thirst and is thirsty, and heals him a little.
#include "engine/audio/audio_clip_field.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace game {

class krelplayer;

class DrinkPickup : public engine::Component {
public:
    bool removeOnUse = true;
    engine::AudioClipRef pickupSound;
    engine::AudioClipRef fullSound;
    engine::Transform* myTransform = nullptr;

    int thirstToRemove = 15;
    int healthToRestore = 5;
    engine::Ref<engine::SceneObject> playerObj;
    engine::Ref<krelplayer> FPSPlayerComponent;

    void PickUpItem();
    void FreePooledObjects();

    void onStart() override;

    static void describe(engine::TypeBuilder<DrinkPickup>& type);
};

}  // namespace game
