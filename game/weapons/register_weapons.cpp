#include "game/weapons/register_weapons.h"

#include "engine/core/type_registry.h"
#include "game/player/register_player.h"
#include "game/weapons/gun_sway.h"
#include "game/weapons/head_shoot.h"
#include "game/weapons/ironsights.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/play_audio_at_pos.h"
#include "game/weapons/player_weapons.h"
#include "game/weapons/recycle_to_pool_in.h"
#include "game/weapons/shell_ejection.h"
#include "game/weapons/shooting_target.h"
#include "game/weapons/weapon_behavior.h"
#include "game/weapons/weapon_pivot.h"

namespace game {

void registerWeaponTypes() {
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
    engine::registerType<ShellEjection>("ShellEjection");
}

}  // namespace game
