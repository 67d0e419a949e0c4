#include "game/weapons/weapon_pickup.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/weapons/free_pooled_objects.h"
#include "game/weapons/pickup_support.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_calls.h"

namespace game {
namespace {

void setLayerOnTree(engine::SceneObject& object, int layer) {
    object.setLayer(layer);
    for (engine::SceneObject* child : object.children()) setLayerOnTree(*child, layer);
}

// Out of the inventory without a copy thrown into the world.
void leaveInventory(WeaponBehavior& weapon) {
    weapon.haveWeapon = false;
    weapon.dropWillDupe = false;
}

}  // namespace

void WeaponPickup::describe(engine::TypeBuilder<WeaponPickup>& type) {
    describePickupFields(type);
    type.field("weaponNumber", &WeaponPickup::weaponNumber)
        .field("weaponObj", &WeaponPickup::weaponObj)
        .field("weaponToDrop", &WeaponPickup::weaponToDrop)
        .field("removeTime", &WeaponPickup::removeTime)
        .field("startTime", &WeaponPickup::startTime)
        .field("weaponPickupReticle", &WeaponPickup::weaponPickupReticle)
        .operation(weapon_calls::WeaponPickUpItem, &WeaponPickup::PickUpItem)
        .operation(weapon_calls::RemovePickup, &WeaponPickup::RemovePickup)
        .operation(weapon_calls::DestroyWeapon, &WeaponPickup::DestroyWeapon)
        .operation("FreePooledObjects", &WeaponPickup::FreePooledObjects);
}

// Its model is the one the weapon camera draws in hand; lying in the world it belongs to the
// world's layer, drawn by the main camera and hidden behind walls.
void WeaponPickup::onCreate() { setLayerOnTree(object(), object().layer()); }

void WeaponPickup::onStart() {
    myTransform = &transform();
    inventory_ = findPickupInventory(world());
    letPlayerWalkThrough(object());
    findWeapon();
}

void WeaponPickup::findWeapon() {
    weaponObj.reset();
    const PlayerWeapons* inventory = inventory_.get();
    if (!inventory) return;
    for (const engine::Ref<engine::SceneObject>& entry : inventory->weaponOrder) {
        const WeaponBehavior* weapon = entry ? entry->getComponent<WeaponBehavior>() : nullptr;
        if (weapon && weapon->weaponNumber == weaponNumber) {
            weaponObj = entry.get();
            return;
        }
    }
}

void WeaponPickup::PickUpItem() {
    PlayerWeapons* inventory = inventory_.get();
    if (!weaponObj) findWeapon();
    WeaponBehavior* given = weaponObj ? weaponObj->getComponent<WeaponBehavior>() : nullptr;
    if (!inventory || !given) return;

    // 1. Already carried: a gun short of its maximum takes a magazine's worth.
    if (given->haveWeapon) {
        if (!given->isMelee() && given->ammo < given->maxAmmo && removeOnUse) {
            given->ammo = std::min(given->ammo + given->bulletsPerClip, given->maxAmmo);
            RemovePickup();
        } else {
            playPickupSound(object(), fullSound);
        }
        return;
    }
    // 2. A full inventory makes room. Past full counts as full, so a count that ever overshoots
    // cannot let the inventory grow without bound.
    if (inventory->totalWeapons >= inventory->maxWeapons && given->addsToTotalWeaps) makeRoom(*inventory, *given);
    // 3. A weapon taken from a rack that stays may not be dropped: that would duplicate it.
    given->haveWeapon = true;
    given->dropWillDupe = !removeOnUse;
    inventory->startSelectWeapon(given->weaponNumber, false, false);
    inventory->UpdateTotalWeapons();
    RemovePickup();
}

void WeaponPickup::makeRoom(PlayerWeapons& inventory, WeaponBehavior& given) {
    if (WeaponBehavior* current = inventory.weaponAt(inventory.currentWeapon); current && current->droppable) {
        if (removeOnUse && !given.dropWillDupe && !current->dropWillDupe)
            inventory.DropWeapon(inventory.currentWeapon);
        else
            leaveInventory(*current);
        return;
    }
    // Searched afresh each time: a choice left from an earlier pick-up would throw a copy of a
    // weapon the player no longer carries.
    weaponToDrop = droppableWeaponFrom(inventory, inventory.currentWeapon);
    if (weaponToDrop < 0) weaponToDrop = droppableWeaponFrom(inventory, 0);
    WeaponBehavior* leaving = inventory.weaponAt(weaponToDrop);
    if (!leaving) return;
    // A rack's weapon leaves without a copy, as the weapon in hand does.
    if (removeOnUse && !given.dropWillDupe && !leaving->dropWillDupe)
        inventory.DropWeapon(weaponToDrop);
    else
        leaveInventory(*leaving);
}

// The first carried, droppable weapon at or after `first`; -1 for none.
int WeaponPickup::droppableWeaponFrom(const PlayerWeapons& inventory, int first) const {
    for (int i = std::max(first, 0); i < static_cast<int>(inventory.weaponOrder.size()); ++i)
        if (const WeaponBehavior* weapon = inventory.weaponAt(i); weapon && weapon->haveWeapon && weapon->droppable)
            return i;
    return -1;
}

void WeaponPickup::RemovePickup() {
    playPickupSound(object(), pickupSound);
    if (removeOnUse) destroyPickup(object());
}

void WeaponPickup::DestroyWeapon(float waitTime) {
    startTime = now();
    removeTime = waitTime;
    timedRemoval_ = true;
}

void WeaponPickup::onUpdate() {
    if (!timedRemoval_ || now() <= startTime + removeTime) return;
    timedRemoval_ = false;
    destroyPickup(object());
}

float WeaponPickup::now() const { return static_cast<float>(world().clock().time()); }

void WeaponPickup::FreePooledObjects() { game::FreePooledObjects(object()); }

}  // namespace game
