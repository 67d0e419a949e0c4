/*
 * Lets the player eat an item, following the same path as DrinkPickup with hunger in place of
 * thirst. PickUpItem relies on the player reference that onStart stores, and does nothing while it
 * is empty.
 */
#include "game/weapons/food_pickup.h"

#include "engine/core/scene_object.h"
#include "game/player/krelplayer.h"
#include "game/weapons/free_pooled_objects.h"
#include "game/weapons/pickup_support.h"
#include "game/weapons/refreshment.h"
#include "game/weapons/weapon_calls.h"

namespace game {

void FoodPickup::describe(engine::TypeBuilder<FoodPickup>& type) {
    describePickupFields(type);
    type.field("hungerToRemove", &FoodPickup::hungerToRemove)
        .field("healthToRestore", &FoodPickup::healthToRestore)
        .field("playerObj", &FoodPickup::playerObj)
        .field("FPSPlayerComponent", &FoodPickup::FPSPlayerComponent)
        .operation(weapon_calls::FoodPickUpItem, &FoodPickup::PickUpItem)
        .operation("FreePooledObjects", &FoodPickup::FreePooledObjects);
}

void FoodPickup::onStart() {
    myTransform = &transform();
    FPSPlayerComponent = findPickupPlayer(world());
    playerObj = FPSPlayerComponent ? &FPSPlayerComponent->object() : nullptr;
    letPlayerWalkThrough(object());
}

void FoodPickup::PickUpItem() {
    krelplayer* player = FPSPlayerComponent.get();
    if (!player) return;
    // A player who does not use hunger, or has none, hears fullSound and the item stays for later.
    if (!player->usePlayerHunger || player->hungerPoints <= 0) {
        playPickupSound(object(), fullSound);
        return;
    }
    // Worked out from the hunger and health the player has before either is updated below.
    const Refreshment meal =
        refreshment(player->hungerPoints, hungerToRemove, player->hitPoints, player->maximumHitPoints, healthToRestore);
    player->UpdateHunger(meal.needChange);
    player->HealPlayer(meal.healthRestored, false);
    playPickupSound(object(), pickupSound);
    // With removeOnUse off the item stays and can be eaten again.
    if (removeOnUse) destroyPickup(object());
}

// Qualified to reach the free function, since the member of the same name hides it here.
void FoodPickup::FreePooledObjects() { game::FreePooledObjects(object()); }

}  // namespace game
