#include "game/weapons/ammo_pickup.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/state/player_pref.h"
#include "game/weapons/free_pooled_objects.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/pickup_support.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_calls.h"

namespace game {

void AmmoPickup::describe(engine::TypeBuilder<AmmoPickup>& type) {
    describePickupFields(type);
    type.field("weaponNumber", &AmmoPickup::weaponNumber)
        .field("ammoToAdd", &AmmoPickup::ammoToAdd)
        .field("objectPoolIndex", &AmmoPickup::objectPoolIndex)
        .field("ammoPickupReticle", &AmmoPickup::ammoPickupReticle)
        .field("weaponObj", &AmmoPickup::weaponObj)
        .field("WeaponBehaviorComponent", &AmmoPickup::WeaponBehaviorComponent)
        .field("PlayerWeaponsComponent", &AmmoPickup::PlayerWeaponsComponent)
        .operation(weapon_calls::AmmoPickUpItem, &AmmoPickup::PickUpItem)
        .operation("FreePooledObjects", &AmmoPickup::FreePooledObjects);
}

void AmmoPickup::onStart() {
    myTransform = &transform();
    PlayerWeaponsComponent = findPickupInventory(world());
    letPlayerWalkThrough(object());
    findWeapon();
}

// The first weapon of the inventory's order that carries this number; none when no weapon does.
void AmmoPickup::findWeapon() {
    weaponObj.reset();
    WeaponBehaviorComponent.reset();
    const PlayerWeapons* inventory = PlayerWeaponsComponent.get();
    if (!inventory) return;
    for (const engine::Ref<engine::SceneObject>& entry : inventory->weaponOrder) {
        WeaponBehavior* weapon = entry ? entry->getComponent<WeaponBehavior>() : nullptr;
        if (weapon && weapon->weaponNumber == weaponNumber) {
            weaponObj = entry.get();
            WeaponBehaviorComponent = weapon;
            return;
        }
    }
}

void AmmoPickup::PickUpItem() {
    // 1. The box serves the weapon in hand.
    weaponNumber = PlayerPref::CurrentGunIndex;
    findWeapon();
    WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    if (!weapon) return;
    // Empty hands and blades have no use for rounds: the box stays for a gun.
    if (weapon->unarmed || weapon->isMelee()) return;
    // 2. Full: the box stays, even if other weapons need ammunition.
    if (weapon->ammo >= weapon->maxAmmo) return;
    // 3.
    weapon->ammo = std::min(weapon->ammo + ammoToAdd, weapon->maxAmmo);
    playPickupSound(object(), pickupSound);
    // 4. A weapon without a magazine (thrown, shot by release) comes with its ammunition.
    if (!weapon->doReload && !weapon->haveWeapon && !weapon->nonReloadWeapon) {
        weapon->haveWeapon = true;
        if (PlayerWeapons* inventory = PlayerWeaponsComponent.get())
            inventory->startSelectWeapon(weapon->weaponNumber, false, false);
    }
    // 5.
    if (removeOnUse) remove();
}

void AmmoPickup::FreePooledObjects() { game::FreePooledObjects(object()); }

void AmmoPickup::remove() {
    FreePooledObjects();
    KrelObjectPool* pool = KrelObjectPool::instance(world());
    if (objectPoolIndex != 0 && pool && pool->RecyclePooledObj(objectPoolIndex, &object())) return;
    world().destroy(object());
}

}  // namespace game
