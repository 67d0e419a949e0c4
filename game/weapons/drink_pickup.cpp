/*
 * Lets the player drink an item. onStart looks up the player once, and PickUpItem does nothing
 * without him, refuses with a sound if he has no thirst, and otherwise applies what refreshment
 * works out.
 */
#include "game/weapons/drink_pickup.h"

#include "engine/core/scene_object.h"
#include "game/player/krelplayer.h"
#include "game/weapons/free_pooled_objects.h"
#include "game/weapons/pickup_support.h"
#include "game/weapons/refreshment.h"
#include "game/weapons/weapon_calls.h"

namespace game {

void DrinkPickup::describe(engine::TypeBuilder<DrinkPickup>& type) {
    describePickupFields(type);
    // PickUpItem is registered under the same call name as in FoodPickup, so one call serves both
    // kinds.
    type.field("thirstToRemove", &DrinkPickup::thirstToRemove)
        .field("healthToRestore", &DrinkPickup::healthToRestore)
        .field("playerObj", &DrinkPickup::playerObj)
        .field("FPSPlayerComponent", &DrinkPickup::FPSPlayerComponent)
        .operation(weapon_calls::FoodPickUpItem, &DrinkPickup::PickUpItem)
        .operation("FreePooledObjects", &DrinkPickup::FreePooledObjects);
}

void DrinkPickup::onStart() {
    myTransform = &transform();
    FPSPlayerComponent = findPickupPlayer(world());
    playerObj = FPSPlayerComponent ? &FPSPlayerComponent->object() : nullptr;
    letPlayerWalkThrough(object());
}

void DrinkPickup::PickUpItem() {
    krelplayer* player = FPSPlayerComponent.get();
    if (!player) return;
    if (!player->usePlayerThirst || player->thirstPoints <= 0) {
        playPickupSound(object(), fullSound);
        return;
    }
    // Both amounts are worked out before the player is changed, so neither update affects the
    // other.
    const Refreshment drink =
        refreshment(player->thirstPoints, thirstToRemove, player->hitPoints, player->maximumHitPoints, healthToRestore);
    player->UpdateThirst(drink.needChange);
    player->HealPlayer(drink.healthRestored, false);
    playPickupSound(object(), pickupSound);
    // Removal comes last because the sound call still needs this object.
    if (removeOnUse) destroyPickup(object());
}

// The qualifier is needed: inside the class the bare name would find this member instead of the
// free function.
void DrinkPickup::FreePooledObjects() { game::FreePooledObjects(object()); }

}  // namespace game
