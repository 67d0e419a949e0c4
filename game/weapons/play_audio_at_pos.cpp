/*
 * Plays one-shot sounds through emitters borrowed from the pool. PlayClipAt sets up the emitter's
 * source, starts it and then starts the emitter's timer, which ends by switching the emitter off.
 * The clip has to be on the source before the timer starts, because the timer reads the waiting
 * time from it.
 */
#include "game/weapons/play_audio_at_pos.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "game/weapons/krel_object_pool.h"

namespace game {

namespace {
constexpr int kSoundEmitterEntry = 0;
constexpr std::string_view kDeactivateTimer = "DeactivateTimer";
}  // namespace

void TempAudioTimer::describe(engine::TypeBuilder<TempAudioTimer>& type) {
    type.field("aSource", &TempAudioTimer::aSource).field("obj", &TempAudioTimer::obj);
}

void TempAudioTimer::onCreate() {
    // References set on the template are kept; only empty ones fall back to the component's own
    // object and its source.
    if (!obj) obj.reset(&object());
    if (!aSource) aSource.reset(object().getComponent<engine::AudioSource>());
}

engine::Sequence TempAudioTimer::DeactivateTimer() {
    const engine::AudioSource* source = aSource.get();
    const double length = source && source->clip ? source->clip->length() : 0.0;
    co_await engine::wait::GameSeconds{static_cast<float>(length)};
    // Resolved only after the wait, since the emitter may be gone by then.
    if (engine::SceneObject* emitter = obj.get()) emitter->setActive(false);
}

engine::AudioSource* PlayAudioAtPos::PlayClipAt(engine::World& world, const engine::AudioClipRef& clip, engine::Vec3 pos,
                                                float vol, float blend, float pitch, float minDist, float maxDist) {
    if (!clip) return nullptr;
    KrelObjectPool* pool = KrelObjectPool::instance(world);
    if (!pool) return nullptr;
    engine::SceneObject* emitter = pool->SpawnPooledObj(kSoundEmitterEntry, pos, engine::Quat::identity);
    auto* timer = emitter ? emitter->getComponent<TempAudioTimer>() : nullptr;
    engine::AudioSource* source = timer ? timer->aSource.get() : nullptr;
    if (!source) return nullptr;
    // Every setting is written anew, because a pooled source still holds the values of its last
    // use.
    source->clip = clip;
    source->spatialBlend = blend;
    source->minDistance = minDist;
    source->maxDistance = maxDist;
    source->volume = vol;
    source->pitch = pitch;
    source->play();
    // An emitter taken back while still sounding restarts its timer for the new clip.
    timer->stopSequence(kDeactivateTimer);
    timer->startSequence(timer->DeactivateTimer(), kDeactivateTimer);
    return source;
}

}  // namespace game
