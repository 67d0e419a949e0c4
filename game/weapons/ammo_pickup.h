#pragma once
// A box of spare ammunition, and the pick-up a stuck arrow carries. It always serves the weapon in
// hand; once taken it is destroyed, or goes back to the pool when it is a pooled copy (an arrow).
#include "engine/audio/audio_clip_field.h"
#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"
#include "engine/ui/picture_library.h"

namespace game {

class PlayerWeapons;
class WeaponBehavior;

class AmmoPickup : public engine::Component {
public:
    bool removeOnUse = true;
    engine::AudioClipRef pickupSound;
    engine::AudioClipRef fullSound;
    engine::Transform* myTransform = nullptr;

    int weaponNumber = 0;  // the weapon it was made for; the weapon in hand once taken
    int ammoToAdd = 1;
    int objectPoolIndex = 0;  // pool entry of a pooled copy; 0: not pooled
    engine::Asset<engine::ImageAsset> ammoPickupReticle;
    engine::Ref<engine::SceneObject> weaponObj;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;

    void PickUpItem();
    void FreePooledObjects();

    void onStart() override;

    static void describe(engine::TypeBuilder<AmmoPickup>& type);

private:
    void findWeapon();
    void remove();
};

}  // namespace game
