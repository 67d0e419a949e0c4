// A head shot: the statistic, then the zombie's own damage at the weapon's normal damage.
#include "game/weapons/head_shoot.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/missions/gp_manager.h"
#include "game/weapons/weapon_hit.h"

namespace game {

bool HeadShoot::HeadShotf(float demange, bool countShot) {
    if (countShot)
        if (const engine::SceneObject* manager = world().find("GP_Manager"))
            if (GP_manager* gp = manager->getComponent<GP_manager>()) gp->SaveTotalHeadShoot("HeadShot");

    for (WeaponHitReceiver* receiver : object().root()->getComponents<WeaponHitReceiver>())
        if (receiver->hitRow() == HitRow::AI_For_Zombie) {
            WeaponHit hit;
            hit.damage = demange;
            receiver->receiveWeaponHit(hit);
            return true;
        }
    return false;
}

void HeadShoot::describe(engine::TypeBuilder<HeadShoot>&) {}

}  // namespace game
