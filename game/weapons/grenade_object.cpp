/*
 * Runs a timed fuse that ends in damage to the explosive on the same object. Enabling the
 * component stamps the start time and sets the body's mass for the current level, so enabling it
 * again restarts the fuse; each update then compares the clock with that stamp.
 */
#include "game/weapons/grenade_object.h"

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "game/state/player_pref.h"
#include "game/weapons/explosive_object.h"
#include "game/weapons/weapon_behavior.h"

namespace game {

void GrenadeObject::describe(engine::TypeBuilder<GrenadeObject>& type) {
    type.field("fuseTimeAmt", &GrenadeObject::fuseTimeAmt)
        .field("startTime", &GrenadeObject::startTime)
        .field("ExplosiveObjectComponent", &GrenadeObject::ExplosiveObjectComponent)
        .field("WeaponBehaviorComponent", &GrenadeObject::WeaponBehaviorComponent);
}

float GrenadeObject::massForLevel(int levelNo) { return levelNo == 4 || levelNo == 5 ? 0.3f : 0.6f; }

void GrenadeObject::onEnable() {
    if (!ExplosiveObjectComponent) ExplosiveObjectComponent.reset(object().getComponent<ExplosiveObject>());
    startTime = static_cast<float>(world().clock().time());
    if (engine::Rigidbody* body = object().getComponent<engine::Rigidbody>())
        body->mass = massForLevel(PlayerPref::LevelNo);
}

void GrenadeObject::onUpdate() {
    // With startTime 10 and the default fuse of 2.2, updates do nothing until the clock has passed
    // about 12.2.
    if (world().clock().time() <= startTime + fuseTimeAmt) return;
    // Damage every frame past the fuse; the explosive detonates on the first and ignores the rest.
    if (ExplosiveObject* explosive = ExplosiveObjectComponent.get()) explosive->ApplyDamage(explosive->hitPoints + 1);
}

}  // namespace game
