/*
 * Pairs a component type's name with one of its fields or operations, so that code can reach a
 * weapon component without including its class. A CallName stands for an operation and a FieldName
 * for a value, while the plain strings serve lookups by type alone. Nothing here runs or holds
 * state. The quoted text is the link: it has to match the name under which the component registers
 * the member, and a C++ rename does not carry over to it. The constants are grouped by the
 * component they address, in nested namespaces that callers spell out.
 */
#pragma once
// Names of the weapons subsystem that other subsystems call before it is built (and after:
// its type tables will take these same declarations).
#include <string_view>

#include "engine/core/call_name.h"

namespace game::weapon_calls {

// WeaponEffects::describe registers its operation with this same constant, so caller and component
// cannot drift apart in spelling. The operation takes the world position of the blast.
inline constexpr engine::CallName ExplosionEffect{"WeaponEffects", "ExplosionEffect"};

// Component types looked up by name on the player's and the weapon's objects.
inline constexpr std::string_view Ironsights = "Ironsights";
// These strings share their names with classes in namespace game. Keep the weapon_calls::
// qualifier at the point of use: a using-directive inside game would make WeaponEffects or
// PlayerWeapons ambiguous.
inline constexpr std::string_view WeaponEffects = "WeaponEffects";
inline constexpr std::string_view PlayerWeapons = "PlayerWeapons";
inline constexpr std::string_view WeaponPivot = "WeaponPivot";
inline constexpr std::string_view GunSway = "GunSway";
inline constexpr std::string_view WeaponPickup = "WeaponPickup";

// The current weapon's firing component.
namespace weapon {
// The names in this group are spelled like the public members of WeaponBehavior; change both
// together.
inline constexpr engine::FieldName canZoom{"WeaponBehavior", "canZoom"};
inline constexpr engine::FieldName canJumpZoom{"WeaponBehavior", "canJumpZoom"};
inline constexpr engine::FieldName meleeActive{"WeaponBehavior", "meleeActive"};
// A value above zero is what makes a weapon count as melee in WeaponBehavior::isMelee; zero, the
// default, means it is not.
inline constexpr engine::FieldName meleeSwingDelay{"WeaponBehavior", "meleeSwingDelay"};
inline constexpr engine::FieldName unarmed{"WeaponBehavior", "unarmed"};
inline constexpr engine::FieldName shooting{"WeaponBehavior", "shooting"};
// The four names after this one describe a block and matter for a weapon whose zoomIsBlock is set.
inline constexpr engine::FieldName zoomIsBlock{"WeaponBehavior", "zoomIsBlock"};
inline constexpr engine::FieldName hitCancelsBlock{"WeaponBehavior", "hitCancelsBlock"};
inline constexpr engine::FieldName blockDefenseAmt{"WeaponBehavior", "blockDefenseAmt"};
inline constexpr engine::FieldName onlyBlockMelee{"WeaponBehavior", "onlyBlockMelee"};
inline constexpr engine::FieldName blockCoverage{"WeaponBehavior", "blockCoverage"};
// Starts at -16 rather than 0, so at time 0 the last shot already seems 16 seconds old and a
// fireRate of 0.097 has long passed.
inline constexpr engine::FieldName shootStartTime{"WeaponBehavior", "shootStartTime"};
inline constexpr engine::FieldName fireRate{"WeaponBehavior", "fireRate"};
inline constexpr engine::FieldName showZoomedCrosshair{"WeaponBehavior", "showZoomedCrosshair"};
inline constexpr engine::FieldName showAimingCrosshair{"WeaponBehavior", "showAimingCrosshair"};
// Compared with bulletsToReload to tell the kind of reload: equal means a whole magazine,
// different means shell by shell. The defaults, 30 and 50, differ, so a magazine weapon needs both
// set to the same number.
inline constexpr engine::FieldName bulletsPerClip{"WeaponBehavior", "bulletsPerClip"};
inline constexpr engine::FieldName bulletsToReload{"WeaponBehavior", "bulletsToReload"};
inline constexpr engine::FieldName reloadLastStartTime{"WeaponBehavior", "reloadLastStartTime"};
inline constexpr engine::FieldName reloadLastTime{"WeaponBehavior", "reloadLastTime"};
inline constexpr engine::FieldName lastReload{"WeaponBehavior", "lastReload"};
}  // namespace weapon

// The aiming component on the player.
namespace sights {
inline constexpr engine::FieldName zoomMode{"Ironsights", "zoomMode"};
// The running-reload flag is kept by the sights, not by the weapon; WeaponBehavior::reloadRunning
// reads it there too.
inline constexpr engine::FieldName reloading{"Ironsights", "reloading"};
inline constexpr engine::FieldName idleBobAmt{"Ironsights", "idleBobAmt"};
inline constexpr engine::FieldName swimBobAmt{"Ironsights", "swimBobAmt"};
inline constexpr engine::FieldName side{"Ironsights", "side"};
inline constexpr engine::FieldName jumpAmt{"Ironsights", "jumpAmt"};
inline constexpr engine::FieldName perlinHeight{"Ironsights", "perlinHeight"};
inline constexpr engine::FieldName rollReturnSpeed{"Ironsights", "rollReturnSpeed"};
inline constexpr engine::FieldName rollReturnSpeedSwim{"Ironsights", "rollReturnSpeedSwim"};
inline constexpr engine::FieldName sprintStrafeRoll{"Ironsights", "sprintStrafeRoll"};
inline constexpr engine::FieldName walkStrafeRoll{"Ironsights", "walkStrafeRoll"};
inline constexpr engine::FieldName btLookRoll{"Ironsights", "btLookRoll"};
inline constexpr engine::FieldName swimLookRoll{"Ironsights", "swimLookRoll"};
inline constexpr engine::FieldName lookRoll{"Ironsights", "lookRoll"};
}  // namespace sights

namespace pivot {
inline constexpr engine::CallName PlayAnim{"WeaponPivot", "PlayAnim"};
inline constexpr engine::CallName PlayJumpAnim{"WeaponPivot", "PlayJumpAnim"};
inline constexpr engine::CallName PlayLandAnim{"WeaponPivot", "PlayLandAnim"};
inline constexpr engine::FieldName deadzoneZooming{"WeaponPivot", "deadzoneZooming"};
inline constexpr engine::FieldName deadzoneLooking{"WeaponPivot", "deadzoneLooking"};
inline constexpr engine::FieldName swayLeadingMode{"WeaponPivot", "swayLeadingMode"};
}  // namespace pivot

namespace inventory {
inline constexpr engine::FieldName switching{"PlayerWeapons", "switching"};
inline constexpr engine::FieldName totalWeapons{"PlayerWeapons", "totalWeapons"};
inline constexpr engine::FieldName maxWeapons{"PlayerWeapons", "maxWeapons"};
inline constexpr engine::FieldName offhandThrowActive{"PlayerWeapons", "offhandThrowActive"};
}  // namespace inventory

inline constexpr engine::FieldName localSide{"GunSway", "localSide"};

// Pick-ups the use ray finds. Every "PickUpItem" also answers the player's message of that name.
inline constexpr engine::CallName HealthPickUpItem{"HealthPickup", "PickUpItem"};
// The pick-up types share one operation name, so the type name alone tells these constants apart.
inline constexpr engine::CallName AmmoPickUpItem{"AmmoPickup", "PickUpItem"};
inline constexpr engine::CallName FoodPickUpItem{"FoodPickup", "PickUpItem"};
inline constexpr engine::CallName DrinkPickUpItem{"DrinkPickup", "PickUpItem"};
inline constexpr engine::CallName WeaponPickUpItem{"WeaponPickup", "PickUpItem"};
inline constexpr engine::CallName RemovePickup{"WeaponPickup", "RemovePickup"};
// A character's dropped gun removes itself after the given seconds.
inline constexpr engine::CallName DestroyWeapon{"WeaponPickup", "DestroyWeapon"};

}  // namespace game::weapon_calls
