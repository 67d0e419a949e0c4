#pragma once
// On a pooled template whose copies go back by themselves: a fixed lifetime from each activation.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace game {

class RecycleToPoolIn : public engine::Component {
public:
    float recycleIn = 1.0f;
    int poolIndex = 0;
    double startTime = 0;  // game time at which the copy goes back

    void onEnable() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<RecycleToPoolIn>& type);
};

}  // namespace game
