#pragma once
// A weapon lying in the world (dropped by the player or a character, or on a rack): gives the
// weapon, or a magazine of rounds when it is already carried, making room in a full inventory.
// A character's drop removes itself after a while.
#include "engine/audio/audio_clip_field.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/ui/picture_library.h"

namespace game {

class PlayerWeapons;
class WeaponBehavior;

class WeaponPickup : public engine::Component {
public:
    bool removeOnUse = true;
    engine::AudioClipRef pickupSound;
    engine::AudioClipRef fullSound;
    engine::Transform* myTransform = nullptr;

    int weaponNumber = 0;  // the weapon's index in the inventory's order
    engine::Ref<engine::SceneObject> weaponObj;
    int weaponToDrop = 0;  // the weapon chosen to make room; -1 when none could go
    float removeTime = 0;  // a timed removal's wait, from `startTime`
    float startTime = 0;
    engine::Asset<engine::ImageAsset> weaponPickupReticle;

    void PickUpItem();
    void RemovePickup();
    void DestroyWeapon(float waitTime);
    void FreePooledObjects();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<WeaponPickup>& type);

private:
    void findWeapon();
    void makeRoom(PlayerWeapons& inventory, WeaponBehavior& given);
    int droppableWeaponFrom(const PlayerWeapons& inventory, int first) const;
    float now() const;

    engine::Ref<PlayerWeapons> inventory_;
    bool timedRemoval_ = false;
};

}  // namespace game
