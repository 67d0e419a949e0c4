#pragma once
// The fuse of a thrown grenade: once it has burnt down, the grenade's own explosive takes more
// damage than it can hold. The blast is the explosive's.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace game {

class ExplosiveObject;
class WeaponBehavior;

class GrenadeObject : public engine::Component {
public:
    float fuseTimeAmt = 2.2f;  // set by the weapon at the throw
    float startTime = 0;
    engine::Ref<ExplosiveObject> ExplosiveObjectComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;

    // Light enough to throw far on the levels that ask for it.
    static float massForLevel(int levelNo);

    void onEnable() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<GrenadeObject>& type);
};

}  // namespace game
