#pragma once
// On the lean collider's object: forwards hits on the lean collider to the player.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace game {

class krelplayer;

class LeanColliderDamage : public engine::Component {
public:
    engine::Ref<krelplayer> FPSPlayerComponent;

    void onStart() override;
    void ApplyDamage(float damage);

    static void describe(engine::TypeBuilder<LeanColliderDamage>& type);
};

}  // namespace game
