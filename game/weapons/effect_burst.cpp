/*
 * Fires a pooled effect's child emitters and hands the copy back when its time is up. onEnable
 * arms it, a spawner may call Burst with its own scale, and otherwise the next onUpdate fires it
 * at normal size.
 */
#include "game/weapons/effect_burst.h"

#include "engine/core/clock.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/surface_effects.h"

namespace game {

void EffectBurst::describe(engine::TypeBuilder<EffectBurst>& type) {
    type.field("lifetime", &EffectBurst::lifetime).field("poolIndex", &EffectBurst::poolIndex);
}

void EffectBurst::onEnable() {
    returnTime_ = world().clock().time() + lifetime;
    pending_ = true;
}

void EffectBurst::Burst(float sizeScale) {
    pending_ = false;
    for (engine::SceneObject* child : object().children()) {
        auto* system = child->getComponent<engine::ParticleSystem>();
        if (!system) continue;
        const float startSize = system->startSize;
        system->startSize = startSize * sizeScale;
        system->emit(surface::roundHalfEven(system->emissionRate));
        // Put back because the copy is reused; otherwise two bursts at 0.5 would leave the emitter
        // at a quarter of its size.
        system->startSize = startSize;
    }
}

void EffectBurst::onUpdate() {
    if (pending_) Burst();
    if (world().clock().time() <= returnTime_) return;
    KrelObjectPool* pool = KrelObjectPool::instance(world());
    // With no pool, or one that refuses the copy, switching it off still ends the effect.
    if (!pool || !pool->RecyclePooledObj(poolIndex, &object())) object().setActive(false);
}

}  // namespace game
