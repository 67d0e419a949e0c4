#pragma once
// On a replacement body: plays one of its two death clips at creation.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/type_registry.h"

namespace engine {
class StateMachine;
}

namespace game {

class EnemyDeath : public engine::Component {
public:
    engine::Ref<engine::StateMachine> anim;

    // Bound to an event at the end of the death clips: holds the last pose.
    void stopanimation();

    void onCreate() override;

    static void describe(engine::TypeBuilder<EnemyDeath>& type);
};

}  // namespace game
