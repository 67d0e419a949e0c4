#pragma once
// The real guns fired in the real mission scene, with what the muzzle side leaves behind in
// reach: the pool's cases and sound emitters, and the emitters of smoke.
#include <set>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "game/weapons/krel_object_pool.h"
#include "game/weapons/shell_ejection.h"
#include "tests/weapons/firing_probe.h"

namespace weapontest {

class MuzzleScene : public FiringScene {
protected:
    static constexpr int soundEmitters = 0;
    static constexpr int goreBursts = 14;

    game::KrelObjectPool& pool() {
        game::KrelObjectPool* p = game::KrelObjectPool::instance(world());
        if (!p) ADD_FAILURE() << "no pool in the scene";
        static game::KrelObjectPool none;
        return p ? *p : none;
    }
    game::MultiDimensionalPool& entry(int index) { return pool().objRegistry.at(static_cast<std::size_t>(index)); }

    static engine::ParticleSystem& emitter(const engine::Ref<engine::SceneObject>& object) {
        engine::ParticleSystem* system = object ? object->getComponent<engine::ParticleSystem>() : nullptr;
        if (!system) ADD_FAILURE() << "no particle emitter";
        static engine::ParticleSystem none;
        return system ? *system : none;
    }

    // Counts the landing sounds started since the last call: pool sound emitters that have come
    // on playing one of `clips` (an emitter stays on for its clip's length, so each start is seen once).
    int newSoundsOf(const std::vector<engine::AudioClipRef>& clips) {
        int started = 0;
        std::set<const engine::SceneObject*> on;
        for (const auto& copy : entry(soundEmitters).pooledObjs) {
            if (!copy || !copy->activeSelf()) continue;
            const auto* source = copy->getComponent<engine::AudioSource>();
            if (!source || !source->clip) continue;
            bool isLanding = false;
            for (const auto& clip : clips) isLanding = isLanding || clip == source->clip;
            if (!isLanding) continue;
            on.insert(copy.get());
            if (!soundingLastFrame_.count(copy.get())) ++started;
        }
        soundingLastFrame_ = std::move(on);
        return started;
    }

private:
    std::set<const engine::SceneObject*> soundingLastFrame_;
};

}  // namespace weapontest
