/*
 * Enters the weapon components in the engine's type registry, each under a string name, so that
 * one call sets up the whole subsystem. The player types go in first, then the weapon types, with
 * the call name used by the explosives declared partway through. Before any of that runs,
 * compile-time checks tie the pick-ups' operation names to the message the player sends. Nothing
 * is kept here between calls: the effect lies wholly in the registry and in the declared call
 * names.
 */
#include "game/weapons/register_weapons.h"

#include <array>
#include <string>

#include "engine/core/call_name.h"
#include "engine/core/type_registry.h"
#include "game/enemies/enemy_calls.h"
#include "game/player/player_calls.h"
#include "game/player/register_player.h"
#include "game/weapons/ammo_pickup.h"
#include "game/weapons/apple_fall.h"
#include "game/weapons/arrow_object.h"
#include "game/weapons/breakable_object.h"
#include "game/weapons/drink_pickup.h"
#include "game/weapons/effect_burst.h"
#include "game/weapons/explosive_object.h"
#include "game/weapons/fade_out_decals.h"
#include "game/weapons/food_pickup.h"
#include "game/weapons/grenade_object.h"
#include "game/weapons/gun_sway.h"
#include "game/weapons/head_shoot.h"
#include "game/weapons/health_pickup.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/mine_explosion.h"
#include "game/weapons/play_audio_at_pos.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/recycle_to_pool_in.h"
#include "game/weapons/shell_ejection.h"
#include "game/weapons/shooting_target.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_calls.h"
#include "game/weapons/weapon_effects.h"
#include "game/weapons/weapon_pickup.h"
#include "game/weapons/weapon_pivot.h"
#include "game/weapons/weapon_spawn.h"

namespace game {

namespace {
// What the explosives call by name, up into the characters: the rag doll before a blast's damage.
constexpr std::array explosivesCallByName{enemy_calls::SetRagdollAnimation};
// The player's use sends one message to whatever it looks at; each pick-up answers it by name.
namespace w = weapon_calls;
// The sender and the five pick-ups take the name from separate constants, so nothing but these
// checks holds them together. If one side is renamed alone, the build stops here, instead of the
// use message reaching a pick-up that no longer answers to it. A new kind of pick-up that answers
// the same message needs its own line.
static_assert(w::AmmoPickUpItem.operation == player_calls::PickUpItemMessage);
static_assert(w::HealthPickUpItem.operation == player_calls::PickUpItemMessage);
static_assert(w::FoodPickUpItem.operation == player_calls::PickUpItemMessage);
static_assert(w::DrinkPickUpItem.operation == player_calls::PickUpItemMessage);
static_assert(w::WeaponPickUpItem.operation == player_calls::PickUpItemMessage);
}  // namespace

void registerWeaponTypes() {
    // Brings in the player types as part of this call, ahead of the weapon types.
    registerPlayerTypes();
    engine::registerType<PlayerWeapons>("PlayerWeapons");
    engine::registerType<AutoWeaponToggleGUISetter>("AutoWeaponToggleGUISetter");
    engine::registerType<WeaponBehavior>("WeaponBehavior");
    engine::registerType<Ironsights>("Ironsights");
    engine::registerType<WeaponPivot>("WeaponPivot");
    engine::registerType<GunSway>("GunSway");
    engine::registerType<ShootingTarget>("ShootingTarget");
    engine::registerType<HeadShoot>("HeadShoot");
    engine::registerType<KrelObjectPool>("KrelObjectPool");
    engine::registerType<RecycleToPoolIn>("RecycleToPoolIn");
    engine::registerType<TempAudioTimer>("TempAudioTimer");
    // The name comes from the constant in weapon_calls rather than a literal, so code that uses
    // that constant and this registration cannot drift apart. The registry call is given a
    // std::string built from it.
    engine::registerType<WeaponEffects>(std::string(weapon_calls::WeaponEffects));
    engine::registerType<FadeOutDecals>("FadeOutDecals");
    engine::registerType<EffectBurst>("EffectBurst");
    engine::registerType<ArrowObject>("ArrowObject");
    engine::registerType<GrenadeObject>("GrenadeObject");
    engine::registerType<ExplosiveObject>("ExplosiveObject");
    engine::registerType<MineExplosion>("MineExplosion");
    engine::registerType<BreakableObject>("BreakableObject");
    // Takes the whole array, so a further call made by name from the explosives is added to
    // explosivesCallByName and needs no change here.
    engine::declareCalls(explosivesCallByName);
    engine::registerType<AmmoPickup>("AmmoPickup");
    engine::registerType<HealthPickup>("HealthPickup");
    engine::registerType<FoodPickup>("FoodPickup");
    engine::registerType<DrinkPickup>("DrinkPickup");
    engine::registerType<WeaponPickup>("WeaponPickup");
    engine::registerType<WeaponSpawn>("WeaponSpawn");
    engine::registerType<AppleFall>("AppleFall");
    engine::registerType<ShellEjection>("ShellEjection");
}

}  // namespace game
