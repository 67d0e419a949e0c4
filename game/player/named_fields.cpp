/*
 * Binds one set of field handles to the weapon in hand and rebuilds it only when a different
 * component is passed.
 */
#include "game/player/named_fields.h"

#include "game/weapons/weapon_calls.h"

namespace game {

void WeaponFields::follow(engine::Component* weapon) {
    // The flag tells "bound to no weapon" from "never bound", since both hold a null reference.
    // Resetting the whole struct below also clears the flag until every handle is set.
    if (resolved_ && resolvedFor_.get() == weapon) return;
    namespace w = weapon_calls::weapon;
    *this = {};
    canZoom = {weapon, w::canZoom};
    canJumpZoom = {weapon, w::canJumpZoom};
    meleeActive = {weapon, w::meleeActive};
    meleeSwingDelay = {weapon, w::meleeSwingDelay};
    unarmed = {weapon, w::unarmed};
    zoomIsBlock = {weapon, w::zoomIsBlock};
    showZoomedCrosshair = {weapon, w::showZoomedCrosshair};
    showAimingCrosshair = {weapon, w::showAimingCrosshair};
    bulletsPerClip = {weapon, w::bulletsPerClip};
    bulletsToReload = {weapon, w::bulletsToReload};
    reloadLastStartTime = {weapon, w::reloadLastStartTime};
    reloadLastTime = {weapon, w::reloadLastTime};
    lastReload = {weapon, w::lastReload};
    resolvedFor_ = weapon;
    resolved_ = true;
}

}  // namespace game
