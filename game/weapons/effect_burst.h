#pragma once
// On a pooled burst (blood on a flesh hit, the gore of a burst body): once placed, each child's
// particle emitter emits its burst, and after `lifetime` the copy goes back to the pool, parked
// under it, so a body destroyed later cannot take the copy with it.
#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class EffectBurst : public engine::Component {
public:
    float lifetime = 1.5f;  // seconds in use
    int poolIndex = 0;      // the copy's own pool entry

    // Emits every child emitter's burst now, particles `sizeScale` times their start size.
    void Burst(float sizeScale = 1);

    void onEnable() override;
    void onUpdate() override;

    static void describe(engine::TypeBuilder<EffectBurst>& type);

private:
    double returnTime_ = 0;
    bool pending_ = false;  // placed but not burst yet: a spawn that nobody bursts goes off by itself
};

}  // namespace game
