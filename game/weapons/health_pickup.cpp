/*
 * Heals the player who uses the kit and then disposes of it. The hit points are compared before
 * and after healing, so a kit that changed nothing stays in place without sound or removal. After
 * a real heal come the optional removal of the minimap icon, the pickup sound and, with
 * removeOnUse, the destruction of the object.
 */
#include "game/weapons/health_pickup.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/kits/minimap.h"
#include "game/player/krelplayer.h"
#include "game/state/player_pref.h"
#include "game/weapons/free_pooled_objects.h"
#include "game/weapons/pickup_support.h"
#include "game/weapons/weapon_calls.h"

namespace game {

namespace {
constexpr float kIconLinger = 1.0f;  // seconds before the minimap icon's object goes
}  // namespace

void HealthPickup::describe(engine::TypeBuilder<HealthPickup>& type) {
    describePickupFields(type);
    type.field("healthToAdd", &HealthPickup::healthToAdd)
        .field("healthPickupReticle", &HealthPickup::healthPickupReticle)
        .field("FPSPlayerComponent", &HealthPickup::FPSPlayerComponent)
        .field("MMIcon", &HealthPickup::MMIcon)
        .operation(weapon_calls::HealthPickUpItem, &HealthPickup::PickUpItem)
        .operation("FreePooledObjects", &HealthPickup::FreePooledObjects);
}

void HealthPickup::onStart() {
    myTransform = &transform();
    FPSPlayerComponent = findPickupPlayer(world());
    letPlayerWalkThrough(object());
}

void HealthPickup::PickUpItem(engine::SceneObject* user) {
    krelplayer* player = user ? user->getComponent<krelplayer>() : nullptr;
    // A null user, an object without krelplayer or a player at full health leaves the kit
    // untouched and available later.
    if (!player || player->hitPoints >= player->maximumHitPoints) return;
    // Healing has its own ceiling below some difficulties' maximum (and none for the dead): a kit
    // that heals nothing is not spent.
    const float before = player->hitPoints;
    player->HealPlayer(healthToAdd, false);
    if (player->hitPoints <= before) return;
    if (PlayerPref::is_apply_chang) removeMinimapIcon();
    playPickupSound(object(), pickupSound);
    if (removeOnUse) destroyPickup(object());
}

// Unqualified, the name would find this member, which takes no argument, and the call would not
// compile.
void HealthPickup::FreePooledObjects() { game::FreePooledObjects(object()); }

void HealthPickup::removeMinimapIcon() {
    engine::MinimapMarker* icon = MMIcon.get();
    if (!icon) return;
    icon->hideItem();
    icon->destroyItem(true);
    world().destroy(icon->object(), kIconLinger);
}

}  // namespace game
