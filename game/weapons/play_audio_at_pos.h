#pragma once
// The one shared way to play a one-shot sound at a point in the world: a sound emitter from the
// pool's entry 0, which switches itself off when its clip is over.
#include "engine/audio/audio_clip_field.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/sequence.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"

namespace engine {
class AudioSource;
class World;
}  // namespace engine

namespace game {

// On the template of pool entry 0.
class TempAudioTimer : public engine::Component {
public:
    engine::Ref<engine::AudioSource> aSource;
    engine::Ref<engine::SceneObject> obj;

    void onCreate() override;
    // Waits the clip's length of game time, then switches the emitter off.
    engine::Sequence DeactivateTimer();

    static void describe(engine::TypeBuilder<TempAudioTimer>& type);
};

struct PlayAudioAtPos {
    // The source that plays `clip` at `pos`; null for no clip, no pool or an entry 0 without a
    // timer and its source (the scene's to provide).
    static engine::AudioSource* PlayClipAt(engine::World& world, const engine::AudioClipRef& clip, engine::Vec3 pos,
                                           float vol, float blend = 1, float pitch = 1, float minDist = 1,
                                           float maxDist = 500);
};

}  // namespace game
